/*
 * Gathers a step's islands, cuts them into parts and solves those on the worker threads.
 * prepareSolve empties the list, each solveGroup only adds parts to it, and allSolved does the
 * solving, so the bodies, manifolds, constraints and solver settings handed over must stay alive
 * until then. Part and group storage is reused between steps; partCount_ and groupCount_, not the
 * vector sizes, say how much is in use.
 */
#include "engine/physics/detail/IslandSolver.h"

#include <algorithm>

namespace engine {
namespace {

bool GivesRows(const btPersistentManifold& m) {
    for (int i = 0; i < m.getNumContacts(); ++i)
        if (m.getContactPoint(i).getDistance() <= m.getContactProcessingThreshold()) return true;
    return false;
}

template <class T>
std::size_t At(T i) {
    return static_cast<std::size_t>(i);
}

}  // namespace

void IslandSolver::prepareSolve(int, int) { partCount_ = 0; }

IslandSolver::Part& IslandSolver::NewPart() {
    // Growing parts_ can move the parts, so a reference from an earlier call may dangle; Split
    // holds indices while it adds.
    if (parts_.size() <= At(partCount_)) parts_.emplace_back();
    Part& part = parts_[At(partCount_++)];
    part.bodies.clear();
    part.manifolds.clear();
    part.constraints.clear();
    return part;
}

// Finds the root while pointing each visited entry at its grandparent, which shortens later walks:
// in the chain 3 > 2 > 1 > 0, a search from 3 leaves 3 pointing at 1.
int IslandSolver::Root(std::vector<int>& parent, int i) {
    while (parent[At(i)] != i) i = parent[At(i)] = parent[At(parent[At(i)])];
    return i;
}

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    // Each island overwrites these, and allSolved uses the last ones for all parts.
    info_ = &info;
    debugDrawer_ = debugDrawer;
    dispatcher_ = dispatcher;
    Split(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints);
    return 0;
}

void IslandSolver::Split(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                         btTypedConstraint** constraints, int numConstraints) {
    // The solver's own body-to-index field holds each body's place in the island meanwhile; the
    // solver sets it afresh for every body it is given.
    for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(i);
    // Gives -1 for static and kinematic bodies and for those not in this island, so they join
    // nothing: two ragdolls that touch only the same floor stay apart. The last comparison catches
    // an index that belongs to another list.
    auto local = [&](const btCollisionObject* o) {
        int i = o->isStaticOrKinematicObject() ? -1 : o->getCompanionId();
        return i >= 0 && i < numBodies && bodies[i] == o ? i : -1;
    };
    bodyParent_.resize(At(numBodies));
    for (int i = 0; i < numBodies; ++i) bodyParent_[At(i)] = i;
    auto join = [&](const btCollisionObject* a, const btCollisionObject* b) {
        int la = local(a), lb = local(b);
        if (la >= 0 && lb >= 0) bodyParent_[At(Root(bodyParent_, la))] = Root(bodyParent_, lb);
    };
    for (int m = 0; m < numManifolds; ++m)
        if (GivesRows(*manifolds[m])) join(manifolds[m]->getBody0(), manifolds[m]->getBody1());
    for (int c = 0; c < numConstraints; ++c)
        if (constraints[c]->isEnabled()) join(&constraints[c]->getRigidBodyA(), &constraints[c]->getRigidBodyB());

    // Parts in the order of their first bodies, each keeping Bullet's order of what it holds.
    int first = partCount_;
    // If only bodies 0 and 2 of four are joined, the parts are {0, 2}, {1} and {3}.
    partOfRoot_.assign(At(numBodies), -1);
    for (int i = 0; i < numBodies; ++i) {
        int& part = partOfRoot_[At(Root(bodyParent_, i))];
        if (part < 0) {
            part = partCount_;
            NewPart();
        }
        parts_[At(part)].bodies.push_back(bodies[i]);
    }
    // An island without bodies still gets a part, since partOf falls back to the first one.
    if (partCount_ == first) NewPart();
    auto partOf = [&](const btCollisionObject* a, const btCollisionObject* b) -> Part& {
        int l = local(a) >= 0 ? local(a) : local(b);
        return parts_[At(l >= 0 ? partOfRoot_[At(Root(bodyParent_, l))] : first)];
    };
    for (int m = 0; m < numManifolds; ++m)
        if (GivesRows(*manifolds[m])) partOf(manifolds[m]->getBody0(), manifolds[m]->getBody1()).manifolds.push_back(manifolds[m]);
    // A disabled constraint joined nothing above but is still handed on, with the part of its
    // first moving body.
    for (int c = 0; c < numConstraints; ++c)
        partOf(&constraints[c]->getRigidBodyA(), &constraints[c]->getRigidBodyB()).constraints.push_back(constraints[c]);
    for (int i = 0; i < numBodies; ++i) bodies[i]->setCompanionId(-1);
}

void IslandSolver::Solve(Part& part, DriveSolver& solver) {
    solver.solveGroup(part.bodies.data(), static_cast<int>(part.bodies.size()), part.manifolds.data(),
                      static_cast<int>(part.manifolds.size()), part.constraints.data(), static_cast<int>(part.constraints.size()),
                      *info_, debugDrawer_, dispatcher_);
}

void IslandSolver::GroupByKinematicBodies() {
    partParent_.resize(At(partCount_));
    for (int i = 0; i < partCount_; ++i) partParent_[At(i)] = i;
    kinematicTouches_.clear();
    auto touch = [&](const btCollisionObject& o, int part) {
        if (o.isKinematicObject()) kinematicTouches_.emplace_back(&o, part);
    };
    for (int i = 0; i < partCount_; ++i) {
        for (const btPersistentManifold* m : parts_[At(i)].manifolds) {
            touch(*m->getBody0(), i);
            touch(*m->getBody1(), i);
        }
        for (const btTypedConstraint* c : parts_[At(i)].constraints) {
            touch(c->getRigidBodyA(), i);
            touch(c->getRigidBodyB(), i);
        }
    }
    // Sorting puts touches of one body side by side, so linking neighbours joins all its parts:
    // (K, 0), (K, 3), (L, 1) joins parts 0 and 3. Addresses may differ between runs, but groups
    // are numbered by their first part, so the address order does not show.
    std::sort(kinematicTouches_.begin(), kinematicTouches_.end());
    for (std::size_t k = 1; k < kinematicTouches_.size(); ++k)
        if (kinematicTouches_[k].first == kinematicTouches_[k - 1].first)
            partParent_[At(Root(partParent_, kinematicTouches_[k].second))] = Root(partParent_, kinematicTouches_[k - 1].second);

    groupOf_.assign(At(partCount_), -1);
    groupCount_ = 0;
    for (int i = 0; i < partCount_; ++i) {
        int& group = groupOf_[At(Root(partParent_, i))];
        if (group < 0) {
            group = groupCount_++;
            if (groups_.size() < At(groupCount_)) groups_.emplace_back();
            groups_[At(group)].clear();
        }
        groups_[At(group)].push_back(i);
    }
    order_.resize(At(groupCount_));
    size_.assign(At(groupCount_), 0);
    for (int g = 0; g < groupCount_; ++g) {
        order_[At(g)] = g;
        for (int i : groups_[At(g)]) size_[At(g)] += static_cast<int>(parts_[At(i)].bodies.size());
    }
    // Body count stands for work. Sizes 3, 12, 3 give the order 1, 0, 2; the stable sort keeps
    // ties in group order.
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) { return size_[At(a)] > size_[At(b)]; });
}

void IslandSolver::allSolved(const btContactSolverInfo&, btIDebugDraw*) {
    while (solvers_.size() < At(pool_.threads())) solvers_.push_back(std::make_unique<DriveSolver>());
    // One thread solves the parts in the order they came, so no grouping is needed.
    if (pool_.threads() == 1) {
        for (int i = 0; i < partCount_; ++i) Solve(parts_[At(i)], *solvers_[0]);
        return;
    }
    GroupByKinematicBodies();
    pool_.Run(groupCount_, [this](int job, int thread) {
        // The job picks the group and the thread picks the solver, so jobs running at once share
        // neither a solver nor a kinematic body.
        for (int part : groups_[At(order_[At(job)])]) Solve(parts_[At(part)], *solvers_[At(thread)]);
    });
}

void IslandSolver::reset() {
    for (auto& s : solvers_) s->reset();
}

}  // namespace engine
