/*
 * Plays the splash sound when a collider named "FeetContact" that belongs to the player's fighter
 * enters the volume.
 */
#include "game/arena/WaterAreaTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "game/audio/MgrMusic.h"
#include "game/body/BodyOwner.h"

namespace knockabout {

using namespace engine;

void WaterAreaTrigger::OnTriggerEnter(Collider* other) {
    if (other->gameObject()->name != "FeetContact") return;
    auto* fighter = other->transform()->root()->GetComponent<BodyOwner>();
    // Other fighters make no splash, nor does the player's while climbing, when the feet can cross
    // the surface without a landing.
    if (!fighter || !fighter->IsPlayerFighter() || fighter->Climbing()) return;
    MgrMusic::Instance()->SoundPlayShot(kSplashClip, MgrMusic::PlayType::Unique, 1);
}

KNOCKABOUT_COMPONENT(WaterAreaTrigger) {}

}  // namespace knockabout
