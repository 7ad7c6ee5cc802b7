#include "engine/physics/BulletWorld.h"

namespace engine {

BulletWorld::BulletWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<DriveSolver>()),
      world(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get())) {
    world->setGravity({0, -9.81f, 0});
    world->getSolverInfo().m_numIterations = kSolverIterations;
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
