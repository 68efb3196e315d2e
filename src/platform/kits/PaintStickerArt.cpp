/*
 * Builds sticker textures from shape formulas. Each sticker function hands Draw a test that tells
 * whether a point lies in the shape and which colour it has there; Draw samples it over every
 * texel and turns the share of hits into alpha. Shapes are laid out in a unit square with y
 * growing downwards, so one formula serves every size.
 */
#include "platform/kits/PaintStickerArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"

namespace rs {

namespace {

constexpr float kPi = 3.14159265f;

// Coverage by 4x4 supersampling of an inside test over the unit square (x right, y down).
std::shared_ptr<Texture> Draw(int size, std::string_view name,
                              const std::function<bool(float x, float y, Color32& c)>& inside) {
    // The texture may therefore differ in size from what the caller asked for.
    size = std::clamp(size, 4, 512);
    auto texture = std::make_shared<Texture>(size, size, Color32(0, 0, 0, 0));
    texture->name = std::string(name);
    std::vector<Color32> pixels(std::size_t(size) * std::size_t(size), Color32(0, 0, 0, 0));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int hits = 0;
            Color32 colour(0, 0, 0, 0);
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    // Samples sit at 0.125, 0.375, 0.625 and 0.875 of a texel: at size 64, x = 10
                    // and sx = 1 give 10.375 / 64, about 0.162.
                    const float fx = (float(x) + (float(sx) + 0.5f) / 4.0f) / float(size);
                    const float fy = (float(y) + (float(sy) + 0.5f) / 4.0f) / float(size);
                    Color32 c;
                    if (inside(fx, fy, c)) {
                        ++hits;
                        colour = c;
                    }
                }
            }
            if (hits == 0) continue;
            // Eight hits of sixteen give 127, all sixteen give 255. This replaces any alpha the
            // test set, and the colour is that of the last sample inside, not an average.
            colour.a = uint8_t(std::min(255, hits * 255 / 16));
            pixels[std::size_t(y) * std::size_t(size) + std::size_t(x)] = colour;
        }
    }
    texture->SetPixels(pixels);
    return texture;
}

// Inside a polygon by the even-odd rule.
bool InPolygon(float x, float y, const float (*p)[2], int n) {
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        // An edge counts only when its ends lie on different sides of y, which also rules out
        // horizontal edges and so a division by zero. Each crossing to the right of the point
        // flips the result.
        if ((p[i][1] > y) != (p[j][1] > y) &&
            x < (p[j][0] - p[i][0]) * (y - p[i][1]) / (p[j][1] - p[i][1]) + p[i][0]) {
            in = !in;
        }
    }
    return in;
}

// Seven-segment digits: a b c d e f g.
constexpr std::array<uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool InSegment(int segment, float x, float y) {
    // Digit box 0.32..0.68 wide, 0.2..0.8 tall; bars 0.08 thick.
    const float l = 0.34f, r = 0.66f, t = 0.22f, m = 0.5f, b = 0.78f, h = 0.045f;
    auto hbar = [&](float cy) { return y > cy - h && y < cy + h && x > l && x < r; };
    auto vbar = [&](float cx, float y0, float y1) { return x > cx - h && x < cx + h && y > y0 && y < y1; };
    // Numbered clockwise from the top bar, with the middle bar last.
    switch (segment) {
    case 0: return hbar(t);
    case 1: return vbar(r, t, m);
    case 2: return vbar(r, m, b);
    case 3: return hbar(b);
    case 4: return vbar(l, m, b);
    case 5: return vbar(l, t, m);
    default: return hbar(m);
    }
}

} // namespace

std::shared_ptr<Texture> PaintStickerArt::Star(int size, Color32 color) {
    float star[10][2];
    // Corners are 36 degrees apart, alternating between outer and inner radius. With y down, -90
    // degrees points up: corner 0 is at (0.5, 0.04) and corner 5, an inner one, at (0.5, 0.72).
    for (int i = 0; i < 10; ++i) {
        const float angle = -kPi / 2 + float(i) * kPi / 5;
        const float radius = i % 2 == 0 ? 0.48f : 0.2f;
        star[i][0] = 0.5f + radius * std::cos(angle);
        star[i][1] = 0.52f + radius * std::sin(angle);
    }
    // Capturing locals by reference works because Draw calls the test only before it returns.
    return Draw(size, "StarSticker", [&](float x, float y, Color32& c) {
        c = color;
        return InPolygon(x, y, star, 10);
    });
}

std::shared_ptr<Texture> PaintStickerArt::Flame(int size) {
    // Three licks rising from a round base, yellow at the heart and red at the edge.
    return Draw(size, "FlameSticker", [](float x, float y, Color32& c) {
        const float dx = x - 0.5f, dy = y - 0.68f;
        const float base = dx * dx + dy * dy;
        bool in = base < 0.07f;
        // 1 at the centre of the base, 0 at its rim and negative beyond; the clamp before the Lerp
        // takes care of that.
        float heat = 1.0f - std::sqrt(base / 0.07f);
        for (float cx : {0.32f, 0.5f, 0.68f}) {
            const float tip = cx == 0.5f ? 0.05f : 0.22f;
            // A lick narrows linearly from 0.13 wide at the base to its tip.
            if (y > tip && y < 0.7f) {
                // For the middle lick, halfway down at y = 0.375, this gives 0.065.
                const float half = 0.13f * (y - tip) / (0.7f - tip);
                if (std::fabs(x - cx - 0.04f * std::sin(y * 12.0f)) < half) {
                    in = true;
                    // The lower bound keeps the division finite right at the tip, where half nears
                    // zero.
                    heat = std::max(heat, 1.0f - std::fabs(x - cx) / std::max(half, 1e-3f));
                }
            }
        }
        c = Color32::Lerp(Color32(220, 40, 20), Color32(255, 220, 40), std::clamp(heat, 0.0f, 1.0f));
        return in;
    });
}

std::shared_ptr<Texture> PaintStickerArt::Stripe(int size, Color32 color) {
    // Two racing stripes with a thin gap.
    return Draw(size, "StripeSticker", [&](float x, float, Color32& c) {
        c = color;
        return (x > 0.18f && x < 0.44f) || (x > 0.56f && x < 0.82f);
    });
}

std::shared_ptr<Texture> PaintStickerArt::Heart(int size, Color32 color) {
    return Draw(size, "HeartSticker", [&](float x, float y, Color32& c) {
        c = color;
        // The classic implicit heart, (x² + y² - 1)³ - x²y³ <= 0, scaled into the square.
        const float hx = (x - 0.5f) * 2.6f;
        // Flipped because the formula has y pointing up. The point (0.5, 0.45) maps to the origin,
        // where a = -1 and the result is -1, so it is inside.
        const float hy = (0.45f - y) * 2.6f;
        const float a = hx * hx + hy * hy - 1.0f;
        return a * a * a - hx * hx * hy * hy * hy <= 0.0f;
    });
}

std::shared_ptr<Texture> PaintStickerArt::Number(int size, int digit, Color32 color) {
    if (digit < 0 || digit > 9) {
        Log::Warning("PaintStickerArt: number sticker ", digit, " is not a digit; drawing 0");
        digit = 0;
    }
    const uint8_t segments = kSegments[std::size_t(digit)];
    return Draw(size, "NumberSticker", [&](float x, float y, Color32& c) {
        const float dx = x - 0.5f, dy = y - 0.5f;
        const float r2 = dx * dx + dy * dy;
        if (r2 > 0.23f) return false;
        for (int s = 0; s < 7; ++s) {
            // Bit s of the mask switches segment s on. The digit is tested before the background,
            // so it lies on top of the roundel.
            if ((segments >> s) & 1 && InSegment(s, x, y)) {
                c = color;
                return true;
            }
        }
        // A rim in the digit's colour runs from radius 0.447 to 0.48: a point 0.46 from the centre
        // has r2 = 0.2116 and belongs to it.
        c = r2 > 0.2f ? color : Color32(255, 255, 255);
        return true;
    });
}

std::vector<std::shared_ptr<Texture>> PaintStickerArt::DefaultSet(int size) {
    // The order must match DefaultNames entry for entry.
    return {Star(size, Color32(255, 204, 30)), Flame(size), Stripe(size, Color32(255, 255, 255)),
            Number(size, 7, Color32(20, 20, 30)), Heart(size, Color32(235, 40, 90))};
}

std::vector<std::string> PaintStickerArt::DefaultNames() { return {"Star", "Flame", "Stripe", "Number", "Heart"}; }

} // namespace rs
