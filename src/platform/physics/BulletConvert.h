#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace rs {

// Our vectors and quaternions use the very same component formulas as Bullet's (rotation of a
// vector, products, cross products), so a pose means the same numbers on both sides and passes
// through unchanged; handedness only decides how a human pictures the axes. Mirroring Z here
// would be just as valid, but it buys nothing and costs a sign flip on every torque and spin.
inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(const Vector3& p, const Quaternion& r) { return btTransform(ToBt(r), ToBt(p)); }

} // namespace rs
