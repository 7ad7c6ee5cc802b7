#include "engine/physics/RowIterations.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

using Lanes = RowIterations::Lanes;

// The fourth lane is zeroed so that it never holds garbage that would slow the arithmetic down.
Lanes Load(const btVector3& v) {
    Lanes lanes;
    std::memcpy(&lanes, v.m_floats, sizeof lanes);
    lanes[3] = 0;
    return lanes;
}

void Store(btVector3& v, Lanes lanes) { std::memcpy(v.m_floats, &lanes, 3 * sizeof(float)); }

Lanes Broadcast(btScalar s) { return Lanes{s, s, s, s}; }

// The dot products of four pairs at once, each summed as btVector3::dot sums: (x + y) + z.
Lanes Dot4(Lanes a0, Lanes b0, Lanes a1, Lanes b1, Lanes a2, Lanes b2, Lanes a3, Lanes b3) {
    Lanes p0 = a0 * b0, p1 = a1 * b1, p2 = a2 * b2, p3 = a3 * b3;
    Lanes xy01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
    Lanes xy23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
    Lanes zw01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);
    Lanes zw23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
    Lanes x = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5);
    Lanes y = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7);
    Lanes z = __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5);
    return (x + y) + z;
}

btScalar Larger(btScalar a, btScalar b) { return a > b ? a : b; }

}  // namespace

void RowIterations::GatherRows(const btAlignedObjectArray<btSolverBody>& bodies, const btConstraintArray& pool, std::vector<Row>& rows) {
    rows.resize(static_cast<std::size_t>(pool.size()));
    for (int i = 0; i < pool.size(); ++i) {
        const btSolverConstraint& c = pool[i];
        const btSolverBody& a = bodies[c.m_solverBodyIdA];
        const btSolverBody& b = bodies[c.m_solverBodyIdB];
        Row& r = rows[static_cast<std::size_t>(i)];
        r.normalA = Load(c.m_contactNormal1);
        r.armA = Load(c.m_relpos1CrossNormal);
        r.normalB = Load(c.m_contactNormal2);
        r.armB = Load(c.m_relpos2CrossNormal);
        r.linearA = Load(c.m_contactNormal1 * a.m_invMass);
        r.angularA = Load(c.m_angularComponentA);
        r.linearB = Load(c.m_contactNormal2 * b.m_invMass);
        r.angularB = Load(c.m_angularComponentB);
        r.residualScale = 1. / c.m_jacDiagABInv;
        r.rhs = c.m_rhs;
        r.cfm = c.m_cfm;
        r.jacobianInverse = c.m_jacDiagABInv;
        r.lower = c.m_lowerLimit;
        r.upper = c.m_upperLimit;
        r.applied = c.m_appliedImpulse;
        r.friction = c.m_friction;
        r.bodyA = c.m_solverBodyIdA;
        r.bodyB = c.m_solverBodyIdB;
        r.frictionIndex = c.m_frictionIndex;
        r.iterations = c.m_overrideNumSolverIterations;
    }
}

void RowIterations::Gather(const Pools& pools) {
    bodies_.resize(static_cast<std::size_t>(pools.bodies.size()));
    for (int i = 0; i < pools.bodies.size(); ++i) {
        const btSolverBody& s = pools.bodies[i];
        bodies_[static_cast<std::size_t>(i)] = {Load(s.m_deltaLinearVelocity), Load(s.m_deltaAngularVelocity),
                                                Load(s.m_linearFactor), Load(s.m_angularFactor), s.m_originalBody != nullptr};
    }
    GatherRows(pools.bodies, pools.joints, joints_);
    GatherRows(pools.bodies, pools.contacts, contacts_);
    GatherRows(pools.bodies, pools.frictions, frictions_);
    ScheduleByLevel(joints_, pools.jointOrder, jointOrder_);
    ScheduleByLevel(contacts_, pools.contactOrder, contactOrder_);
    ScheduleByLevel(frictions_, pools.frictionOrder, frictionOrder_);
}

// Rows that share no moving body can be solved in either order with the very same results; only
// the order of the rows on each body matters. A row's level is one more than that of the last row
// before it on either of its bodies, so every body sees its rows in the solver's order when the
// rows go level by level, and the rows of one level are independent of each other: the processor
// can work on several of them at once instead of waiting for each row's result in turn.
void RowIterations::ScheduleByLevel(const std::vector<Row>& rows, const btAlignedObjectArray<int>& order, std::vector<int>& schedule) {
    lastLevel_.assign(bodies_.size(), 0);
    levels_.resize(static_cast<std::size_t>(order.size()));
    int deepest = 0;
    for (int j = 0; j < order.size(); ++j) {
        const Row& r = rows[static_cast<std::size_t>(order[j])];
        std::size_t a = static_cast<std::size_t>(r.bodyA), b = static_cast<std::size_t>(r.bodyB);
        int level = 1 + std::max(bodies_[a].moves ? lastLevel_[a] : 0, bodies_[b].moves ? lastLevel_[b] : 0);
        if (bodies_[a].moves) lastLevel_[a] = level;
        if (bodies_[b].moves) lastLevel_[b] = level;
        levels_[static_cast<std::size_t>(j)] = level;
        deepest = std::max(deepest, level);
    }
    // A counting sort by level that keeps the solver's order within a level.
    levelStart_.assign(static_cast<std::size_t>(deepest) + 2, 0);
    for (int level : levels_) ++levelStart_[static_cast<std::size_t>(level) + 1];
    for (std::size_t l = 1; l < levelStart_.size(); ++l) levelStart_[l] += levelStart_[l - 1];
    schedule.resize(levels_.size());
    for (int j = 0; j < order.size(); ++j) schedule[static_cast<std::size_t>(levelStart_[static_cast<std::size_t>(levels_[static_cast<std::size_t>(j)])]++)] = order[j];
}

template <bool kLowerLimitOnly>
btScalar RowIterations::Solve(Row& r) {
    Body& a = bodies_[static_cast<std::size_t>(r.bodyA)];
    Body& b = bodies_[static_cast<std::size_t>(r.bodyB)];
    btScalar impulse = r.rhs - r.applied * r.cfm;
    Lanes dots = Dot4(r.normalA, a.linear, r.armA, a.angular, r.normalB, b.linear, r.armB, b.angular);
    btScalar velocityA = dots[0] + dots[1];
    btScalar velocityB = dots[2] + dots[3];
    impulse -= velocityA * r.jacobianInverse;
    impulse -= velocityB * r.jacobianInverse;
    btScalar sum = r.applied + impulse;
    if (sum < r.lower) {
        impulse = r.lower - r.applied;
        r.applied = r.lower;
    } else if (!kLowerLimitOnly && sum > r.upper) {
        impulse = r.upper - r.applied;
        r.applied = r.upper;
    } else {
        r.applied = sum;
    }
    Lanes i = Broadcast(impulse);
    if (a.moves) {
        a.linear = a.linear + r.linearA * i * a.linearFactor;
        a.angular = a.angular + r.angularA * (i * a.angularFactor);
    }
    if (b.moves) {
        b.linear = b.linear + r.linearB * i * b.linearFactor;
        b.angular = b.angular + r.angularB * (i * b.angularFactor);
    }
    btScalar residual = static_cast<btScalar>(impulse * r.residualScale);
    return residual * residual;
}

btScalar RowIterations::Iterate(int iteration, int contactIterations) {
    btScalar residual = 0;
    for (int j : jointOrder_) {
        Row& row = joints_[static_cast<std::size_t>(j)];
        if (iteration < row.iterations) residual = Larger(residual, Solve<false>(row));
    }
    if (iteration >= contactIterations) return residual;
    for (int j : contactOrder_) residual = Larger(residual, Solve<true>(contacts_[static_cast<std::size_t>(j)]));
    for (int j : frictionOrder_) {
        Row& row = frictions_[static_cast<std::size_t>(j)];
        btScalar normalImpulse = contacts_[static_cast<std::size_t>(row.frictionIndex)].applied;
        if (!(normalImpulse > 0)) continue;
        row.lower = -(row.friction * normalImpulse);
        row.upper = row.friction * normalImpulse;
        residual = Larger(residual, Solve<false>(row));
    }
    return residual;
}

void RowIterations::Scatter(const Pools& pools) const {
    for (int i = 0; i < pools.bodies.size(); ++i) {
        const Body& b = bodies_[static_cast<std::size_t>(i)];
        Store(pools.bodies[i].m_deltaLinearVelocity, b.linear);
        Store(pools.bodies[i].m_deltaAngularVelocity, b.angular);
    }
    auto scatterRows = [](const std::vector<Row>& rows, btConstraintArray& pool) {
        for (int i = 0; i < pool.size(); ++i) {
            const Row& r = rows[static_cast<std::size_t>(i)];
            pool[i].m_appliedImpulse = r.applied;
            pool[i].m_lowerLimit = r.lower;
            pool[i].m_upperLimit = r.upper;
        }
    };
    scatterRows(joints_, pools.joints);
    scatterRows(contacts_, pools.contacts);
    scatterRows(frictions_, pools.frictions);
}

}  // namespace engine
