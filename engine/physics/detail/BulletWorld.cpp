#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/PairDispatcher.h"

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
    thread_local btManifoldArray manifolds;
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

// Three threads, or as many as the machine has cores when it has fewer: the threads share out the
// narrowphase and the fighters' islands, of which a fight has few enough that more threads gain
// little and only keep more cores spinning between passes.
int ThreadsFromEnvironment() {
    constexpr unsigned kMostByDefault = 3;
    const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostByDefault));
    const char* value = std::getenv("KNOCKABOUT_PHYSICS_THREADS");
    if (!value || !*value) return threads;
    char* end = nullptr;
    long asked = std::strtol(value, &end, 10);
    if (*end != '\0' || asked < 1 || asked > 64) {
        Log::Error("KNOCKABOUT_PHYSICS_THREADS=\"", value, "\" is not a thread count from 1 to 64; stepping on ", threads);
        return threads;
    }
    return static_cast<int>(asked);
}

int& DefaultThreadCount() {
    static int threads = ThreadsFromEnvironment();
    return threads;
}

}  // namespace

int BulletWorld::DefaultThreads() { return DefaultThreadCount(); }

void BulletWorld::SetDefaultThreads(int threads) { DefaultThreadCount() = std::max(1, threads); }

BulletWorld::BulletWorld(int threads)
    : workers(std::make_unique<WorkerPool>(threads)),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<PairDispatcher>(configuration.get(), *workers)),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<IslandSolver>(*workers)),
      world(std::make_unique<HookedWorld>(*this, dispatcher.get(), broadphase.get(), solver.get(),
                                          configuration.get())) {
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    world->setGravity({0, -9.81f, 0});
    world->getSolverInfo().m_numIterations = kSolverIterations;
    // Every island on its own, so that islands can be solved side by side. Bullet would otherwise
    // solve small islands together; rows of different islands share no moving body and the
    // iterations stop early only at a residual of zero, so that gives the same results.
    world->getSolverInfo().m_minimumSolverBatchSize = 1;
    // Static geometry keeps its bounds; whoever moves it updates them.
    world->setForceUpdateAllAabbs(false);
    dispatcher->setNearCallback(&NearCallback);
}

BulletWorld::~BulletWorld() = default;

}  // namespace engine
