#pragma once

#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>

namespace rs {

// Scalar helpers used all over per-frame code. Angles are degrees unless the name says radians
// (the trig wrappers take radians, like the C library they forward to).
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // Smallest positive float; "is this exactly non-zero" checks, not a tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static constexpr float Abs(float f) { return f < 0.0f ? -f : f; }
    // Sign(0) is +1 so callers can multiply by it without losing a magnitude.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    // The integer overloads are templates so Clamp(someFloat, 0, 1) still picks the float version
    // instead of being ambiguous between the two.
    template <class T>
    requires std::is_integral_v<T>
    static constexpr T Abs(T v) { return v < 0 ? -v : v; }
    template <class T>
    requires std::is_integral_v<T>
    static constexpr T Min(T a, T b) { return a < b ? a : b; }
    template <class T>
    requires std::is_integral_v<T>
    static constexpr T Max(T a, T b) { return a > b ? a : b; }
    template <class T>
    requires std::is_integral_v<T>
    static constexpr T Clamp(T value, T min, T max) {
        return value < min ? min : (value > max ? max : value);
    }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // a == b has no meaningful answer; 0 keeps NaN out of whatever is driven by the result.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    static constexpr float MoveTowards(float current, float target, float maxDelta) {
        if (Abs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // Wraps t into [0, length]. A non-positive length has no range to wrap into, so it gives 0.
    static float Repeat(float t, float length) {
        if (!(length > 0.0f)) return 0.0f;
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - Abs(t - length);
    }
    // Shortest signed difference between two angles, in (-180, 180].
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        if (delta > 180.0f) delta -= 360.0f;
        return delta;
    }
    static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
    static float MoveTowardsAngle(float current, float target, float maxDelta) {
        float delta = DeltaAngle(current, target);
        if (-maxDelta < delta && delta < maxDelta) return target;
        return MoveTowards(current, current + delta, maxDelta);
    }

    // Relative tolerance for large values, a few ulps of the smallest normal near zero.
    static constexpr float Approximately(float a, float b) {
        return Abs(b - a) <
               Max(1e-6f * Max(Abs(a), Abs(b)), std::numeric_limits<float>::min() * 8.0f);
    }

    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = t * t * (3.0f - 2.0f * t);
        return from + (to - from) * t;
    }

    // Critically damped spring towards target; velocity is carried between calls by the caller.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);

    // Round half to even, independent of the FPU rounding mode.
    static float Round(float f) {
        float r = std::floor(f);
        float frac = f - r; // exact for floats
        if (frac > 0.5f) return r + 1.0f;
        if (frac < 0.5f) return r;
        return std::fmod(r, 2.0f) == 0.0f ? r : r + 1.0f;
    }
    // Float-to-int conversions saturate (NaN gives 0): an out-of-range cast would be undefined.
    static int RoundToInt(float f) { return SaturatingInt(Round(f)); }
    static int FloorToInt(float f) { return SaturatingInt(std::floor(f)); }
    static int CeilToInt(float f) { return SaturatingInt(std::ceil(f)); }
    // Clocks and counters stop at the int limits instead of wrapping (which is undefined).
    static int SaturatingAdd(int a, int b) {
        const long long sum = static_cast<long long>(a) + b;
        return sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
    }

private:
    static int SaturatingInt(float whole) {
        if (whole != whole) return 0;
        if (whole >= 2147483648.0f) return INT_MAX;
        if (whole < -2147483648.0f) return INT_MIN;
        return static_cast<int>(whole);
    }
};

namespace detail {
// Cold path for a component index out of range: logs it and hands back a zeroed scratch value,
// so a bad index neither reads nor writes outside the object.
float& BadComponentIndex(const char* type, int index);
} // namespace detail

} // namespace rs
