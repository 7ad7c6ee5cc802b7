/*
 * Spins a platform's fans once the countdown is over and carries out its drop. GroundDrop starts a
 * shake, whose completion sets _drop; from then on Update sinks the platform, has Config_Fist
 * withdraw its points and finally stops moving it. The three flags are only ever switched on here,
 * so a platform drops once.
 */
#include "game/arena/FistGround.h"


#include "engine/nav/NavSystem.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Time.h"
#include "engine/tween/TransformTweens.h"
#include "game/arena/Config_Fist.h"
#include "game/body/FighterRoster.h"
#include "game/core/GM.h"

namespace knockabout {

using namespace engine;

namespace {

constexpr float kSinkSpeed = 3;        // m/s
constexpr float kWithdrawHeight = -14;  // m
constexpr float kGoneHeight = -20;      // m

}  // namespace

void FistGround::GroundDrop() {
    // The callback runs after the shake, so it holds a Ref and checks it in case the platform has
    // gone by then.
    Ref<FistGround> self(this);
    TransformTweens::ShakePosition(transform(), 1, Vec3(0.4f, 0.4f, 0.4f), 10)->OnComplete([self] {
        if (!self) return;
        // A punch already under way still finishes; FistItem just starts no new one.
        if (FistItem* fist = self->Item.Get()) fist->Playing = false;
        self->_drop = true;
        // Swimmers heading for its ledges choose again.
        if (FighterRoster* players = FighterRoster::Current()) players->RefreshAI();
    });
}

void FistGround::Update() {
    if (!GM::Instance()->countDownOver) return;
    float dt = Time::DeltaTime();
    for (const Ref<Transform>& fan : FastFans)
        if (fan) fan->Rotate({0, 0, 360 * dt}, Space::Self);
    for (const Ref<Transform>& fan : SlowFans)
        if (fan) fan->Rotate({0, 0, 40 * dt}, Space::Self);
    if (!_drop || _finish) return;
    transform()->Translate(Vec3::Down() * (kSinkSpeed * dt), Space::World);
    float y = transform()->position().y;
    // The flag makes the withdrawal happen once, although the height test stays true. From a
    // height of 0 at 3 m/s, -14 m is reached after about 4.7 s and -20 m after about 6.7 s.
    if (y < kWithdrawHeight && !_hasRemove) {
        _hasRemove = true;
        if (Config_Fist* config = Config.Get()) config->RemoveGroundPoints(this);
        NavSystem::Current().Rescan();
    }
    // This ends the sinking; the object itself is not destroyed.
    if (y < kGoneHeight) _finish = true;
}

KNOCKABOUT_COMPONENT(FistGround) {
    r.Field("Config", &FistGround::Config)
        .Field("Item", &FistGround::Item)
        .Field("ThrowPoints", &FistGround::ThrowPoints)
        .Field("ClimbPoints", &FistGround::ClimbPoints)
        .Field("FastFans", &FistGround::FastFans)
        .Field("SlowFans", &FistGround::SlowFans)
        .Field("playerRevivePoint", &FistGround::playerRevivePoint)
        .Field("_drop", &FistGround::_drop)
        .Field("_finish", &FistGround::_finish)
        .Field("_hasRemove", &FistGround::_hasRemove)
        .Method("GroundDrop", &FistGround::GroundDrop);
}

}  // namespace knockabout
