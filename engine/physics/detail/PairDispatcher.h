#pragma once
#include <mutex>
#include <thread>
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
// only update their own manifold: the workers test them meanwhile, and the stepping thread joins
// them when it is done; that gives the same points. Triangle meshes make a passing algorithm for
// each triangle they test: on a worker those come from the heap rather than from Bullet's pool,
// which the stepping thread alone uses, and only under a lock while the workers run.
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
    std::vector<btBroadphasePair*> inOrder_, sideBySide_;
    bool parallel_ = false;
    std::thread::id stepping_;
    std::mutex algorithms_;
};

}  // namespace engine
