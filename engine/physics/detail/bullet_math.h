#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same
// quaternion algebra, so rotations pass straight through; Bullet never needs to
// know that the engine is left-handed.

#include <btBulletDynamicsCommon.h>

#include "engine/math/math.h"

namespace engine::detail {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Vec3 position, Quat rotation) { return btTransform(to_bt(rotation), to_bt(position)); }
inline Vec3 to_vec3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat to_quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine::detail
