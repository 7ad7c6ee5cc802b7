#pragma once
#include <mutex>
#include <vector>

#include <btBulletCollisionCommon.h>

#include "engine/physics/detail/WorkerPool.h"

namespace engine {

// Bullet's collision dispatcher, with the narrowphase spread over the world's worker threads.
//
// The order in which Bullet makes and drops contact manifolds decides the order of the solver's
// rows, so whatever may make or drop one stays on the stepping thread, in Bullet's order of the
// pairs: a new pair, a pair of compound shapes (they make a manifold whenever two parts come
// near), a pair without a manifold yet. The rest, a pair of plain shapes with its manifold made,
// only update their own manifold and are tested afterwards, side by side; that gives the same
// points. Triangle meshes make a passing algorithm for each triangle they test: meanwhile those
// come from the heap rather than from Bullet's pool.
class PairDispatcher : public btCollisionDispatcher {
public:
    PairDispatcher(btCollisionConfiguration* configuration, WorkerPool& workers)
        : btCollisionDispatcher(configuration), workers_(workers) {}

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* dispatcher) override;
    void* allocateCollisionAlgorithm(int size) override;
    void freeCollisionAlgorithm(void* algorithm) override;

private:
    static bool KeepsItsManifolds(btBroadphasePair& pair);

    WorkerPool& workers_;
    std::vector<btBroadphasePair*> sideBySide_;
    bool parallel_ = false;
    std::mutex algorithms_;
};

}  // namespace engine
