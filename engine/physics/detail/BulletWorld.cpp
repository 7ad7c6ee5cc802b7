#include "engine/physics/detail/BulletWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

namespace engine {
namespace {

btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getFriction() + b->getFriction()) / 2;
}

btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return (a->getRestitution() + b->getRestitution()) / 2;
}

// A pair with a trigger whose events nobody listens to. Once Bullet has made the pair's contact
// manifold (so every manifold is made exactly when, and in the order, Bullet makes it), its test
// is skipped. Compound shapes make their manifolds as their parts come near, so they keep theirs.
bool UnheardTriggerPair(const btCollisionObject* a, const btCollisionObject* b) {
    return (!a->hasContactResponse() || !b->hasContactResponse()) && !BulletWorld::TriggerEventsHeard(*a) &&
           !BulletWorld::TriggerEventsHeard(*b) && !a->getCollisionShape()->isCompound() &&
           !b->getCollisionShape()->isCompound();
}

// Bullet keeps a broadphase pair while the padded tree volumes overlap, and tests every kept pair
// in full. Bounds already include the contact breaking distance: apart, the pair can have no
// contact, so its stale points are dropped the way Bullet would drop them and the test is skipped.
// A new pair still goes through Bullet first, so contact manifolds are made in Bullet's own order.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    if (!pair.m_algorithm) return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    bool apart = !TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax);
    if (!apart && !UnheardTriggerPair(static_cast<const btCollisionObject*>(a->m_clientObject),
                                      static_cast<const btCollisionObject*>(b->m_clientObject)))
        return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    static btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    if (!apart && manifolds.size() == 0) return btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

class HookedWorld : public btDiscreteDynamicsWorld {
public:
    HookedWorld(BulletWorld& owner, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

protected:
    void integrateTransforms(btScalar timeStep) override {
        if (owner_.beforeIntegrate) owner_.beforeIntegrate(timeStep);
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
    }

private:
    BulletWorld& owner_;
};

}  // namespace

BulletWorld::BulletWorld()
    : configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<DriveSolver>()),
      world(std::make_unique<HookedWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                          configuration.get())) {
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    world->setGravity({0, -9.81f, 0});
    world->getSolverInfo().m_numIterations = kSolverIterations;
    // Static geometry keeps its bounds; whoever moves it updates them.
    world->setForceUpdateAllAabbs(false);
    dispatcher->setNearCallback(&NearCallback);
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
