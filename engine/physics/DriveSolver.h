#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential-impulse solver, plus the mass scales of DriveConstraint: the angular rows of
// such a joint see each body's inverse inertia divided by its scale, both in the row's effective
// mass and in the impulse it applies. Linear rows keep the true masses.
class DriveSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal) override;
    // Without the constraints: each iteration would also look up both bodies of every joint for
    // Bullet's obsolete per-joint solve, which ours leave empty.
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer) override;
};

}  // namespace engine
