/*
 * Drives a fist through its wait, forward and backward phases on one shared countdown, _clockTime,
 * and knocks away fighters it hits. Update moves the fist and, through StepForward, sets HitFly;
 * OnCollisionEnter reads that flag, so touching a waiting or returning fist does nothing.
 */
#include "game/arena/FistItem.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/BodyOwner.h"
#include "game/body/FightRules.h"
#include "game/core/LayerManager.h"

namespace knockabout {

using namespace engine;

namespace {

float RandomWait(Vec2 range) { return Random::Range(range.x, range.y); }

}  // namespace

void FistItem::Start() { _clockTime = RandomWait(Rd); }

void FistItem::Update() {
    if (!FightRules::ModeRunning()) return;
    float dt = Time::DeltaTime();
    Transform* t = transform();
    switch (FistEnum) {
        case FistState::Wait:
            _clockTime -= dt;
            // The clock keeps falling while Playing is off, so a fist whose wait has run out
            // punches as soon as it is switched on again.
            if (_clockTime <= 0 && Playing) {
                FistEnum = FistState::Forward;
                _clockTime = 1;
                // Takes the first step in the same update, so the fist moves and can strike
                // without a frame's delay.
                StepForward(dt);
            }
            break;
        case FistState::Forward:
            StepForward(dt);
            break;
        case FistState::Backward:
            _clockTime -= dt;
            // Closes 5% of the remaining gap per update, so the fist slows down as it nears
            // StartPos.
            t->SetLocalPosition(Vec3::Lerp(t->localPosition(), StartPos, 0.05f));
            if (_clockTime <= 0) {
                FistEnum = FistState::Wait;
                _clockTime = RandomWait(Rd);
            }
            break;
    }
}

void FistItem::StepForward(float dt) {
    Transform* t = transform();
    _clockTime -= dt;
    // The clock runs from 1 down to 0, so values from 0.8 up are the first 0.2 s. The last step is
    // below that, which leaves the flag off for the way back.
    HitFly = _clockTime >= 0.8f;
    // Halves the remaining distance at each update: 2 m to go becomes 1 m, then 0.5 m. The fast
    // part of the travel thus comes first, while HitFly is on.
    t->SetLocalPosition(Vec3::Lerp(t->localPosition(), EndPos, 0.5f));
    if (_clockTime <= 0) {
        FistEnum = FistState::Backward;
        _clockTime = 2;
    }
}

void FistItem::OnCollisionEnter(const Collision& collision) {
    if (!HitFly || collision.gameObject->layer == LayerManager::Weapon) return;
    auto* fighter = collision.transform->root()->GetComponent<BodyOwner>();
    if (!fighter) return;
    const std::string& name = fighter->gameObject()->name;
    float now = static_cast<float>(Time::TimeSinceStart());
    // Several body parts can touch the fist in one punch, and this lets just the first count. A
    // hit at 12 s blocks others on that name until 13 s.
    if (auto next = dic.find(name); next != dic.end() && now < next->second) return;
    dic[name] = now + 1;
    if (fighter->IsPlayerFighter()) MgrMusic::Instance()->SoundPlayShot(kHitClip, MgrMusic::PlayType::Normal, 1);
    fighter->KnockedFlying();
    Rigidbody* root = fighter->RootBody();
    if (!root) return;
    Vec3 away = root->position() - transform()->position();
    // Dropping the height before normalizing gives the sideways push its full Force, even when the
    // fighter's root is well above or below the fist.
    away.y = 0;
    root->AddForce(away.Normalized() * Force + Vec3::Up() * ForceUP, ForceMode::Impulse);
}

KNOCKABOUT_COMPONENT(FistItem) {
    r.Field("Playing", &FistItem::Playing)
        .Field("HitFly", &FistItem::HitFly)
        .Field("FistEnum", &FistItem::FistEnum)
        .Field("Rd", &FistItem::Rd)
        .Field("StartPos", &FistItem::StartPos)
        .Field("EndPos", &FistItem::EndPos)
        .Field("Force", &FistItem::Force)
        .Field("ForceUP", &FistItem::ForceUP)
        .Field("dic", &FistItem::dic)
        .Field("_clockTime", &FistItem::_clockTime);
}

}  // namespace knockabout
