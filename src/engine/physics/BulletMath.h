#pragma once
// Conversions between the engine's value types and Bullet's. Both rotate vectors the same way
// (v' = q v q*), so quaternions map component by component.

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"

namespace engine::physics_detail {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

}  // namespace engine::physics_detail
