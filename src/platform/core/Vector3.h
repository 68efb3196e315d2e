/*
 * A three-float value type for positions, directions and scales, with the products, projections
 * and angles that 3D code needs. Cross and Dot are the base of the angle functions, and Project is
 * the base of ProjectOnPlane. It also supplies the body of Vector2's converting constructor, which
 * needs the complete Vector3.
 */
#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"

#include <iosfwd>

namespace rs {

// Left-handed: X right, Y up, Z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value is lifted into 3D only on request, at z = 0 unless told otherwise.
    explicit constexpr Vector3(const Vector2& v, float z_ = 0.0f) : x(v.x), y(v.y), z(z_) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        // Any index outside 0 to 2 ends up here.
        default:
            return detail::BadComponentIndex("Vector3", i);
        }
    }
    constexpr float operator[](int i) const {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            return detail::BadComponentIndex("Vector3", i);
        }
    }

    // Compare this with a squared distance to avoid the square root in magnitude().
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Tiny vectors have no reliable direction, so they normalise to zero instead of to noise.
    Vector3 normalized() const {
        const float mag = magnitude();
        return mag > 1e-5f ? Vector3(x / mag, y / mag, z / mag) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    // s is a copy, so dividing a vector by one of its own components uses the original value
    // throughout.
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // The by-value left operand becomes the result, leaving the caller's vector untouched.
    friend constexpr Vector3 operator+(Vector3 a, const Vector3& b) { return a += b; }
    friend constexpr Vector3 operator-(Vector3 a, const Vector3& b) { return a -= b; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return a *= s; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return a *= s; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return a /= s; }
    // Exact, component by component; rounding can make equal-looking results differ, which
    // ApproxEqual allows for.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Plain formula; in our left-handed frame Cross(up, forward) = right.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Up (0, 1, 0) and forward (0, 0, 1) give x = 1 * 1 - 0 * 0 = 1, which is right. Swapping
        // the inputs flips the sign, and parallel inputs give zero.
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    // Not clamped: t below 0 or above 1 continues along the line past a or b.
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
        const Vector3 delta = target - current;
        const float sqr = delta.sqrMagnitude();
        // Snaps to the target when the step would reach or pass it. Equal points return here even
        // for a negative step, so the division below never sees a zero distance.
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        // A negative maxDistance steps directly away from the target.
        return current + delta * (maxDistance / std::sqrt(sqr));
    }
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
        // A negative limit counts as 0; squaring it as it stands would turn it into a positive
        // one.
        maxLength = Mathf::Max(maxLength, 0.0f);
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        // Reached only when v is longer than the limit, so the root is above zero and the
        // direction is kept.
        return v * (maxLength / std::sqrt(sqr));
    }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // A near-zero normal has no direction to project on; zero rather than a division blow-up.
    static constexpr Vector3 Project(const Vector3& v, const Vector3& onNormal) {
        // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on
        // (0, 2, 0) gives 8 / 4 = 2 times the normal, (0, 4, 0).
        const float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-30f) return zero();
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    // Removes the part along the normal: (3, 4, 0) with normal (0, 2, 0) leaves (3, 0, 0). A
    // near-zero normal leaves v unchanged.
    static constexpr Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
        return v - Project(v, planeNormal);
    }
    // The normal must have unit length, or the correction grows with its square. (1, -1, 0) off
    // (0, 1, 0) has dot -1, so twice the normal is added, giving (1, 1, 0).
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    // Unsigned angle in degrees, [0, 180]; atan2 keeps small angles accurate where acos does not.
    static float Angle(const Vector3& from, const Vector3& to) {
        // Both arguments scale with the two lengths, so unnormalised inputs work, and a zero
        // vector gives 0.
        return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Positive when a positive AngleAxis turn about axis carries from towards to
    // (forward -> right around up is +90).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
        // Points along the turn axis: Cross(forward, right) is up, so a positive dot with axis
        // means a positive angle.
        const Vector3 c = Cross(from, to);
        const float angle = std::atan2(c.magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
        // The axis picks only the sign. The size is the full angle between the vectors, not the
        // angle seen along the axis, and the axis length does not matter.
        return angle * Mathf::Sign(Dot(axis, c));
    }
};

// Placed after Vector3 because it reads its members.
constexpr Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

// Each axis may differ by up to eps, so the points can be slightly more than eps apart.
constexpr bool ApproxEqual(const Vector3& a, const Vector3& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps &&
           Mathf::Abs(a.z - b.z) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v);

} // namespace rs
