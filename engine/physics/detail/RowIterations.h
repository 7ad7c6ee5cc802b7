#pragma once
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential-impulse iterations (joint rows, then contact rows, then friction rows, each
// in the solver's order) run over a compact copy of its rows and solver bodies. Every row update
// does Bullet's own floating-point operations in Bullet's order, so that the impulses and
// velocities come out bit for bit as Bullet's loop makes them; what is constant over a step (a
// row's linear impulse direction scaled by the body's inverse mass, the inverse of its effective
// mass for the residual) is worked out once when the rows are gathered.
//
// Only the order of the rows on each body matters: rows that share no moving body give the same
// results in either order. The rows of a phase are therefore taken level by level (a row's level is
// one more than that of the last row before it on either of its bodies), and four rows of a level
// are solved together, one in each lane.
class RowIterations {
public:
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int __attribute__((vector_size(16)));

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
    // Applied impulses and velocity changes back into Bullet's pools.
    void Scatter(const Pools& pools) const;

private:
    enum class Kind { Joint, Contact, Friction };
    struct Body {
        Lanes linear, angular;  // velocity changes so far
        Lanes linearFactor, angularFactor;
        bool moves;  // false for the shared fixed body, which no impulse changes
    };
    using SolverBodies = btAlignedObjectArray<btSolverBody>;
    struct Row {
        Lanes normalA, armA, normalB, armB;          // the row's Jacobian
        Lanes linearA, angularA, linearB, angularB;  // velocity change per unit impulse
        double residualScale;                        // 1 / jacobianInverse, in double as Bullet reports it
        btScalar rhs, cfm, jacobianInverse, lower, upper, applied, friction;
        int bodyA, bodyB, iterations;
        int source;               // its place in the solver's pool
        const btScalar* normal;  // a friction row's contact impulse
    };
    // Four rows of one level: their Jacobians component by component, with one row in each lane,
    // and their velocity changes per unit impulse row by row.
    struct Quad {
        Lanes normalA[3], armA[3], normalB[3], armB[3];
        Lanes linearA[4], angularA[4], linearB[4], angularB[4];
        Lanes rhs, cfm, jacobianInverse, lower, upper, friction;
        alignas(16) btScalar applied[4];
        double residualScale[4];
        const btScalar* normal[4];
        const Body* readA[4];
        const Body* readB[4];
        Body* writeA[4];  // the bodies themselves, or the sink for one that no impulse changes
        Body* writeB[4];
        Mask iterations;
        int fewestIterations;
        int source[4];
    };
    static const std::pair<Lanes Quad::*, btScalar Row::*> kLaneValues[6];
    struct Level {
        int quads, singles;
    };
    // One pool's rows, level by level: the quads of a level, then the rows left over from them.
    // Quads and rows keep their storage from step to step.
    struct Phase {
        std::vector<int> schedule;
        std::vector<Quad> quads;
        std::size_t quadCount = 0;
        std::vector<Row> singles;
        std::size_t singleCount = 0;
        std::vector<Level> levels;
    };

    Row MakeRow(const SolverBodies& bodies, const btConstraintArray& pool, int source, bool friction) const;
    void Schedule(const SolverBodies& bodies, const btConstraintArray& pool, const btAlignedObjectArray<int>& order, Phase& phase,
                  bool friction);
    void MakeQuad(const SolverBodies& bodies, const btConstraintArray& pool, const int* sources, Phase& phase, bool friction);
    template <Kind kind>
    btScalar Run(Phase& phase, int iteration);
    template <bool kLowerLimitOnly>
    btScalar Solve(Row& row);
    template <bool kLowerLimitOnly, bool kSomeIdle>
    Lanes SolveQuad(Quad& quad, Lanes lower, Lanes upper, Mask active);

    std::vector<Body> bodies_;  // the solver's, then the sink
    bool unitFactors_ = true;   // quads leave out the factors, which are all 1
    Phase joints_, contacts_, frictions_;
    std::vector<const btScalar*> contactImpulses_;  // where each contact row's impulse is kept
    std::vector<int> lastLevel_, levelOf_, levelStart_;
};

}  // namespace engine
