/*
 * Assembles the Bullet objects behind one dynamics world and adjusts how it behaves: contacts use
 * the mean of both surfaces' friction and restitution, and the owner's beforeIntegrate callback
 * runs inside every step.
 */
#include "engine/physics/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine {
namespace {

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Bullet's default multiplies instead: 0.4 and 0.8 give 0.6 here, not 0.32.
    return (a->getFriction() + b->getFriction()) / 2;
}

btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) / 2;
}

class HookedWorld : public btDiscreteDynamicsWorld {
public:
    HookedWorld(BulletWorld& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

protected:
    void integrateTransforms(btScalar timeStep) override {
        // At this point the solver has settled the velocities but the bodies have not moved yet,
        // so a velocity changed here still affects this step's motion.
        if (owner_.beforeIntegrate) owner_.beforeIntegrate(timeStep);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

private:
    BulletWorld& owner_;
};

}  // namespace

// Members are initialised in declaration order, so world must stay declared after the four objects
// whose raw pointers it takes.
BulletWorld::BulletWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<DriveSolver>()),
      world(std::make_unique<HookedWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                          configuration.get())) {
    // These callbacks are Bullet globals, so they apply to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    world->setGravity({0, -9.81f, 0});
    world->getSolverInfo().m_numIterations = kSolverIterations;
    // Static geometry keeps its bounds; whoever moves it updates them.
    world->setForceUpdateAllAabbs(false);
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
