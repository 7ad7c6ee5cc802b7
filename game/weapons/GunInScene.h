#pragma once
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "game/core/Common.h"

namespace knockabout {

// A slow ball fired by a turret. It pushes fighters only by running into them, and it stops at
// the first wall in its way.
class GunBullet : public engine::Component {
public:
    float speed = 3;           // m/s
    bool isShoot = false;
    bool stopped = false;      // it has met a wall
    Ref<Rigidbody> rb;         // kinematic; made when the ball is loaded
    Ref<BoxCollider> box;      // on once fired
    float lifeAfterShot = 10;  // s a fired ball flies before it is removed

    void Shoot();

    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Routine RemoveAfter(float seconds);
};

// A turret standing in an arena: it turns, slows to a stop every few seconds and fires the ball
// it has loaded along its facing, then loads the next one and turns on.
class GunInScene : public engine::Component {
public:
    Ref<Transform> bulletPosition;   // the muzzle the loaded ball sits in
    Ref<GameObject> bullet;          // the ball template: an inactive child
    float rotateSpeed = 90;          // degrees per second at full turn
    float cdMin = 2, cdMax = 3;      // s of turning between shots
    float cdTime = 3;                // game time of the next stop
    Ref<GunBullet> bulletInCharge;   // the loaded ball
    bool isStop = false;
    bool isFiring = false;
    float realRotateSpeed = 0;       // degrees per second now
    int shots = 0;                   // balls fired so far; the n-th flies as "TurretBall_n"

    void Start() override;
    void Update() override;

private:
    engine::Routine Fire();
    void Load();
    void Turn(float dt);
};

}  // namespace knockabout
