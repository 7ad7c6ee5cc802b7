/*
 * Copies solver bodies and constraint rows into vector-friendly form, iterates on the copies and
 * writes the results back, so the caller must run Gather, then Iterate any number of times, then
 * Scatter on the same pools. Gather also sorts each phase's rows into levels in which no two rows
 * share a moving body, and packs rows of a level four at a time into quads. Run walks those
 * levels, sending quads to SolveQuad and leftovers to Solve, and both update the shared bodies_
 * and each row's applied impulse. Quads and friction rows hold raw pointers into the row and body
 * arrays, so those arrays must not be resized between Gather and Scatter.
 */
#include "engine/physics/RowIterations.h"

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
    std::memcpy(&lanes, v.m_floats, sizeof lanes);
    lanes[3] = 0;
    return lanes;
}

// Writes three floats only, so the vector's fourth component keeps what it held.
void Store(btVector3& v, Lanes lanes) { std::memcpy(v.m_floats, &lanes, 3 * sizeof(float)); }

Lanes Broadcast(btScalar s) { return Lanes{s, s, s, s}; }

// A vector comparison gives all ones or all zeros in each lane. The casts reinterpret bits without
// converting values, so each lane comes out as exactly one of the two inputs.
Lanes Select(Mask mask, Lanes yes, Lanes no) { return (Lanes)(((Mask)yes & mask) | ((Mask)no & ~mask)); }

btScalar Larger(btScalar a, btScalar b) { return a > b ? a : b; }

Lanes Larger(Lanes a, Lanes b) { return Select(a > b, a, b); }

// Works only on comparison masks: lanes are 0 or -1, so the AND is nonzero exactly when all four
// are -1.
bool All(Mask m) { return (m[0] & m[1] & m[2] & m[3]) != 0; }

// The fourth lane is left out because Load sets it to zero.
bool IsOne(Lanes v) { return v[0] == 1 && v[1] == 1 && v[2] == 1; }

// The dot products of four pairs at once, each summed as btVector3::dot sums: (x + y) + z.
Lanes Dot4(Lanes a0, Lanes b0, Lanes a1, Lanes b1, Lanes a2, Lanes b2, Lanes a3, Lanes b3) {
    Lanes p0 = a0 * b0, p1 = a1 * b1, p2 = a2 * b2, p3 = a3 * b3;
    // Shuffle indices 0 to 3 pick from the first argument and 4 to 7 from the second, so xy01 is
    // {p0.x, p1.x, p0.y, p1.y}. The second round then joins the halves into one lane per pair; the
    // fourth products land in the upper halves of zw01 and zw23 and are never picked.
    Lanes xy01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
    Lanes xy23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
    Lanes zw01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);
    Lanes zw23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
    Lanes x = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5);
    Lanes y = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7);
    Lanes z = __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5);
    return (x + y) + z;
}

// Four vectors as their x, y and z components, one vector in each lane.
struct Components {
    Lanes x, y, z;
};

// The same two rounds of shuffles as in Dot4, applied to whole vectors; the fourth lanes are
// dropped.
Components Transpose(Lanes v0, Lanes v1, Lanes v2, Lanes v3) {
    Lanes xy01 = __builtin_shufflevector(v0, v1, 0, 4, 1, 5);
    Lanes xy23 = __builtin_shufflevector(v2, v3, 0, 4, 1, 5);
    Lanes zw01 = __builtin_shufflevector(v0, v1, 2, 6, 3, 7);
    Lanes zw23 = __builtin_shufflevector(v2, v3, 2, 6, 3, 7);
    return {__builtin_shufflevector(xy01, xy23, 0, 1, 4, 5), __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7),
            __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5)};
}

// btVector3::dot of each lane's pair, (x + y) + z.
Lanes Dot(const Lanes (&a)[3], const Components& b) { return (a[0] * b.x + a[1] * b.y) + a[2] * b.z; }

}  // namespace

// `normals` holds the contact rows of friction rows.
void RowIterations::GatherRows(const btAlignedObjectArray<btSolverBody>& bodies, const btConstraintArray& pool, Phase& phase,
                               const Phase* normals) {
    phase.count = pool.size();
    // The storage only grows, so rows past phase.count may be left over from an earlier, larger
    // step. Loops over the rows must stop at count, not at rows.size().
    if (phase.rows.size() < static_cast<std::size_t>(phase.count)) phase.rows.resize(static_cast<std::size_t>(phase.count));
    for (int i = 0; i < phase.count; ++i) {
        const btSolverConstraint& c = pool[i];
        const btSolverBody& a = bodies[c.m_solverBodyIdA];
        const btSolverBody& b = bodies[c.m_solverBodyIdB];
        Row& r = phase.rows[static_cast<std::size_t>(i)];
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
        r.iterations = c.m_overrideNumSolverIterations;
        // A pointer rather than a copy, because the friction limits follow the contact's applied
        // impulse as it changes during the iterations. The contact rows must therefore be gathered
        // first and stay where they are.
        r.normal = normals ? &normals->rows[static_cast<std::size_t>(c.m_frictionIndex)] : nullptr;
    }
}

void RowIterations::Gather(const Pools& pools) {
    std::size_t count = static_cast<std::size_t>(pools.bodies.size());
    // The extra body at the end is a sink: quads direct the writes meant for bodies that do not
    // move there.
    bodies_.resize(count + 1);
    unitFactors_ = true;
    for (std::size_t i = 0; i < count; ++i) {
        const btSolverBody& s = pools.bodies[static_cast<int>(i)];
        Body& b = bodies_[i];
        b = {Load(s.m_deltaLinearVelocity), Load(s.m_deltaAngularVelocity), Load(s.m_linearFactor), Load(s.m_angularFactor),
             s.m_originalBody != nullptr};
        // One moving body with a factor other than 1 turns quads off for every phase, since
        // SolveQuad leaves the factors out. Bodies that do not move are ignored here, as no
        // impulse is applied to them.
        if (b.moves && (!IsOne(b.linearFactor) || !IsOne(b.angularFactor))) unitFactors_ = false;
    }
    bodies_[count] = Body{};
    GatherRows(pools.bodies, pools.joints, joints_, nullptr);
    GatherRows(pools.bodies, pools.contacts, contacts_, nullptr);
    GatherRows(pools.bodies, pools.frictions, frictions_, &contacts_);
    // Scheduling comes after all gathering: it reads the bodies' moves flags, and the quads it
    // builds keep pointers to the rows.
    Schedule(pools.jointOrder, joints_);
    Schedule(pools.contactOrder, contacts_);
    Schedule(pools.frictionOrder, frictions_);
}

// Puts each row one level below the deepest earlier row that shares a moving body with it. With
// moving bodies A to D, the rows (A,B), (C,D), (B,C) get levels 1, 1 and 2. Rows on the same
// moving body thus keep the solver's order, while rows within a level can be solved together
// without changing the result.
void RowIterations::Schedule(const btAlignedObjectArray<int>& order, Phase& phase) {
    std::size_t count = static_cast<std::size_t>(order.size());
    lastLevel_.assign(bodies_.size(), 0);
    levelOf_.resize(count);
    int deepest = 0;
    for (std::size_t j = 0; j < count; ++j) {
        const Row& r = phase.rows[static_cast<std::size_t>(order[static_cast<int>(j)])];
        std::size_t a = static_cast<std::size_t>(r.bodyA), b = static_cast<std::size_t>(r.bodyB);
        // A body that does not move counts as level 0, so many rows against the same fixed body
        // can share a level.
        int level = 1 + std::max(bodies_[a].moves ? lastLevel_[a] : 0, bodies_[b].moves ? lastLevel_[b] : 0);
        if (bodies_[a].moves) lastLevel_[a] = level;
        if (bodies_[b].moves) lastLevel_[b] = level;
        levelOf_[j] = level;
        deepest = std::max(deepest, level);
    }
    // A counting sort by level that keeps the solver's order within a level; afterwards
    // levelStart_[l] is where level l ends.
    levelStart_.assign(static_cast<std::size_t>(deepest) + 1, 0);
    // For row levels 1, 1, 2 the counts are {0, 2, 1}; the next loop turns them into starts {0, 0,
    // 2}, and placing the rows advances these to the ends {0, 2, 3}.
    for (int level : levelOf_) ++levelStart_[static_cast<std::size_t>(level)];
    for (std::size_t l = 1, start = 0; l < levelStart_.size(); ++l) {
        std::size_t size = static_cast<std::size_t>(levelStart_[l]);
        levelStart_[l] = static_cast<int>(start);
        start += size;
    }
    phase.schedule.resize(count);
    for (std::size_t j = 0; j < count; ++j)
        phase.schedule[static_cast<std::size_t>(levelStart_[static_cast<std::size_t>(levelOf_[j])]++)] = order[static_cast<int>(j)];

    phase.quadCount = 0;
    phase.singles.clear();
    phase.levels.clear();
    for (std::size_t l = 1; l < levelStart_.size(); ++l) {
        int begin = l == 1 ? 0 : levelStart_[l - 1], end = levelStart_[l];
        Level level{0, 0};
        // A level of 10 rows gives two quads and two singles; without unit factors all 10 become
        // singles.
        for (; unitFactors_ && end - begin >= 4; begin += 4, ++level.quads) MakeQuad(phase, &phase.schedule[static_cast<std::size_t>(begin)]);
        for (; begin < end; ++begin, ++level.singles) phase.singles.push_back(phase.schedule[static_cast<std::size_t>(begin)]);
        phase.levels.push_back(level);
    }
}

void RowIterations::MakeQuad(Phase& phase, const int* rows) {
    // The quads keep their storage from step to step.
    if (phase.quads.size() == phase.quadCount) phase.quads.resize(phase.quadCount + 1);
    // The reference is taken after the resize, which may move the quads.
    Quad& q = phase.quads[phase.quadCount++];
    Row* r[4];
    for (int k = 0; k < 4; ++k) r[k] = &phase.rows[static_cast<std::size_t>(rows[k])];
    // Turns one vector field of the four rows into separate x, y and z lanes, the layout Dot
    // takes.
    auto spread = [&r](Lanes Row::*field, Lanes (&to)[3]) {
        Components c = Transpose(r[0]->*field, r[1]->*field, r[2]->*field, r[3]->*field);
        to[0] = c.x;
        to[1] = c.y;
        to[2] = c.z;
    };
    spread(&Row::normalA, q.normalA);
    spread(&Row::armA, q.armA);
    spread(&Row::normalB, q.normalB);
    spread(&Row::armB, q.armB);
    Body* sink = &bodies_.back();
    for (int k = 0; k < 4; ++k) {
        q.rhs[k] = r[k]->rhs;
        q.cfm[k] = r[k]->cfm;
        q.jacobianInverse[k] = r[k]->jacobianInverse;
        q.lower[k] = r[k]->lower;
        q.upper[k] = r[k]->upper;
        q.friction[k] = r[k]->friction;
        q.residualScale[k] = r[k]->residualScale;
        q.rows[k] = r[k];
        q.linearA[k] = r[k]->linearA;
        q.angularA[k] = r[k]->angularA;
        q.linearB[k] = r[k]->linearB;
        q.angularB[k] = r[k]->angularB;
        Body& a = bodies_[static_cast<std::size_t>(r[k]->bodyA)];
        Body& b = bodies_[static_cast<std::size_t>(r[k]->bodyB)];
        q.readA[k] = &a;
        q.readB[k] = &b;
        // Reads go to the real body even when it is fixed, but its writes go to the sink.
        // SolveQuad can then store without a branch, and several lanes may overwrite the sink
        // because its value is never used.
        q.writeA[k] = a.moves ? &a : sink;
        q.writeB[k] = b.moves ? &b : sink;
        q.iterations[k] = r[k]->iterations;
    }
}

template <bool kLowerLimitOnly>
btScalar RowIterations::Solve(Row& r) {
    Body& a = bodies_[static_cast<std::size_t>(r.bodyA)];
    Body& b = bodies_[static_cast<std::size_t>(r.bodyB)];
    // The order and grouping of the operations from here on decide the rounding. Merging the two
    // velocity subtractions, for example, could change the last bits of the result.
    btScalar impulse = r.rhs - r.applied * r.cfm;
    Lanes dots = Dot4(r.normalA, a.linear, r.armA, a.angular, r.normalB, b.linear, r.armB, b.angular);
    btScalar velocityA = dots[0] + dots[1];
    btScalar velocityB = dots[2] + dots[3];
    impulse -= velocityA * r.jacobianInverse;
    impulse -= velocityB * r.jacobianInverse;
    btScalar sum = r.applied + impulse;
    // The limits apply to the accumulated impulse, not to this step's change. With 2 applied, a
    // change of -5 and a lower limit of 0, the change becomes -2 and the total 0.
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
        // The factor is grouped with the impulse here but multiplied in last for the linear part;
        // the two forms can round differently.
        a.angular = a.angular + r.angularA * (i * a.angularFactor);
    }
    if (b.moves) {
        b.linear = b.linear + r.linearB * i * b.linearFactor;
        b.angular = b.angular + r.angularB * (i * b.angularFactor);
    }
    // The scale is a double, so the product is formed in double and only then narrowed.
    btScalar residual = static_cast<btScalar>(impulse * r.residualScale);
    return residual * residual;
}

// Solve's arithmetic for the four rows of a quad, one in each lane; their factors are all 1, so
// multiplying by them changes nothing and is left out. With kSomeIdle, the rows of lanes that are
// not `active` are left as they are, as are their bodies. Returns the squared residuals.
template <bool kLowerLimitOnly, bool kSomeIdle>
Lanes RowIterations::SolveQuad(Quad& q, Lanes lower, Lanes upper, Mask active) {
    // All four lanes read their bodies before any lane writes, which matches solving the rows one
    // by one only because no two rows of a level share a moving body.
    Components linearA = Transpose(q.readA[0]->linear, q.readA[1]->linear, q.readA[2]->linear, q.readA[3]->linear);
    Components angularA = Transpose(q.readA[0]->angular, q.readA[1]->angular, q.readA[2]->angular, q.readA[3]->angular);
    Components linearB = Transpose(q.readB[0]->linear, q.readB[1]->linear, q.readB[2]->linear, q.readB[3]->linear);
    Components angularB = Transpose(q.readB[0]->angular, q.readB[1]->angular, q.readB[2]->angular, q.readB[3]->angular);
    Lanes applied{q.rows[0]->applied, q.rows[1]->applied, q.rows[2]->applied, q.rows[3]->applied};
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
        // Excluding the low lanes gives the lower limit precedence, as the else-if in Solve does.
        Mask high = ~low & (sum > upper);
        clamped = Select(high, upper, clamped);
        impulse = Select(high, upper - applied, impulse);
    }
    for (int k = 0; k < 4; ++k) {
        // Impulses were computed for idle lanes too, but skipping the stores keeps them from
        // having any effect.
        if (kSomeIdle && !active[k]) continue;
        q.rows[k]->applied = clamped[k];
        Lanes i = Broadcast(impulse[k]);
        q.writeA[k]->linear = q.readA[k]->linear + q.linearA[k] * i;
        q.writeA[k]->angular = q.readA[k]->angular + q.angularA[k] * i;
        q.writeB[k]->linear = q.readB[k]->linear + q.linearB[k] * i;
        q.writeB[k]->angular = q.readB[k]->angular + q.angularB[k] * i;
    }

    // A 16-byte vector holds two doubles, so the four products take two halves, each narrowed to
    // float as in Solve.
    Doubles low2 = Doubles{impulse[0], impulse[1]} * Doubles{q.residualScale[0], q.residualScale[1]};
    Doubles high2 = Doubles{impulse[2], impulse[3]} * Doubles{q.residualScale[2], q.residualScale[3]};
    Lanes residual{static_cast<float>(low2[0]), static_cast<float>(low2[1]), static_cast<float>(high2[0]), static_cast<float>(high2[1])};
    // Idle lanes report zero so that their unapplied impulses cannot raise the largest residual.
    return kSomeIdle ? Select(active, residual * residual, Lanes{}) : residual * residual;
}

template <RowIterations::Kind kind>
btScalar RowIterations::SolveOne(Row& r, int iteration) {
    if constexpr (kind == Kind::Friction) {
        // Friction may push either way up to the coefficient times the contact's current impulse:
        // a coefficient of 0.5 and an impulse of 4 allow -2 to 2.
        r.lower = -(r.friction * r.normal->applied);
        r.upper = r.friction * r.normal->applied;
    }
    return Solve<kind == Kind::Contact>(r);
}

template <RowIterations::Kind kind>
btScalar RowIterations::Run(Phase& phase, int iteration) {
    // Bullet skips joint rows past their iteration count and friction rows whose contact pushes
    // nothing yet.
    auto active = [iteration](const Row& r) {
        if constexpr (kind == Kind::Joint) return iteration < r.iterations;
        if constexpr (kind == Kind::Friction) return r.normal->applied > 0;
        return true;
    };
    btScalar residual = 0;
    Lanes quadResidual{};
    // Both cursors run on across levels without being reset, since Schedule appended quads and
    // singles level by level. Skipping a level's entries would shift all later ones.
    Quad* quad = phase.quads.data();
    const int* single = phase.singles.data();
    const Mask all{-1, -1, -1, -1};
    for (const Level& level : phase.levels) {
        for (int i = 0; i < level.quads; ++i, ++quad) {
            Quad& q = *quad;
            Lanes squares;
            if constexpr (kind == Kind::Joint) {
                // At iteration 3, rows with counts {10, 3, 4, 2} give the mask {on, off, on, off}.
                // A full mask picks the variant without per-lane checks.
                Mask active = Mask{iteration, iteration, iteration, iteration} < q.iterations;
                squares = All(active) ? SolveQuad<false, false>(q, q.lower, q.upper, all) : SolveQuad<false, true>(q, q.lower, q.upper, active);
            } else if constexpr (kind == Kind::Contact) {
                squares = SolveQuad<true, false>(q, q.lower, q.upper, all);
            } else {
                Lanes normal{q.rows[0]->normal->applied, q.rows[1]->normal->applied, q.rows[2]->normal->applied,
                             q.rows[3]->normal->applied};
                // The limits are passed in rather than stored in the quad because they depend on
                // contact impulses that change with every iteration.
                Lanes limit = q.friction * normal;
                Mask active = normal > 0;
                squares = All(active) ? SolveQuad<false, false>(q, -limit, limit, all) : SolveQuad<false, true>(q, -limit, limit, active);
            }
            // Keeps a running maximum for each lane; the four are folded into the scalar residual
            // after the last level.
            quadResidual = Larger(quadResidual, squares);
        }
        for (int i = 0; i < level.singles; ++i, ++single) {
            Row& r = phase.rows[static_cast<std::size_t>(*single)];
            if (active(r)) residual = Larger(residual, SolveOne<kind>(r, iteration));
        }
    }
    for (int k = 0; k < 4; ++k) residual = Larger(residual, quadResidual[k]);
    return residual;
}

btScalar RowIterations::Iterate(int iteration, int contactIterations) {
    btScalar residual = Run<Kind::Joint>(joints_, iteration);
    // Joint rows have already run by now, each bounded by its own iteration count, so joints can
    // go on after contacts and friction have stopped.
    if (iteration >= contactIterations) return residual;
    // Contacts go before friction so that the friction limits use this iteration's contact
    // impulses.
    residual = Larger(residual, Run<Kind::Contact>(contacts_, iteration));
    return Larger(residual, Run<Kind::Friction>(frictions_, iteration));
}

void RowIterations::Scatter(const Pools& pools) const {
    // Looping over the pool's size leaves out the sink at the end of bodies_.
    for (int i = 0; i < pools.bodies.size(); ++i) {
        const Body& b = bodies_[static_cast<std::size_t>(i)];
        Store(pools.bodies[i].m_deltaLinearVelocity, b.linear);
        Store(pools.bodies[i].m_deltaAngularVelocity, b.angular);
    }
    auto scatterRows = [](const Phase& phase, btConstraintArray& pool) {
        // Rows were gathered in pool order and the schedule only refers to them by index, so row i
        // belongs to pool entry i.
        for (int i = 0; i < phase.count; ++i) pool[i].m_appliedImpulse = phase.rows[static_cast<std::size_t>(i)].applied;
    };
    scatterRows(joints_, pools.joints);
    scatterRows(contacts_, pools.contacts);
    scatterRows(frictions_, pools.frictions);
}

}  // namespace engine
