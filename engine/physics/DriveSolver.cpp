/*
 * Lets Bullet build the solver rows for all joints, then rewrites the angular rows of those whose
 * user type marks them as a DriveConstraint with a mass scale other than 1. This happens once per
 * solve, before the iterations, which then run on the changed rows.
 */
#include "engine/physics/DriveSolver.h"

#include "engine/physics/DriveConstraint.h"

namespace engine {

void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& infoGlobal) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, infoGlobal);
    int firstRow = 0;
    for (int i = 0; i < numConstraints; ++i) {
        // Rows of all joints lie packed in constraint order, so firstRow must advance for other
        // joint types too.
        int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
        if (constraints[i]->getUserConstraintType() == DriveConstraint::kUserType) {
            auto* drive = static_cast<DriveConstraint*>(constraints[i]);
            btScalar inverseA = 1 / drive->MassScaleA(), inverseB = 1 / drive->MassScaleB();
            if (inverseA != 1 || inverseB != 1) {
                // The joint's linear rows come first and are skipped.
                for (int r = firstRow + drive->LinearRowCount(); r < firstRow + rows; ++r) {
                    btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[r];
                    row.m_angularComponentA *= inverseA;
                    row.m_angularComponentB *= inverseB;
                    btScalar inverseMass = row.m_relpos1CrossNormal.dot(row.m_angularComponentA) +
                                           row.m_relpos2CrossNormal.dot(row.m_angularComponentB);
                    if (inverseMass <= SIMD_EPSILON || row.m_jacDiagABInv == 0) continue;
                    btScalar jacobianInverse = 1 / inverseMass;
                    // The right-hand side already contains the old effective mass, so it is
                    // rescaled by the ratio. With scale 2 on A and a static B, an inverse mass of
                    // 4 becomes 2, m_jacDiagABInv goes from 0.25 to 0.5 and m_rhs doubles.
                    row.m_rhs *= jacobianInverse / row.m_jacDiagABInv;
                    row.m_jacDiagABInv = jacobianInverse;
                }
            }
        }
        firstRow += rows;
    }
}

btScalar DriveSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                           int numManifolds, btTypedConstraint**, int, const btContactSolverInfo& infoGlobal,
                                           btIDebugDraw* debugDrawer) {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds, numManifolds, nullptr, 0,
                                                                     infoGlobal, debugDrawer);
}

}  // namespace engine
