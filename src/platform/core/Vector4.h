/*
 * A four-float value type that can carry a 3D point or direction with its w, or four unrelated
 * numbers. The arithmetic, length and interpolation helpers treat w like the other components, so
 * a point's w = 1 counts in lengths and dot products. Convert with xyz() first when only the 3D
 * part matters.
 */
#pragma once

#include "platform/core/Mathf.h"
#include "platform/core/Vector3.h"

#include <iosfwd>

namespace rs {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    // All four components start at 0, w included, so a default value is not a point at the origin.
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // w = 1 for a point, 0 (the default) for a direction.
    explicit constexpr Vector4(const Vector3& v, float w_ = 0.0f) : x(v.x), y(v.y), z(v.z), w(w_) {}

    static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

    // Drops w without dividing by it; a projected point needs that division done separately.
    constexpr Vector3 xyz() const { return {x, y, z}; }

    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        // Any index outside 0 to 3 ends up here.
        default:
            return detail::BadComponentIndex("Vector4", i);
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
        case 3:
            return w;
        default:
            return detail::BadComponentIndex("Vector4", i);
        }
    }

    // Includes w: the point (3, 4, 0, 1) gives 26, not 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Divides w as well, so normalising a point changes its w. Lengths up to 1e-5 return zero
    // rather than a direction made of rounding noise.
    Vector4 normalized() const {
        const float mag = magnitude();
        return mag > 1e-5f ? Vector4(x / mag, y / mag, z / mag, w / mag) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4& operator+=(const Vector4& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        w += o.w;
        return *this;
    }
    constexpr Vector4& operator-=(const Vector4& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        w -= o.w;
        return *this;
    }
    constexpr Vector4& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        w *= s;
        return *this;
    }
    // s is a copy, so v /= v.w divides all four parts by the original w: (2, 4, 6, 2) becomes (1,
    // 2, 3, 1).
    constexpr Vector4& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        w /= s;
        return *this;
    }

    // The left operand is a copy that the compound operator changes and returns.
    friend constexpr Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
    friend constexpr Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
    friend constexpr Vector4 operator*(Vector4 a, float s) { return a *= s; }
    friend constexpr Vector4 operator*(float s, Vector4 a) { return a *= s; }
    friend constexpr Vector4 operator/(Vector4 a, float s) { return a /= s; }
    // Exact on all four components; ApproxEqual is the tolerant form.
    friend constexpr bool operator==(const Vector4& a, const Vector4& b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(const Vector4& a, const Vector4& b) { return !(a == b); }

    // With w = 1 in one operand, the other's w is added as a constant: (0, 1, 0, -5) with (2, 7,
    // 3, 1) gives 7 - 5 = 2.
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
    // w is interpolated too; blending two points keeps w = 1, while a point and a direction give a
    // value in between.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                a.w + (b.w - a.w) * t};
    }
    // Clamping t keeps the result between a and b.
    static constexpr Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistance) {
        const Vector4 delta = target - current;
        const float sqr = delta.sqrMagnitude();
        // Ends exactly on the target once it is in range; w counts in that distance. Coinciding
        // inputs also leave here, before the division.
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        return current + delta * (maxDistance / std::sqrt(sqr));
    }
    static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
        // Stops a negative limit from turning positive when squared; the result is then a zero
        // vector.
        maxLength = Mathf::Max(maxLength, 0.0f);
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        // Scales w along with the rest, so limiting a point changes its w.
        return v * (maxLength / std::sqrt(sqr));
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // Takes the smaller value per component, so the result can mix both inputs.
    static constexpr Vector4 Min(const Vector4& a, const Vector4& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z),
                Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(const Vector4& a, const Vector4& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z),
                Mathf::Max(a.w, b.w)};
    }
    // Unsigned angle in degrees; zero vectors give 0. Doubles keep the length product in range.
    static float Angle(const Vector4& from, const Vector4& to) {
        // Two vectors of length 1e15 have squared lengths of 1e30, whose product, 1e60, would
        // overflow a float but fits a double.
        const double denom = std::sqrt(double(from.sqrMagnitude()) * double(to.sqrMagnitude()));
        if (denom < 1e-30) return 0.0f;
        const double c = double(Dot(from, to)) / denom;
        // Rounding can push the cosine just past 1 or -1, where acos returns NaN; the clamp gives
        // 0 or 180 degrees instead.
        return float(std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c))) * Mathf::Rad2Deg;
    }
};

// The same absolute eps applies to w, whatever its scale compared with x, y and z.
constexpr bool ApproxEqual(const Vector4& a, const Vector4& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps &&
           Mathf::Abs(a.z - b.z) <= eps && Mathf::Abs(a.w - b.w) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Vector4& v);

} // namespace rs
