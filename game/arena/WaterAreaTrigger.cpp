#include "game/arena/WaterAreaTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/audio/MgrMusic.h"
#include "game/fighter/PlayerCtrl.h"

namespace knockabout {

using namespace engine;

void WaterAreaTrigger::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->name != "FeetContact") return;
    auto* ctrl = other->transform()->root()->GetComponent<PlayerCtrl>();
    if (!ctrl || !ctrl->IsRole || ctrl->State == PlayerState::Climb) return;
    MgrMusic::Instance()->SoundPlayShot(kSplashClip, MgrMusic::PlayType::Unique, 1);
}

KNOCKABOUT_COMPONENT(WaterAreaTrigger) {}

}  // namespace knockabout
