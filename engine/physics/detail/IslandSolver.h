#pragma once
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/DriveSolver.h"
#include "engine/physics/detail/WorkerPool.h"

namespace engine {

// Solves the world's islands on the world's worker threads, each with a drive solver of its own. Bullet hands
// the islands over one by one (its batching of small islands is turned off, see BulletWorld);
// they are kept until Bullet says all are handed over, and then solved.
//
// Bullet joins bodies into one island as soon as their bounds overlap; here an island is split
// further into the parts that rows connect: contact points and enabled joints. Parts share no
// moving body, and the iterations stop early only at a residual of zero, so each part should come
// out as it would in one solve of them all, on whichever thread and solver it comes to; the tests
// show that for ragdolls, kinematic platforms and whole fights. Manifolds without
// a point near enough to give a row are left out: Bullet makes nothing of them either.
//
// A kinematic body is the exception: every part touching it writes its solver index and velocity,
// so parts that touch the same kinematic body are solved together, in Bullet's order.
class IslandSolver : public btConstraintSolver {
public:
    explicit IslandSolver(WorkerPool& workers) : pool_(workers) {}

    void prepareSolve(int bodies, int manifolds) override;
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                        btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
    void allSolved(const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    void reset() override;
    btConstraintSolverType getSolverType() const override { return BT_SEQUENTIAL_IMPULSE_SOLVER; }

private:
    // One part of an island: its bodies, manifolds and constraints, by their places in the
    // copies below.
    struct Part {
        std::vector<btCollisionObject*> bodies;
        std::vector<btPersistentManifold*> manifolds;
        std::vector<btTypedConstraint*> constraints;
    };
    void Split(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
               btTypedConstraint** constraints, int numConstraints);
    Part& NewPart();
    void GroupByKinematicBodies();
    void Solve(Part& part, DriveSolver& solver);
    static int Root(std::vector<int>& parent, int i);

    WorkerPool& pool_;
    std::vector<std::unique_ptr<DriveSolver>> solvers_;  // one a thread
    std::vector<Part> parts_;  // keep their storage from step to step
    int partCount_ = 0;
    const btContactSolverInfo* info_ = nullptr;
    btIDebugDraw* debugDrawer_ = nullptr;
    btDispatcher* dispatcher_ = nullptr;
    // Splitting: a union-find over one island's bodies, and each root's part.
    std::vector<int> bodyParent_, partOfRoot_;
    // Grouping: a union-find over parts joined by kinematic bodies, the kinematic bodies the parts
    // touch, and the groups as lists of parts in Bullet's order, handed out largest first.
    std::vector<int> partParent_;
    std::vector<std::pair<const btCollisionObject*, int>> kinematicTouches_;
    std::vector<int> groupOf_;
    std::vector<std::vector<int>> groups_;
    int groupCount_ = 0;
    std::vector<int> order_, size_;
};

}  // namespace engine
