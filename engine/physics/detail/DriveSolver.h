#pragma once
#include <btBulletDynamicsCommon.h>

#include "engine/physics/detail/RowIterations.h"

namespace engine {

// Bullet's sequential-impulse solver, plus the mass scales of DriveConstraint: the angular rows of
// such a joint see each body's inverse inertia divided by its scale, both in the row's effective
// mass and in the impulse it applies. Linear rows keep the true masses. The iterations run on
// RowIterations, which gives Bullet's results faster.
class DriveSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal) override;
    btScalar solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                               int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                               const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer) override;

private:
    RowIterations iterations_;
};

}  // namespace engine
