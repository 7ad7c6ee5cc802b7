/*
 * Solves the constraint rows of one solver pool set on private copies of the rows and bodies.
 * Gather copies the bodies, sorts each pool's rows into levels and packs them as quads or single
 * rows; Iterate then runs over those copies as often as wanted, and Scatter writes impulses and
 * velocities back, so the calls come in that order and with the same pools. Quads hold addresses
 * into bodies_, and friction rows hold addresses of the contact rows' applied impulses, so none of
 * that storage may be resized between Gather and the last Iterate. Solve and SolveQuad must stay
 * in step, operation for operation.
 */
#include "engine/physics/detail/RowIterations.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

using Lanes = RowIterations::Lanes;
using Mask = RowIterations::Mask;
using Doubles = double __attribute__((vector_size(16)));

// The fourth lane is zeroed so that it never holds garbage that would slow the arithmetic down.
Lanes Load(const btVector3& v) {
    Lanes lanes;
    // Copies all 16 bytes of the vector, which relies on btScalar being a 4-byte float.
    std::memcpy(&lanes, v.m_floats, sizeof lanes);
    lanes[3] = 0;
    return lanes;
}

// Writes three floats only, so the vector's own fourth float keeps its value.
void Store(btVector3& v, Lanes lanes) { std::memcpy(v.m_floats, &lanes, 3 * sizeof(float)); }

Lanes Broadcast(btScalar s) { return Lanes{s, s, s, s}; }

// Picks bit by bit, so each mask lane must be all ones or all zeros, as vector comparisons
// produce. The casts reinterpret the bits and convert no values.
Lanes Select(Mask mask, Lanes yes, Lanes no) { return (Lanes)(((Mask)yes & mask) | ((Mask)no & ~mask)); }

btScalar Larger(btScalar a, btScalar b) { return a > b ? a : b; }

Lanes Larger(Lanes a, Lanes b) { return Select(a > b, a, b); }

// Lanes are 0 or -1, so the AND of the four is nonzero only when every one is set.
bool All(Mask m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }

// The fourth lane is left out because Load has zeroed it.
bool IsOne(Lanes v) { return v[0] == 1 && v[1] == 1 && v[2] == 1; }

// Four vectors as their x, y and z components, one vector in each lane.
struct Components {
    Lanes x, y, z;
};

Components Transpose(Lanes v0, Lanes v1, Lanes v2, Lanes v3) {
    // The shuffles first interleave pairs, giving xy01 = x0 x1 y0 y1 and xy23 = x2 x3 y2 y3, then
    // join the halves into x0 x1 x2 x3 and y0 y1 y2 y3. The fourth components are dropped.
    Lanes xy01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
    Lanes xy23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
    Lanes zw01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
    Lanes zw23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
    return {__builtin_shufflevector(xy01, xy23, 0, 1, 4, 5), __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7),
            __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5)};
}

// The dot products of four pairs at once, each summed as btVector3::dot sums: (x + y) + z.
Lanes Dot4(Lanes a0, Lanes b0, Lanes a1, Lanes b1, Lanes a2, Lanes b2, Lanes a3, Lanes b3) {
    Components p = Transpose(a0 * b0, a1 * b1, a2 * b2, a3 * b3);
    return (p.x + p.y) + p.z;
}

// btVector3::dot of each lane's pair, (x + y) + z.
Lanes Dot(const Lanes (&a)[3], const Components& b) { return (a[0] * b.x + a[1] * b.y) + a[2] * b.z; }

}  // namespace

// Copies one row and works out its per-step constants. A friction row also gets the address of its
// contact row's impulse, so contactImpulses_ must be filled before any friction row is made.
RowIterations::Row RowIterations::MakeRow(const SolverBodies& bodies, const btConstraintArray& pool, int source, bool friction) const {
    const btSolverConstraint& c = pool[source];
    const btSolverBody& a = bodies[c.m_solverBodyIdA];
    const btSolverBody& b = bodies[c.m_solverBodyIdB];
    Row r;
    r.normalA = Load(c.m_contactNormal1);
    r.armA = Load(c.m_relpos1CrossNormal);
    r.normalB = Load(c.m_contactNormal2);
    r.armB = Load(c.m_relpos2CrossNormal);
    r.linearA = Load(c.m_contactNormal1 * a.m_invMass);
    r.angularA = Load(c.m_angularComponentA);
    r.linearB = Load(c.m_contactNormal2 * b.m_invMass);
    r.angularB = Load(c.m_angularComponentB);
    // The literal is a double, so the division is done in double precision.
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
    r.iterations = c.m_overrideNumSolverIterations;
    r.source = source;
    r.normal = friction ? contactImpulses_[static_cast<std::size_t>(c.m_frictionIndex)] : nullptr;
    return r;
}

// The steps depend on each other: bodies come first because Schedule reads their moves flags and
// unitFactors_ and quads keep their addresses, and contacts come before frictions because friction
// rows point at contact impulses.
void RowIterations::Gather(const Pools& pools) {
    std::size_t count = static_cast<std::size_t>(pools.bodies.size());
    // The extra element is the sink, which takes the quads' writes for bodies that do not move. No
    // row reads it and Scatter stops before it.
    bodies_.resize(count + 1);
    unitFactors_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        const btSolverBody& s = pools.bodies[static_cast<int>(i)];
        Body& b = bodies_[i];
        b = {Load(s.m_deltaLinearVelocity), Load(s.m_deltaAngularVelocity), Load(s.m_linearFactor), Load(s.m_angularFactor),
             s.m_originalBody != nullptr};
        // One moving body with a locked or scaled axis turns quads off for the whole step, since
        // SolveQuad has no factors. Bodies that do not move are exempt because their results are
        // thrown away.
        if (b.moves && (!IsOne(b.linearFactor) || !IsOne(b.angularFactor))) unitFactors_ = false;
    }
    bodies_[count] = Body{};
    Schedule(pools.bodies, pools.joints, pools.jointOrder, joints_, false);
    Schedule(pools.bodies, pools.contacts, pools.contactOrder, contacts_, false);
    contactImpulses_.resize(static_cast<std::size_t>(pools.contacts.size()));
    // The addresses are collected only now that contacts_ is complete; taken while it was being
    // filled, they could be left dangling by a resize.
    for (std::size_t i = 0; i < contacts_.quadCount; ++i)
        for (int k = 0; k < 4; ++k)
            contactImpulses_[static_cast<std::size_t>(contacts_.quads[i].source[k])] = &contacts_.quads[i].applied[k];
    for (std::size_t i = 0; i < contacts_.singleCount; ++i)
        contactImpulses_[static_cast<std::size_t>(contacts_.singles[i].source)] = &contacts_.singles[i].applied;
    Schedule(pools.bodies, pools.frictions, pools.frictionOrder, frictions_, true);
}

// Gives each row a level, sorts the rows by level and packs each level into quads and leftover
// rows. Rows of one level share no moving body, which is what lets SolveQuad read four rows'
// bodies before writing any.
void RowIterations::Schedule(const SolverBodies& bodies, const btConstraintArray& pool, const btAlignedObjectArray<int>& order,
                             Phase& phase, bool friction) {
    std::size_t count = static_cast<std::size_t>(order.size());
    lastLevel_.assign(bodies_.size(), 0);
    levelOf_.resize(count);
    int deepest = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const btSolverConstraint& c = pool[order[static_cast<int>(j)]];
        std::size_t a = static_cast<std::size_t>(c.m_solverBodyIdA), b = static_cast<std::size_t>(c.m_solverBodyIdB);
        // With moving bodies A to D, rows A-B, C-D, B-C get levels 1, 1, 2. A body that does not
        // move ties no rows together, so many rows on the same fixed ground can all be level 1.
        int level = 1 + std::max(bodies_[a].moves ? lastLevel_[a] : 0, bodies_[b].moves ? lastLevel_[b] : 0);
        if (bodies_[a].moves) lastLevel_[a] = level;
        if (bodies_[b].moves) lastLevel_[b] = level;
        levelOf_[j] = level;
        deepest = std::max(deepest, level);
    }
    // A counting sort by level that keeps the solver's order within a level; afterwards
    // levelStart_[l] is where level l ends.
    levelStart_.assign(static_cast<std::size_t>(deepest) + 1, 0);
    for (int level : levelOf_) ++levelStart_[static_cast<std::size_t>(level)];
    // Turns the counts into start positions. Levels 1, 1, 2, 1 give sizes 3 and 1, hence starts 0
    // and 3; the placement below yields rows 0, 1, 3, 2 and moves the starts on to the ends 3 and
    // 4.
    for (std::size_t l = 1, start = 0; l < levelStart_.size(); ++l) {
        std::size_t size = static_cast<std::size_t>(levelStart_[l]);
        levelStart_[l] = static_cast<int>(start);
        start += size;
    }
    phase.schedule.resize(count);
    for (std::size_t j = 0; j < count; ++j)
        phase.schedule[static_cast<std::size_t>(levelStart_[static_cast<std::size_t>(levelOf_[j])]++)] = order[static_cast<int>(j)];

    phase.quadCount = 0;
    phase.singleCount = 0;
    phase.levels.clear();
    for (std::size_t l = 1; l < levelStart_.size(); ++l) {
        int begin = l == 1 ? 0 : levelStart_[l - 1], end = levelStart_[l];
        Level level{0, 0};
        // Ten rows become two quads and two single rows; without unit factors all ten stay single.
        for (; unitFactors_ && end - begin >= 4; begin += 4, ++level.quads)
            MakeQuad(bodies, pool, &phase.schedule[static_cast<std::size_t>(begin)], phase, friction);
        for (; begin < end; ++begin, ++level.singles) {
            // The vector only grows, and singleCount tells how much of it belongs to this step.
            if (phase.singles.size() == phase.singleCount) phase.singles.resize(phase.singleCount + 1);
            phase.singles[phase.singleCount++] = MakeRow(bodies, pool, phase.schedule[static_cast<std::size_t>(begin)], friction);
        }
        phase.levels.push_back(level);
    }
}

// Packs the four rows whose pool indices start at `sources`; they must come from one level. The
// constants are taken from MakeRow, so a row has the same values in a quad as on its own.
void RowIterations::MakeQuad(const SolverBodies& bodies, const btConstraintArray& pool, const int* sources, Phase& phase, bool friction) {
    // The resize may move the quads, so the reference is taken after it.
    if (phase.quads.size() == phase.quadCount) phase.quads.resize(phase.quadCount + 1);
    Quad& q = phase.quads[phase.quadCount++];
    const btSolverConstraint* c[4] = {&pool[sources[0]], &pool[sources[1]], &pool[sources[2]], &pool[sources[3]]};
    auto spread = [&c](btVector3 btSolverConstraint::*field, Lanes (&to)[3]) {
        Components t = Transpose(Load(c[0]->*field), Load(c[1]->*field), Load(c[2]->*field), Load(c[3]->*field));
        to[0] = t.x;
        to[1] = t.y;
        to[2] = t.z;
    };
    spread(&btSolverConstraint::m_contactNormal1, q.normalA);
    spread(&btSolverConstraint::m_relpos1CrossNormal, q.armA);
    spread(&btSolverConstraint::m_contactNormal2, q.normalB);
    spread(&btSolverConstraint::m_relpos2CrossNormal, q.armB);
    Body* sink = &bodies_.back();
    for (int k = 0; k < 4; ++k) {
        const Row r = MakeRow(bodies, pool, sources[k], friction);
        q.linearA[k] = r.linearA;
        q.angularA[k] = r.angularA;
        q.linearB[k] = r.linearB;
        q.angularB[k] = r.angularB;
        q.rhs[k] = r.rhs;
        q.cfm[k] = r.cfm;
        q.jacobianInverse[k] = r.jacobianInverse;
        q.lower[k] = r.lower;
        q.upper[k] = r.upper;
        q.friction[k] = r.friction;
        q.applied[k] = r.applied;
        q.residualScale[k] = r.residualScale;
        q.normal[k] = r.normal;
        Body& a = bodies_[static_cast<std::size_t>(r.bodyA)];
        Body& b = bodies_[static_cast<std::size_t>(r.bodyB)];
        q.readA[k] = &a;
        q.readB[k] = &b;
        // Sending the write to the sink spares SolveQuad a branch per body and keeps the fixed
        // body unchanged.
        q.writeA[k] = a.moves ? &a : sink;
        q.writeB[k] = b.moves ? &b : sink;
        q.iterations[k] = r.iterations;
        // Lets Run see with one comparison whether all four rows are still iterating.
        q.fewestIterations = k == 0 ? r.iterations : std::min(q.fewestIterations, r.iterations);
        q.source[k] = r.source;
    }
}

// Solves one row: finds the impulse, clamps the accumulated total rather than the increment, and
// applies the difference to the moving bodies. Returns the squared residual.
template <bool kLowerLimitOnly>
btScalar RowIterations::Solve(Row& r) {
    Body& a = bodies_[static_cast<std::size_t>(r.bodyA)];
    Body& b = bodies_[static_cast<std::size_t>(r.bodyB)];
    btScalar impulse = r.rhs - r.applied * r.cfm;
    Lanes dots = Dot4(r.normalA, a.linear, r.armA, a.angular, r.normalB, b.linear, r.armB, b.angular);
    btScalar velocityA = dots[0] + dots[1];
    btScalar velocityB = dots[2] + dots[3];
    // Two separate subtractions, because subtracting the sum of both velocities could round
    // differently.
    impulse -= velocityA * r.jacobianInverse;
    impulse -= velocityB * r.jacobianInverse;
    btScalar sum = r.applied + impulse;
    if (sum < r.lower) {
        // Only what is left up to the limit is applied: with 3 applied, an impulse of -5 and a
        // lower limit of 0, the impulse becomes -3 and the total 0.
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
        // The linear and angular lines group their products differently on purpose; regrouping
        // either could change the last bits.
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

// Solve's arithmetic for the four rows of a quad, one in each lane; their factors are all 1, so
// multiplying by them changes nothing and is left out. With kSomeIdle, the rows of lanes that are
// not `active` are left as they are, as are their bodies. Returns the squared residuals.
template <bool kLowerLimitOnly, bool kSomeIdle>
Lanes RowIterations::SolveQuad(Quad& q, Lanes lower, Lanes upper, Mask active) {
    // All four rows' velocities are read before any is written. A fixed body may appear in several
    // lanes, as it never changes.
    Components linearA = Transpose(q.readA[0]->linear, q.readA[1]->linear, q.readA[2]->linear, q.readA[3]->linear);
    Components angularA = Transpose(q.readA[0]->angular, q.readA[1]->angular, q.readA[2]->angular, q.readA[3]->angular);
    Components linearB = Transpose(q.readB[0]->linear, q.readB[1]->linear, q.readB[2]->linear, q.readB[3]->linear);
    Components angularB = Transpose(q.readB[0]->angular, q.readB[1]->angular, q.readB[2]->angular, q.readB[3]->angular);
    Lanes applied;
    std::memcpy(&applied, q.applied, sizeof applied);
    Lanes impulse = q.rhs - applied * q.cfm;
    Lanes velocityA = Dot(q.normalA, linearA) + Dot(q.armA, angularA);
    Lanes velocityB = Dot(q.normalB, linearB) + Dot(q.armB, angularB);
    impulse = impulse - velocityA * q.jacobianInverse;
    impulse = impulse - velocityB * q.jacobianInverse;
    Lanes sum = applied + impulse;
    Mask low = sum < lower;
    Lanes clamped = Select(low, lower, sum);
    impulse = Select(low, lower - applied, impulse);
    if constexpr (!kLowerLimitOnly) {
        // The lower limit wins where both would apply, like the else-if in Solve.
        Mask high = ~low & (sum > upper);
        clamped = Select(high, upper, clamped);
        impulse = Select(high, upper - applied, impulse);
    }
    if constexpr (kSomeIdle) clamped = Select(active, clamped, applied);
    std::memcpy(q.applied, &clamped, sizeof clamped);
    for (int k = 0; k < 4; ++k) {
        if (kSomeIdle && !active[k]) continue;
        Lanes i = Broadcast(impulse[k]);
        // For a moving body the read and write addresses are the same; otherwise the result lands
        // in the sink.
        q.writeA[k]->linear = q.readA[k]->linear + q.linearA[k] * i;
        q.writeA[k]->angular = q.readA[k]->angular + q.angularA[k] * i;
        q.writeB[k]->linear = q.readB[k]->linear + q.linearB[k] * i;
        q.writeB[k]->angular = q.readB[k]->angular + q.angularB[k] * i;
    }

    // The scaling is done in double and then narrowed, as in Solve, two lanes to a vector.
    Doubles low2 = Doubles{impulse[0], impulse[1]} * Doubles{q.residualScale[0], q.residualScale[1]};
    Doubles high2 = Doubles{impulse[2], impulse[3]} * Doubles{q.residualScale[2], q.residualScale[3]};
    Lanes residual{static_cast<float>(low2[0]), static_cast<float>(low2[1]), static_cast<float>(high2[0]), static_cast<float>(high2[1])};
    // Idle lanes report zero, so they cannot raise the largest residual.
    return kSomeIdle ? Select(active, residual * residual, Lanes{}) : residual * residual;
}

// Takes one phase through a single iteration, level by level, and returns its largest squared
// residual, or 0 if there are no rows. The kind is a template argument, so each phase compiles to
// only the checks it needs.
template <RowIterations::Kind kind>
btScalar RowIterations::Run(Phase& phase, int iteration) {
    // Bullet skips joint rows past their iteration count and friction rows whose contact pushes
    // nothing yet.
    auto solveSingle = [iteration](RowIterations& self, Row& r, btScalar& residual) {
        if constexpr (kind == Kind::Joint) {
            if (!(iteration < r.iterations)) return;
        } else {
            (void)iteration;  // only joint rows count iterations
        }
        if constexpr (kind == Kind::Friction) {
            if (!(*r.normal > 0)) return;
            // The limits follow the contact impulse as it stands now, so they are set anew each
            // iteration: friction 0.5 and impulse 4 give -2 to 2.
            r.lower = -(r.friction * *r.normal);
            r.upper = r.friction * *r.normal;
        }
        residual = Larger(residual, self.Solve<kind == Kind::Contact>(r));
    };
    btScalar residual = 0;
    Lanes quadResidual{};
    // Quads and single rows lie in level order, so two running pointers walk through them without
    // being reset between levels.
    Quad* quad = phase.quads.data();
    Row* single = phase.singles.data();
    const Mask all{-1, -1, -1, -1};
    for (const Level& level : phase.levels) {
        for (int i = 0; i < level.quads; ++i, ++quad) {
            Quad& q = *quad;
            Lanes squares;
            if constexpr (kind == Kind::Joint) {
                // With iteration counts 10, 10, 4, 10, iteration 3 solves all lanes; from
                // iteration 4 the third lane is masked out.
                squares = iteration < q.fewestIterations
                              ? SolveQuad<false, false>(q, q.lower, q.upper, all)
                              : SolveQuad<false, true>(q, q.lower, q.upper, Mask{iteration, iteration, iteration, iteration} < q.iterations);
            } else if constexpr (kind == Kind::Contact) {
                squares = SolveQuad<true, false>(q, q.lower, q.upper, all);
            } else {
                Lanes normal{*q.normal[0], *q.normal[1], *q.normal[2], *q.normal[3]};
                Lanes limit = q.friction * normal;
                Mask active = normal > 0;
                squares = All(active) ? SolveQuad<false, false>(q, -limit, limit, all) : SolveQuad<false, true>(q, -limit, limit, active);
            }
            quadResidual = Larger(quadResidual, squares);
        }
        for (int i = 0; i < level.singles; ++i, ++single) solveSingle(*this, *single, residual);
    }
    for (int k = 0; k < 4; ++k) residual = Larger(residual, quadResidual[k]);
    return residual;
}

// Contacts run before frictions so that the friction limits use impulses updated in this same
// iteration. Past contactIterations only the joints go on.
btScalar RowIterations::Iterate(int iteration, int contactIterations) {
    btScalar residual = Run<Kind::Joint>(joints_, iteration);
    if (iteration >= contactIterations) return residual;
    residual = Larger(residual, Run<Kind::Contact>(contacts_, iteration));
    return Larger(residual, Run<Kind::Friction>(frictions_, iteration));
}

// Rows return to their pool places through `source`, undoing the level sort. Only the applied
// impulse of a row is written; the friction limits set in Run stay in the copies.
void RowIterations::Scatter(const Pools& pools) const {
    for (int i = 0; i < pools.bodies.size(); ++i) {
        const Body& b = bodies_[static_cast<std::size_t>(i)];
        Store(pools.bodies[i].m_deltaLinearVelocity, b.linear);
        Store(pools.bodies[i].m_deltaAngularVelocity, b.angular);
    }
    auto scatterRows = [](const Phase& phase, btConstraintArray& pool) {
        for (std::size_t i = 0; i < phase.quadCount; ++i)
            for (int k = 0; k < 4; ++k) pool[phase.quads[i].source[k]].m_appliedImpulse = phase.quads[i].applied[k];
        for (std::size_t i = 0; i < phase.singleCount; ++i) pool[phase.singles[i].source].m_appliedImpulse = phase.singles[i].applied;
    };
    scatterRows(joints_, pools.joints);
    scatterRows(contacts_, pools.contacts);
    scatterRows(frictions_, pools.frictions);
}

}  // namespace engine
