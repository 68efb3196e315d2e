#pragma once

#include "platform/core/Mathf.h"

#include <iosfwd>

namespace rs {

// A declaration is enough here, as the converting constructor takes a reference and its body comes
// later.
struct Vector3;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    // Drops z; explicit so a 3D position never silently flattens. Defined in Vector3.h.
    explicit constexpr Vector2(const Vector3& v);

    static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 one() { return {1.0f, 1.0f}; }
    static constexpr Vector2 up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 right() { return {1.0f, 0.0f}; }

    constexpr float& operator[](int i) {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        // Any index other than 0 or 1, negatives included, ends up here.
        default:
            return detail::BadComponentIndex("Vector2", i);
        }
    }
    constexpr float operator[](int i) const {
        switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        default:
            return detail::BadComponentIndex("Vector2", i);
        }
    }

    // Needs no square root, so it suits length comparisons and constant expressions.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Tiny vectors have no reliable direction, so they normalise to zero instead of to noise.
    Vector2 normalized() const {
        const float mag = magnitude();
        return mag > 1e-5f ? Vector2(x / mag, y / mag) : zero();
    }
    void Normalize() { *this = normalized(); }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(const Vector2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(const Vector2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // s is a copy, so v /= v.x is well defined: (4, 8) becomes (1, 2), with both parts divided by
    // the original x.
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    // The left operand is taken by value and serves as the result, so the caller's vector is
    // unchanged.
    friend constexpr Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
    friend constexpr Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return a *= s; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return a *= s; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return a /= s; }
    // Exact comparison; use ApproxEqual for computed values. A NaN component makes a vector
    // unequal even to itself.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        return a.x == b.x && a.y == b.y;
    }
    friend constexpr bool operator!=(const Vector2& a, const Vector2& b) { return !(a == b); }

    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    // t outside [0, 1] extrapolates: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistance) {
        const Vector2 delta = target - current;
        const float sqr = delta.sqrMagnitude();
        // Returns the exact target when it is within reach, so repeated steps arrive without
        // overshooting. The zero test also prevents a division by zero below.
        if (sqr == 0.0f || (maxDistance >= 0.0f && sqr <= maxDistance * maxDistance)) return target;
        // From (0, 0) to (3, 4) with maxDistance 2, the factor is 2 / 5 and the result (1.2, 1.6).
        // A negative maxDistance moves away from the target.
        return current + delta * (maxDistance / std::sqrt(sqr));
    }
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
        // Without this, a limit of -2 would square to 4 and act like 2; instead it gives a zero
        // vector.
        maxLength = Mathf::Max(maxLength, 0.0f);
        const float sqr = v.sqrMagnitude();
        if (sqr <= maxLength * maxLength) return v;
        // (6, 8) limited to 5 is scaled by 5 / 10 to (3, 4). A zero vector has already returned
        // above.
        return v * (maxLength / std::sqrt(sqr));
    }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) {
        return {a.x * b.x, a.y * b.y};
    }
    // Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Counter-clockwise quarter turn (X right, Y up).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, [0, 180]; atan2 keeps small angles accurate where acos does not.
    static float Angle(const Vector2& from, const Vector2& to) {
        // Cross and dot both grow with the two lengths, so the inputs need not be normalised. A
        // zero vector gives 0 degrees.
        const float cross = from.x * to.y - from.y * to.x;
        return std::atan2(Mathf::Abs(cross), Dot(from, to)) * Mathf::Rad2Deg;
    }
    // Positive when turning from `from` to `to` is counter-clockwise.
    static float SignedAngle(const Vector2& from, const Vector2& to) {
        // The sign is kept here: from (1, 0) to (0, -1) the cross is -1 and the dot 0, giving -90.
        const float cross = from.x * to.y - from.y * to.x;
        return std::atan2(cross, Dot(from, to)) * Mathf::Rad2Deg;
    }
};

// An absolute tolerance per component, not a distance; pass a larger eps for large coordinates,
// where float steps exceed 1e-5.
constexpr bool ApproxEqual(const Vector2& a, const Vector2& b, float eps = 1e-5f) {
    return Mathf::Abs(a.x - b.x) <= eps && Mathf::Abs(a.y - b.y) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Vector2& v);

} // namespace rs

// The Vector2(Vector3) constructor lives there; pulling it in keeps that constructor usable from
// any file that includes only this header.
#include "platform/core/Vector3.h"
