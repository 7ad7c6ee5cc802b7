#include "engine/physics/detail/PairDispatcher.h"

#include <algorithm>

#include <LinearMath/btPoolAllocator.h>

namespace engine {
namespace {

// Pairs a worker takes at a time.
constexpr int kPairsAJob = 24;

}  // namespace

bool PairDispatcher::KeepsItsManifolds(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getCollisionShape()->isCompound() || b->getCollisionShape()->isCompound()) return false;
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    return manifolds.size() > 0;
}

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info, btDispatcher* dispatcher) {
    // Bullet's own pass goes through the pair array in order (unless asked to sort it first), and
    // no near callback removes a pair.
    if (workers_.threads() == 1 || info.m_deterministicOverlappingPairs)
        return btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
    btBroadphasePairArray& all = pairs->getOverlappingPairArray();
    inOrder_.clear();
    sideBySide_.clear();
    for (int i = 0; i < all.size(); ++i) (KeepsItsManifolds(all[i]) ? sideBySide_ : inOrder_).push_back(&all[i]);
    btNearCallback nearCallback = getNearCallback();
    stepping_ = std::this_thread::get_id();
    parallel_ = true;
    int count = static_cast<int>(sideBySide_.size());
    workers_.Run(
        (count + kPairsAJob - 1) / kPairsAJob,
        [&](int job, int) {
            for (int i = job * kPairsAJob, end = std::min(count, i + kPairsAJob); i < end; ++i)
                nearCallback(*sideBySide_[static_cast<std::size_t>(i)], *this, info);
        },
        [&] {
            for (btBroadphasePair* pair : inOrder_) nearCallback(*pair, *this, info);
        });
    parallel_ = false;
}

// Bullet frees an algorithm into its pool when the pool holds it and to the heap otherwise. While
// the workers test pairs, theirs come from the heap, which every thread may use, and the pool is
// only touched under the lock.
void* PairDispatcher::allocateCollisionAlgorithm(int size) {
    if (!parallel_) return btCollisionDispatcher::allocateCollisionAlgorithm(size);
    if (std::this_thread::get_id() != stepping_) return btAlignedAlloc(static_cast<std::size_t>(size), 16);
    std::lock_guard<std::mutex> lock(algorithms_);
    return btCollisionDispatcher::allocateCollisionAlgorithm(size);
}

void PairDispatcher::freeCollisionAlgorithm(void* algorithm) {
    if (!parallel_) return btCollisionDispatcher::freeCollisionAlgorithm(algorithm);
    if (!m_collisionAlgorithmPoolAllocator->validPtr(algorithm)) return btAlignedFree(algorithm);
    std::lock_guard<std::mutex> lock(algorithms_);
    btCollisionDispatcher::freeCollisionAlgorithm(algorithm);
}

}  // namespace engine
