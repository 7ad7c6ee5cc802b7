/*
 * Pops the bounce pads found among the direct children, one at a time. Start gathers them and
 * overwrites their force with its own; Update then waits for the countdown and, whenever game time
 * passes cdTime, has RandomBlock choose a pad and draws the next time.
 */
#include "game/arena/BlockManager.h"

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/core/GM.h"

namespace knockabout {

using namespace engine;

void BlockManager::Start() {
    allBlocks.clear();
    for (int i = 0; i < transform()->childCount(); ++i)
        if (auto* block = transform()->GetChild(i)->GetComponent<ElasticBlock>()) {
            block->force = force;
            allBlocks.emplace_back(block);
        }
}

void BlockManager::Update() {
    if (!GM::Instance()->countDownOver) return;
    float now = static_cast<float>(Time::TimeSinceStart());
    if (now <= cdTime) return;
    RandomBlock();
    cdTime = now + Random::Range(0.3f, 0.5f);
}

void BlockManager::RandomBlock() {
    int count = static_cast<int>(allBlocks.size());
    if (count == 0) return;
    int index = 0;
    if (count > 1) {
        // Draws again until the index differs from blockNow. With a single pad that would loop
        // forever, hence the count check; the initial -1 matches no index, so the first draw
        // stands.
        do index = Random::Range(0, count);
        while (index == blockNow);
    }
    blockNow = index;
    if (ElasticBlock* block = allBlocks[index].Get()) block->ActiveBlock();
}

KNOCKABOUT_COMPONENT(BlockManager) {
    r.Field("force", &BlockManager::force)
        .Field("cdTime", &BlockManager::cdTime)
        .Field("allBlocks", &BlockManager::allBlocks)
        .Field("blockNow", &BlockManager::blockNow);
}

}  // namespace knockabout
