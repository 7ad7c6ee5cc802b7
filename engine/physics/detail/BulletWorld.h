#pragma once
#include <functional>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/IslandSolver.h"
#include "engine/physics/detail/WorkerPool.h"

namespace engine {

// A Bullet dynamics world with the settings our ragdolls were measured with: 20 solver
// iterations, gravity (0, -9.81, 0), the drive solver, friction and bounce combined as the mean of
// the two surfaces. Shared by the engine's physics world and by the benchmarks that step bodies
// without the engine. The narrowphase and the solver's islands run on `threads` threads (the
// stepping one included), with the same results on any number.
struct BulletWorld {
    static constexpr int kSolverIterations = 20;

    // The threads a new world steps on: KNOCKABOUT_PHYSICS_THREADS when set, otherwise 3, or the
    // machine's cores when fewer.
    static int DefaultThreads();
    static void SetDefaultThreads(int threads);

    explicit BulletWorld(int threads = DefaultThreads());
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // One step of exactly `dt` seconds.
    void Step(float dt) {
        workers->Wake();
        world->stepSimulation(dt, 0, dt);
    }

    // Whether anyone listens to the trigger events of an object's pairs. Unmarked objects count as
    // heard; a pair with a trigger that neither side hears is not tested once its manifold exists.
    static void SetTriggerEventsHeard(btCollisionObject& o, bool heard) { o.setUserIndex2(heard ? 1 : 0); }
    static bool TriggerEventsHeard(const btCollisionObject& o) { return o.getUserIndex2() != 0; }

    // Runs after the solver and before positions are integrated (drag, speed caps).
    std::function<void(float dt)> beforeIntegrate;

    std::unique_ptr<WorkerPool> workers;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<IslandSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
};

}  // namespace engine
