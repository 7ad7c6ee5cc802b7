/*
 * Runs an arena turret and the balls it fires. Once the countdown is over, Update spins the turret
 * up, brakes it when cdTime has passed and starts Fire at standstill; isStop and isFiring say
 * which phase it is in. Fire detaches the loaded ball, sets it going, and after half a second lets
 * the turret turn again and calls Load for the next one. A fired ball moves itself in its own
 * FixedUpdate until it meets a wall or its lifetime ends.
 */
#include "game/weapons/GunInScene.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "game/core/GM.h"
#include "game/core/LayerManager.h"

namespace knockabout {
namespace {

float Now() { return static_cast<float>(Time::TimeSinceStart()); }

void ShowFirstChild(GameObject* o, bool show) {
    if (o && o->transform()->childCount() > 0) o->transform()->GetChild(0)->gameObject()->SetActive(show);
}

// Static scenery stops a ball; fighters and loose things are pushed instead.
constexpr std::uint32_t kWalls = Physics::kDefaultRaycastLayers &
                                 ~(LayerManager::Mask(LayerManager::Player) | LayerManager::Mask(LayerManager::PlayerBody) |
                                   LayerManager::Mask(LayerManager::Weapon) | LayerManager::Mask(LayerManager::Die) |
                                   LayerManager::Mask(LayerManager::Water) | LayerManager::Mask(LayerManager::UI));

}  // namespace

// A body already on the ball is taken with its settings unchanged; a body added here is made
// kinematic and free of gravity, since FixedUpdate sets the path.
void GunBullet::Awake() {
    if (!box) box = GetComponent<BoxCollider>();
    if (rb) return;
    rb = GetComponent<Rigidbody>();
    if (rb) return;
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
}

// The lifetime starts at the shot, not at loading. At the default 3 m/s and 10 s an unhindered
// ball travels about 30 m.
void GunBullet::Shoot() {
    isShoot = true;
    if (box) box->SetEnabled(true);
    StartRoutine(RemoveAfter(lifeAfterShot));
}

void GunBullet::FixedUpdate() {
    if (!isShoot || stopped || !rb) return;
    Transform& t = *transform();
    float step = speed * Time::FixedDeltaTime();
    Vec3 ahead = t.rotation() * Vec3(0, 0, 1);
    // Half the box's depth in world units: a depth of 1 at scale 0.5 gives 0.25. The ray starts at
    // the ball's centre, so it must reach this much beyond the step for the front face to be
    // tested.
    float radius = box ? box->size().z * 0.5f * t.lossyScale().z : 0;
    for (const RaycastHit& hit : Physics::RaycastAll(t.position(), ahead, step + radius, kWalls)) {
        Rigidbody* body = hit.collider->attachedRigidbody();
        // The ball's own box and bodies that physics moves are passed over; colliders without a
        // body and kinematic ones count as walls.
        if (hit.collider == box.Get() || (body && !body->isKinematic())) continue;
        // A wall: the ball stops against it and goes a little later.
        stopped = true;
        // A wall 0.3 m from the centre with a radius of 0.25 lets the ball advance 0.05 m. The
        // lower bound of 0 keeps a ball that already touches the wall from jumping back.
        rb->MovePosition(t.position() + ahead * std::max(0.0f, hit.distance - radius));
        // The timer from Shoot keeps running too, and the earlier one removes the ball: stopped 9
        // s after the shot, it goes at 10 s, not 11.
        StartRoutine(RemoveAfter(2));
        return;
    }
    rb->MovePosition(t.position() + ahead * step);
}

engine::Routine GunBullet::RemoveAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    World::Current().Destroy(gameObject());
}

void GunInScene::Start() { Load(); }

void GunInScene::Turn(float dt) {
    Vec3 e = transform()->eulerAngles();
    transform()->SetEulerAngles({e.x, e.y + realRotateSpeed * dt, e.z});
}

void GunInScene::Update() {
    if (!GM::Instance()->countDownOver || isFiring) return;
    float dt = Time::DeltaTime();
    if (!isStop) {
        // Gains twice the full speed per second, so 0 to 90 degrees per second takes half a
        // second. Braking below uses the same rate.
        realRotateSpeed = std::min(rotateSpeed, realRotateSpeed + rotateSpeed * 2 * dt);
        Turn(dt);
        if (Now() > cdTime) {
            // The next stop is drawn as braking begins, so the braking and the pause in Fire come
            // out of the interval: of 2.5 s, roughly 1 s goes on them and 1.5 s is left for
            // turning.
            cdTime = Now() + engine::Random::Range(cdMin, cdMax);
            isStop = true;
        }
        return;
    }
    if (realRotateSpeed > 0) {
        Turn(dt);
        realRotateSpeed = std::max(0.0f, realRotateSpeed - rotateSpeed * 2 * dt);
        return;
    }
    // Set before the routine starts so that Update cannot start a second one; Fire clears it at
    // its end.
    isFiring = true;
    StartRoutine(Fire());
}

engine::Routine GunInScene::Fire() {
    // The ball is handed over to a local reference, which leaves the slot free for Load. With
    // nothing loaded the pauses still run and the cycle goes on.
    Ref<GunBullet> shot = bulletInCharge;
    bulletInCharge.Reset();
    if (shot) {
        // Off the turret, so that it flies on straight while the turret turns.
        shot->transform()->SetParent(nullptr);
        shot->gameObject()->name = "TurretBall_" + std::to_string(++shots);
        shot->Shoot();
    }
    co_await WaitForSeconds{0.2f};
    // Load hid this child, and it appears 0.2 s after the shot. The reference is tested again
    // because the ball may have been removed during the wait.
    if (shot) ShowFirstChild(shot->gameObject(), true);
    co_await WaitForSeconds{0.3f};
    isStop = false;
    isFiring = false;
    Load();
}

void GunInScene::Load() {
    if (!bullet || !bulletPosition) return;
    // The copy hangs under the muzzle and so turns with the turret until Fire detaches it.
    GameObject* copy = Templates::Clone(bullet.Get(), bulletPosition.Get());
    if (!copy) return;
    Transform& t = *copy->transform();
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalRotation(Quat::Identity());
    // Full size is taken from the template, because the copy is shrunk to nothing and then grown
    // to it.
    Vec3 full = bullet->transform()->localScale();
    t.SetLocalScale(Vec3::Zero());
    copy->SetActive(true);
    ShowFirstChild(copy, false);
    TransformTweens::Scale(&t, full, 1);
    bulletInCharge = copy->GetComponent<GunBullet>();
}

KNOCKABOUT_COMPONENT(GunBullet) {
    r.Field("speed", &GunBullet::speed).Field("box", &GunBullet::box);
    r.Field("isShoot", &GunBullet::isShoot).Field("stopped", &GunBullet::stopped);
}

// The running state is registered beside the tuning values; the loaded ball is not, as Load
// creates it.
KNOCKABOUT_COMPONENT(GunInScene) {
    r.Field("bulletPosition", &GunInScene::bulletPosition)
        .Field("bullet", &GunInScene::bullet)
        .Field("rotateSpeed", &GunInScene::rotateSpeed)
        .Field("cdMin", &GunInScene::cdMin)
        .Field("cdMax", &GunInScene::cdMax)
        .Field("cdTime", &GunInScene::cdTime)
        .Field("isStop", &GunInScene::isStop)
        .Field("isFiring", &GunInScene::isFiring)
        .Field("realRotateSpeed", &GunInScene::realRotateSpeed)
        .Field("shots", &GunInScene::shots);
}

}  // namespace knockabout
