#include "game/arena/FistItem.h"

#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "game/audio/MgrMusic.h"
#include "game/body/FightRules.h"
#include "game/core/LayerManager.h"
#include "game/fighter/PlayerCtrl.h"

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
            if (_clockTime <= 0 && Playing) {
                FistEnum = FistState::Forward;
                _clockTime = 1;
                StepForward(dt);
            }
            break;
        case FistState::Forward:
            StepForward(dt);
            break;
        case FistState::Backward:
            _clockTime -= dt;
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
    HitFly = _clockTime >= 0.8f;
    t->SetLocalPosition(Vec3::Lerp(t->localPosition(), EndPos, 0.5f));
    if (_clockTime <= 0) {
        FistEnum = FistState::Backward;
        _clockTime = 2;
    }
}

void FistItem::OnCollisionEnter(const Collision& collision) {
    if (!HitFly || collision.gameObject->layer == LayerManager::Weapon) return;
    auto* ctrl = collision.transform->root()->GetComponent<PlayerCtrl>();
    if (!ctrl) return;
    const std::string& name = ctrl->gameObject()->name;
    float now = static_cast<float>(Time::TimeSinceStart());
    if (auto next = dic.find(name); next != dic.end() && now < next->second) return;
    dic[name] = now + 1;
    if (ctrl->IsRole) MgrMusic::Instance()->SoundPlayShot(kHitClip, MgrMusic::PlayType::Normal, 1);
    PlayerState s = ctrl->State;
    if (s != PlayerState::Weak && s != PlayerState::LieDown && s != PlayerState::ThrowInAir)
        ctrl->SetBalanceState(PlayerState::HitFly);
    Rigidbody* root = ctrl->JointComp.Root.Rigid.Get();
    if (!root) return;
    Vec3 away = root->position() - transform()->position();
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
