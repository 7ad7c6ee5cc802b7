#pragma once
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential-impulse iterations (joint rows, then contact rows, then friction rows, each
// in the solver's order) run over a compact copy of its rows and solver bodies. Every row update
// does Bullet's own floating-point operations in Bullet's order, four lanes at a time, so that the
// impulses and velocities come out bit for bit as Bullet's loop makes them; what is constant over
// a step (a row's linear impulse direction scaled by the body's inverse mass, the inverse of its
// effective mass for the residual) is worked out once when the rows are gathered.
class RowIterations {
public:
    using Lanes = float __attribute__((vector_size(16)));

    // The solver's pools for one island, as Bullet laid them out for the iterations.
    struct Pools {
        btAlignedObjectArray<btSolverBody>& bodies;
        btConstraintArray& joints;
        btConstraintArray& contacts;
        btConstraintArray& frictions;
        const btAlignedObjectArray<int>& jointOrder;
        const btAlignedObjectArray<int>& contactOrder;
        const btAlignedObjectArray<int>& frictionOrder;
    };

    void Gather(const Pools& pools);
    // One iteration; contact and friction rows only while `iteration` is below `contactIterations`.
    // Returns the largest squared residual, as Bullet's iteration does.
    btScalar Iterate(int iteration, int contactIterations);
    // Applied impulses, friction limits and velocity changes back into Bullet's pools.
    void Scatter(const Pools& pools) const;

private:
    struct Body {
        Lanes linear, angular;  // velocity changes so far
        Lanes linearFactor, angularFactor;
        bool moves;  // false for the shared fixed body, which no impulse changes
    };
    struct Row {
        Lanes normalA, armA, normalB, armB;  // the row's Jacobian
        Lanes linearA, angularA, linearB, angularB;  // velocity change per unit impulse
        double residualScale;  // 1 / jacobianInverse, in double as Bullet reports it
        btScalar rhs, cfm, jacobianInverse, lower, upper, applied, friction;
        int bodyA, bodyB, frictionIndex, iterations;
    };
    template <bool kLowerLimitOnly>
    btScalar Solve(Row& row);
    void ScheduleByLevel(const std::vector<Row>& rows, const btAlignedObjectArray<int>& order, std::vector<int>& schedule);
    void GatherRows(const btAlignedObjectArray<btSolverBody>& bodies, const btConstraintArray& pool, std::vector<Row>& rows);

    std::vector<Body> bodies_;
    std::vector<Row> joints_, contacts_, frictions_;
    std::vector<int> jointOrder_, contactOrder_, frictionOrder_;  // rows by level, see ScheduleByLevel
    std::vector<int> lastLevel_, levels_, levelStart_;
};

}  // namespace engine
