/*
 * Extends two stages of Bullet's solver: joint rows are rescaled in place once Bullet has built
 * them, and the main iterations run in iterations_ instead of Bullet's own loop. convertJoints has
 * to come first, since the iterations work on the row pools as it left them. The pools and
 * iterations_ belong to the object, so one solver can do one solve at a time.
 */
#include "engine/physics/detail/DriveSolver.h"

#include <algorithm>

#include "engine/physics/detail/DriveConstraint.h"

namespace engine {

void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
    int firstRow = 0;
    for (int i = 0; i < numConstraints; ++i) {
        // Rows lie in the pool in constraint order, so firstRow has to advance past every
        // constraint, scaled or not.
        int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (constraints[i]->getUserConstraintType() == DriveConstraint::kUserType) {
            auto* drive = static_cast<DriveConstraint*>(constraints[i]);
            btScalar inverseA = 1 / drive->MassScaleA(), inverseB = 1 / drive->MassScaleB();
            if (inverseA != 1 || inverseB != 1) {
                for (int r = firstRow + drive->LinearRowCount(); r < firstRow + rows; ++r) {
                    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[r];
                    // These are the spin each body gains per unit of impulse; dividing them by the
                    // scale makes the body answer as if heavier.
                    row.m_angularComponentA *= inverseA;
                    row.m_angularComponentB *= inverseB;
                    btScalar inverseMass = row.m_relpos1CrossNormal.dot(row.m_angularComponentA) +
                                           row.m_relpos2CrossNormal.dot(row.m_angularComponentB);
                    if (inverseMass <= SIMD_EPSILON || row.m_jacDiagABInv == 0) continue;
                    btScalar jacobianInverse = 1 / inverseMass;
                    // The right-hand side already contains the old effective mass, so it is
                    // multiplied by new over old: with both scales 2, an inverse mass of 4 drops
                    // to 2, m_jacDiagABInv goes from 0.25 to 0.5 and m_rhs doubles.
                    row.m_rhs *= jacobianInverse / row.m_jacDiagABInv;
                    row.m_jacDiagABInv = jacobianInverse;
                }
            }
        }
        firstRow += rows;
    }
}

btScalar DriveSolver::solveGroupCacheFriendlyIterations(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                        const btContactSolverInfo& infoGlobal, btIDebugDraw* debugDrawer) {
    // Random or interleaved orders and rolling friction are left to Bullet.
    if (infoGlobal.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS) ||
        m_tmpSolverContactRollingFrictionConstraintPool.size() > 0)
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyIterations(bodies, numBodies, manifolds, numManifolds, constraints,
                                                                                      numConstraints, infoGlobal, debugDrawer);
    // Bullet's version of this method starts with this pass, so the replacement has to call it
    // too.
    solveGroupCacheFriendlySplitImpulseIterations(bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, infoGlobal,
                                                  debugDrawer);
    RowIterations::Pools pools{m_tmpSolverBodyPool,           m_tmpSolverNonContactConstraintPool, m_tmpSolverContactConstraintPool,
                               m_tmpSolverContactFrictionConstraintPool, m_orderNonContactConstraintPool, m_orderTmpConstraintPool,
                               m_orderFrictionConstraintPool};
    iterations_.Gather(pools);
    int maxIterations = std::max(m_maxOverrideNumSolverIterations, infoGlobal.m_numIterations);
    for (int iteration = 0; iteration < maxIterations; ++iteration) {
        m_leastSquaresResidual = iterations_.Iterate(iteration, infoGlobal.m_numIterations);
        if (m_leastSquaresResidual <= infoGlobal.m_leastSquaresResidualThreshold) break;
    }
    // The early stop breaks instead of returning, so that this runs on that path too.
    iterations_.Scatter(pools);
    return 0;
}

}  // namespace engine
