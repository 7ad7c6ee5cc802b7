/*
 * Raises and lowers a bounce pad with tweens and enables its trigger just for the pop. While the
 * trigger is on, a fighter's collider entering it gives that fighter's root body an upward
 * impulse.
 */
#include "game/arena/ElasticBlock.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/tween/TransformTweens.h"
#include "game/body/BodyOwner.h"

namespace knockabout {

using namespace engine;

void ElasticBlock::Start() {
    initPosition = transform()->position();
    if (!col) col = GetComponent<BoxCollider>();
    if (col) col->SetEnabled(false);
}

void ElasticBlock::ActiveBlock() { StartRoutine(Pop()); }

Routine ElasticBlock::Pop() {
    if (col) col->SetEnabled(true);
    // Both moves aim at positions based on initPosition rather than the current one, so repeated
    // pops cannot shift the pad.
    TransformTweens::Move(transform(), initPosition + Vec3(0, 0.5f, 0), 0.1f);
    co_await WaitForSeconds{0.15f};
    // The way down lasts from 0.15 to 0.45 s, so the trigger goes off at 0.25 s, while the pad is
    // still sinking.
    TransformTweens::Move(transform(), initPosition, 0.3f);
    co_await WaitForSeconds{0.1f};
    if (col) col->SetEnabled(false);
}

void ElasticBlock::OnTriggerEnter(Collider* other) {
    auto* fighter = other->transform()->root()->GetComponent<BodyOwner>();
    if (Rigidbody* root = fighter ? fighter->RootBody() : nullptr) root->AddForce(Vec3::Up() * force, ForceMode::Impulse);
}

KNOCKABOUT_COMPONENT(ElasticBlock) {
    r.Field("col", &ElasticBlock::col).Field("force", &ElasticBlock::force).Method("ActiveBlock", &ElasticBlock::ActiveBlock);
}

}  // namespace knockabout
