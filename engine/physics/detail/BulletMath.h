#pragma once
// Conversions between the engine's math types and Bullet's; both use the same component order and
// the same rotation formulas, so values copy across unchanged.
#include <btBulletDynamicsCommon.h>

#include "engine/math/Quat.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace engine
