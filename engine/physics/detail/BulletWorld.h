#pragma once
#include <functional>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/DriveSolver.h"

namespace engine {

// A Bullet dynamics world with the settings our ragdolls were measured with: 20 solver
// iterations, gravity (0, -9.81, 0), the drive solver, friction and bounce combined as the mean of
// the two surfaces. Shared by the engine's physics world and by the benchmarks that step bodies
// without the engine.
struct BulletWorld {
    static constexpr int kSolverIterations = 20;

    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // One step of exactly `dt` seconds.
    void Step(float dt) { world->stepSimulation(dt, 0, dt); }

    // Runs after the solver and before positions are integrated (drag, speed caps).
    std::function<void(float dt)> beforeIntegrate;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<DriveSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace engine
