#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"

#include <iosfwd>

namespace rs {

// Unit quaternion rotation (Hamilton product). q * v rotates v; a * b applies b first, then a.
// Left-handed frame, X right, Y up, Z forward: a positive turn about X pitches forward down,
// about Y yaws forward to the right, about Z rolls right up.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f; // default is identity: a zero quaternion would squash every vector to zero

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    friend constexpr Quaternion operator*(const Quaternion& a, const Quaternion& b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(const Quaternion& q, const Vector3& v) {
        // v + w*t + u x t with t = 2 (u x v): the expanded q v q* for a unit q.
        const Vector3 u(q.x, q.y, q.z);
        const Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(const Quaternion& o) { return *this = *this * o; }

    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Same rotation within float noise. q and -q are the same rotation, so the sign of the dot
    // product is ignored.
    friend constexpr bool operator==(const Quaternion& a, const Quaternion& b) {
        return Mathf::Abs(Dot(a, b)) > 1.0f - 1e-6f;
    }
    friend constexpr bool operator!=(const Quaternion& a, const Quaternion& b) { return !(a == b); }

    // Degrees; applies z first, then x, then y (q = qy * qx * qz).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        const float hx = xDeg * Mathf::Deg2Rad * 0.5f;
        const float hy = yDeg * Mathf::Deg2Rad * 0.5f;
        const float hz = zDeg * Mathf::Deg2Rad * 0.5f;
        const float sx = std::sin(hx), cx = std::cos(hx);
        const float sy = std::sin(hy), cy = std::cos(hy);
        const float sz = std::sin(hz), cz = std::cos(hz);
        return {cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz,
                cy * cx * sz - sy * sx * cz, cy * cx * cz + sy * sx * sz};
    }
    static Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }

    // A zero axis has no rotation to describe; identity.
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis) {
        const float mag = axis.magnitude();
        if (mag < 1e-12f) return identity();
        const float half = angleDeg * Mathf::Deg2Rad * 0.5f;
        const float s = std::sin(half) / mag;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    Quaternion normalized() const {
        const float mag = std::sqrt(sqrMagnitude());
        if (!(mag > 1e-12f)) return identity();
        return {x / mag, y / mag, z / mag, w / mag};
    }
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

    // Works for non-unit input too; a zero quaternion has no inverse and gives identity.
    static constexpr Quaternion Inverse(const Quaternion& q) {
        const float sqr = q.sqrMagnitude();
        if (!(sqr > 1e-24f)) return identity();
        const float inv = 1.0f / sqr;
        return {-q.x * inv, -q.y * inv, -q.z * inv, q.w * inv};
    }

    // Degrees in [0, 180]. atan2 of the relative rotation stays accurate for tiny angles.
    static float Angle(const Quaternion& a, const Quaternion& b) {
        const Quaternion r = Quaternion(-a.x, -a.y, -a.z, a.w) * b;
        const float s = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
        return 2.0f * std::atan2(s, Mathf::Abs(r.w)) * Mathf::Rad2Deg;
    }

    static Quaternion SlerpUnclamped(const Quaternion& a, Quaternion b, float t) {
        float d = Dot(a, b);
        if (d < 0.0f) { // take the short way round
            b = {-b.x, -b.y, -b.z, -b.w};
            d = -d;
        }
        float wa, wb;
        if (d > 0.9995f) { // nearly parallel: sin(theta) ~ 0, lerp is exact enough
            wa = 1.0f - t;
            wb = t;
        } else {
            const float theta = std::acos(d);
            const float sinTheta = std::sin(theta);
            wa = std::sin((1.0f - t) * theta) / sinTheta;
            wb = std::sin(t * theta) / sinTheta;
        }
        return Quaternion(a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                          a.w * wa + b.w * wb)
            .normalized();
    }
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Normalised lerp: cheaper than slerp, uneven speed, same endpoints.
    static Quaternion Lerp(const Quaternion& a, Quaternion b, float t) {
        t = Mathf::Clamp01(t);
        if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
        return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t)
            .normalized();
    }
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                    float maxDegreesDelta) {
        const float angle = Angle(from, to);
        if (angle == 0.0f) return to;
        return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
    }

    // Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
    // Zero forward gives identity; forward parallel to up falls back to the shortest turn from +Z.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
    // Shortest rotation taking the direction of `from` onto the direction of `to`.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Euler angles (degrees, each in [0, 360)) that Euler() turns back into this rotation.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360); axis is unit length, +X for the identity.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;
};

constexpr bool ApproxEqual(const Quaternion& a, const Quaternion& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps &&
           Mathf::Abs(a.z - b.z) <= eps && Mathf::Abs(a.w - b.w) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q);

} // namespace rs
