/*
 * Stores a colour in four bytes and converts to and from the float Color. Packing goes through
 * ToByte, which clamps and rounds, while unpacking is a plain division by 255. Interpolation stays
 * in bytes at both ends and uses floats only in between.
 */
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Mathf.h"

#include <cstdint>
#include <iosfwd>

namespace rs {

// 8 bits per channel, the packed form for vertex colours and textures.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_ = 255)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Lossy, hence explicit: clamps each channel to 0..1 (NaN counts as 0) and rounds.
    explicit constexpr Color32(const Color& c)
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    // A byte that goes through Color and back comes out the same, because ToByte rounds to the
    // nearest step.
    constexpr Color ToColor() const {
        return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
    }
    constexpr operator Color() const { return ToColor(); }

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }
    friend constexpr bool operator!=(const Color32& x, const Color32& y) { return !(x == y); }

    static constexpr Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t),
                LerpByte(x.a, y.a, t)};
    }

private:
    static constexpr std::uint8_t ToByte(float f) {
        if (!(f > 0.0f)) return 0; // also catches NaN, whose cast would be undefined
        if (f >= 1.0f) return 255;
        // Adding 0.5 turns the truncating cast into rounding: 0.5 gives 127.5 + 0.5 = 128.
        return std::uint8_t(f * 255.0f + 0.5f);
    }
    // t must already be within 0..1, or the cast could leave the byte range. From 10 to 20 at
    // 0.25: 12.5 + 0.5 is cut to 13.
    static constexpr std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
        return std::uint8_t(float(x) + (float(y) - float(x)) * t + 0.5f);
    }
};

std::ostream& operator<<(std::ostream& out, const Color32& c);

} // namespace rs
