/*
 * Converts colours between RGB and hue, saturation and value, and prints them. Both directions
 * split the hue circle into six sectors starting at red, with hue running from 0 up to 1 as one
 * full turn.
 */
#include "platform/core/Color.h"

#include <ostream>

namespace rs {

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    const float maxC = Mathf::Max(rgb.r, Mathf::Max(rgb.g, rgb.b));
    const float minC = Mathf::Min(rgb.r, Mathf::Min(rgb.g, rgb.b));
    const float delta = maxC - minC;
    v = maxC;
    s = maxC > 0.0f ? delta / maxC : 0.0f;
    if (!(delta > 0.0f)) { // grey: hue is meaningless, call it red
        h = 0.0f;
        return;
    }
    float sector;
    if (maxC == rgb.r)
        sector = (rgb.g - rgb.b) / delta; // between yellow and magenta
    else if (maxC == rgb.g)
        sector = 2.0f + (rgb.b - rgb.r) / delta; // between cyan and yellow
    else
        sector = 4.0f + (rgb.r - rgb.g) / delta; // between magenta and cyan
    // Hues between magenta and red come out negative and are wrapped: (1, 0, 0.5) gives sector
    // -0.5, so hue 0.917. A tiny negative can round to exactly 1, which the next line folds to 0.
    h = Mathf::Repeat(sector / 6.0f, 1.0f);
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Mathf::Repeat(h, 1.0f);
    s = Mathf::Clamp01(s);
    v = Mathf::Max(v, 0.0f);
    const float scaled = h * 6.0f;
    // Should the hue round to 1, the clamp keeps sector 5 with f = 1, giving the same red as hue
    // 0.
    const int sector = Mathf::Clamp(Mathf::FloorToInt(scaled), 0, 5);
    const float f = scaled - float(sector);
    // For h 0.25, s 1, v 1: scaled is 1.5, sector 1, f 0.5, so p is 0, q 0.5 and the result (0.5,
    // 1, 0).
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

} // namespace rs
