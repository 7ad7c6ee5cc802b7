#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "game/arena/ElasticBlock.h"

namespace knockabout {

// A group of bounce pads (its children): once the countdown is over it pops a random pad every
// 0.3 to 0.5 s, never the same one twice in a row.
class BlockManager : public engine::Component {
public:
    float force = 200;  // N s: given to every pad at start
    float cdTime = 0;   // s of game time: when the next pad pops
    std::vector<engine::Ref<ElasticBlock>> allBlocks;
    int blockNow = -1;  // index of the last pad popped

    void Start() override;
    void Update() override;
    // Pops a pad other than the last one (the only one, in a group of one).
    void RandomBlock();
};

}  // namespace knockabout
