/*
 * Holds a colour as four floats and does its arithmetic in plain constexpr code. The compound
 * operators change a colour in place and the binary ones reuse them on a copy, so a change to one
 * carries over to the other. None of the arithmetic clamps, which lets sums and products leave
 * 0..1 on purpose. Alpha is treated like the other three channels throughout, including in scaling
 * and interpolation.
 */
#pragma once

#include "platform/core/Mathf.h"

#include <iosfwd>

namespace rs {

// Linear RGBA, nominally 0..1 per channel; values above 1 are allowed (HDR) and only clamped
// when packed into a Color32.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
    static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
    // Green is 0.92 and blue slightly above 0, so this does not compare equal to {1, 1, 0}.
    static constexpr Color yellow() { return {1.0f, 0.92f, 0.016f, 1.0f}; }
    static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Alpha is added too: white() + white() has an alpha of 2, not 1.
    constexpr Color& operator+=(const Color& o) {
        r += o.r;
        g += o.g;
        b += o.b;
        a += o.a;
        return *this;
    }
    constexpr Color& operator-=(const Color& o) {
        r -= o.r;
        g -= o.g;
        b -= o.b;
        a -= o.a;
        return *this;
    }
    constexpr Color& operator*=(const Color& o) {
        r *= o.r;
        g *= o.g;
        b *= o.b;
        a *= o.a;
        return *this;
    }
    // Scales alpha as well, so white() * 0.5f is a half-transparent grey; restore a afterwards if
    // only the brightness should change.
    constexpr Color& operator*=(float s) {
        r *= s;
        g *= s;
        b *= s;
        a *= s;
        return *this;
    }
    // s must not be 0; nothing here checks it.
    constexpr Color& operator/=(float s) {
        r /= s;
        g /= s;
        b /= s;
        a /= s;
        return *this;
    }

    // The left operand is taken by value and serves as the working copy, so the caller's colour
    // stays unchanged.
    friend constexpr Color operator+(Color x, const Color& y) { return x += y; }
    friend constexpr Color operator-(Color x, const Color& y) { return x -= y; }
    // Component-wise: tinting.
    friend constexpr Color operator*(Color x, const Color& y) { return x *= y; }
    friend constexpr Color operator*(Color x, float s) { return x *= s; }
    friend constexpr Color operator*(float s, Color x) { return x *= s; }
    friend constexpr Color operator/(Color x, float s) { return x /= s; }
    // Exact comparison, and a NaN channel makes a colour unequal even to itself. Use ApproxEqual
    // for computed colours.
    friend constexpr bool operator==(const Color& x, const Color& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color& x, const Color& y) { return !(x == y); }

    // A t outside 0..1 extrapolates: from black() to white(), t = 1.5 gives 1.5 in r, g and b.
    static constexpr Color LerpUnclamped(const Color& x, const Color& y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    // Hue, saturation and value all 0..1 (hue wraps). Alpha is not part of HSV.
    static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
    // Hue wraps into 0..1, saturation is clamped to 0..1, value only below 0 (above 1 is HDR).
    // Alpha is 1.
    static Color HSVToRGB(float h, float s, float v);
};

// The tolerance applies to each channel separately and includes eps itself. A NaN in either colour
// gives false.
constexpr bool ApproxEqual(const Color& x, const Color& y, float eps = 1e-5f) {
    return Mathf::Abs(x.r - y.r) <= eps && Mathf::Abs(x.g - y.g) <= eps &&
           Mathf::Abs(x.b - y.b) <= eps && Mathf::Abs(x.a - y.a) <= eps;
}

std::ostream& operator<<(std::ostream& out, const Color& c);

} // namespace rs
