#include "content/hud/HudArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/core/Color32.h"
#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"
#include "platform/media/Sprite.h"
#include "platform/media/Texture.h"

namespace rs::hud::art {

namespace {

constexpr int kSize = 128;

// Signed distances in picture units (the picture spans -1..1, y up); negative inside.
float Circle(Vector2 p, Vector2 c, float r) { return (p - c).magnitude() - r; }

float Box(Vector2 p, Vector2 c, Vector2 half, float round) {
    const float qx = std::fabs(p.x - c.x) - half.x + round, qy = std::fabs(p.y - c.y) - half.y + round;
    const float outside = Vector2(std::max(qx, 0.0f), std::max(qy, 0.0f)).magnitude();
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

// A star polygon of `points` tips between radii `inner` and `outer`: the distance to the edge
// from a tip to the next inner corner, in the angular sector the point folds into.
float StarShape(Vector2 p, int points, float inner, float outer) {
    const float sector = 2.0f * Mathf::PI / float(points);
    float a = std::atan2(p.x, p.y);   // 0 points up
    a = std::fmod(a + 20.0f * Mathf::PI, sector);
    if (a > sector * 0.5f) a = sector - a;
    const float r = p.magnitude();
    const Vector2 q(std::sin(a) * r, std::cos(a) * r);
    const Vector2 tip(0.0f, outer), corner(std::sin(sector * 0.5f) * inner, std::cos(sector * 0.5f) * inner);
    const Vector2 edge = corner - tip, rel = q - tip;
    const float t = std::clamp((rel.x * edge.x + rel.y * edge.y) / (edge.x * edge.x + edge.y * edge.y), 0.0f, 1.0f);
    const float d = (rel - edge * t).magnitude();
    // Inside is toward the centre of the edge line.
    const float side = edge.x * rel.y - edge.y * rel.x;
    return side < 0.0f ? -d : d;
}

struct Layer {
    std::function<float(Vector2)> shape;
    Color32 color;
};

// Each pixel takes the top-most layer covering it, with the coverage of its edge as alpha,
// so the picture stays smooth when the interface scales it.
std::shared_ptr<Sprite> Paint(const std::vector<Layer>& layers) {
    auto texture = std::make_shared<Texture>(kSize, kSize, Color32(255, 255, 255, 0));
    texture->filterMode = FilterMode::Bilinear;
    const float pixel = 2.0f / float(kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Vector2 p((float(x) + 0.5f) * pixel - 1.0f, 1.0f - (float(y) + 0.5f) * pixel);
            float r = 0, g = 0, b = 0, a = 0;
            for (const Layer& layer : layers) {
                const float cover = std::clamp(0.5f - layer.shape(p) / pixel, 0.0f, 1.0f);
                if (cover <= 0.0f) continue;
                const float la = cover * float(layer.color.a) / 255.0f;
                // "Over" onto what lies below, straight (not premultiplied) colour out.
                const float na = la + a * (1.0f - la);
                if (na <= 0.0f) continue;
                r = (float(layer.color.r) * la + r * a * (1.0f - la)) / na;
                g = (float(layer.color.g) * la + g * a * (1.0f - la)) / na;
                b = (float(layer.color.b) * la + b * a * (1.0f - la)) / na;
                a = na;
            }
            texture->SetPixel(x, y, Color32(uint8_t(std::lround(r)), uint8_t(std::lround(g)), uint8_t(std::lround(b)),
                                            uint8_t(std::lround(a * 255.0f))));
        }
    }
    // Only ever drawn: the pixels go once uploaded.
    texture->MarkNoLongerReadable();
    return Sprite::Create(texture, Rect(0, 0, float(kSize), float(kSize)));
}

const Color32 white(255, 255, 255, 255);
const Color32 ink(24, 28, 40, 255);

} // namespace

std::shared_ptr<Sprite> Coin() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return Circle(p, {0, 0}, 0.95f); }, Color32(196, 134, 16, 255)},
        {[](Vector2 p) { return Circle(p, {0, 0}, 0.78f); }, Color32(255, 208, 58, 255)},
        {[](Vector2 p) { return std::fabs(Circle(p, {0, 0}, 0.6f)) - 0.05f; }, Color32(214, 150, 20, 255)},
        // A tall bar: the coin's mark.
        {[](Vector2 p) { return Box(p, {0, 0}, {0.1f, 0.36f}, 0.08f); }, Color32(196, 134, 16, 255)},
    });
    return sprite;
}

std::shared_ptr<Sprite> Hit() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return StarShape(p, 9, 0.55f, 0.98f); }, white},
        {[](Vector2 p) { return Box(p, {0, 0.12f}, {0.09f, 0.32f}, 0.07f); }, ink},
        {[](Vector2 p) { return Circle(p, {0, -0.4f}, 0.1f); }, ink},
    });
    return sprite;
}

std::shared_ptr<Sprite> Pause() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return std::min(Box(p, {-0.3f, 0}, {0.16f, 0.6f}, 0.08f), Box(p, {0.3f, 0}, {0.16f, 0.6f}, 0.08f)); },
         white},
    });
    return sprite;
}

std::shared_ptr<Sprite> Star() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return StarShape(p - Vector2(0, -0.05f), 5, 0.42f, 0.98f); }, white},
    });
    return sprite;
}

std::shared_ptr<Sprite> Ring() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return std::fabs(Circle(p, {0, 0}, 0.84f)) - 0.14f; }, white},
    });
    return sprite;
}

std::shared_ptr<Sprite> Hand() {
    // Index finger up, three fingers curled on the palm, the thumb out to the left; every part
    // with a dark outline.
    auto shape = [](Vector2 p) {
        float d = Box(p, {0.05f, -0.38f}, {0.4f, 0.34f}, 0.18f);                 // palm
        d = std::min(d, Box(p, {-0.18f, 0.3f}, {0.13f, 0.5f}, 0.13f));           // index finger
        d = std::min(d, Box(p, {0.08f, -0.02f}, {0.12f, 0.2f}, 0.11f));          // curled fingers
        d = std::min(d, Box(p, {0.3f, -0.06f}, {0.12f, 0.18f}, 0.11f));
        d = std::min(d, Box(p, {0.5f, -0.12f}, {0.1f, 0.15f}, 0.1f));
        d = std::min(d, Box(p, {-0.44f, -0.3f}, {0.13f, 0.22f}, 0.12f));         // thumb
        return d;
    };
    static const auto sprite = Paint({
        {[shape](Vector2 p) { return shape(p) - 0.07f; }, ink},
        {shape, Color32(255, 224, 189, 255)},
        // The knuckle creases.
        {[](Vector2 p) { return std::min(Box(p, {-0.05f, -0.02f}, {0.012f, 0.16f}, 0.01f), Box(p, {0.19f, -0.06f}, {0.012f, 0.14f}, 0.01f)); },
         Color32(200, 150, 120, 255)},
    });
    return sprite;
}

namespace {

float Chevron(Vector2 p) {
    // Two slanted bars meeting at the tip on the right.
    const Vector2 q(p.x, std::fabs(p.y));
    const Vector2 dir = Vector2(-0.7f, 0.7f).normalized();
    const Vector2 tip(0.45f, 0.0f);
    const float along = std::clamp((q.x - tip.x) * dir.x + (q.y - tip.y) * dir.y, 0.0f, 0.95f);
    return (q - (tip + dir * along)).magnitude() - 0.17f;
}

} // namespace

std::shared_ptr<Sprite> ArrowLeft() {
    static const auto sprite = Paint({{[](Vector2 p) { return Chevron({-p.x, p.y}); }, white}});
    return sprite;
}

std::shared_ptr<Sprite> Disc() {
    static const auto sprite = Paint({{[](Vector2 p) { return Circle(p, {0, 0}, 0.98f); }, white}});
    return sprite;
}

std::shared_ptr<Sprite> Arrow() {
    static const auto sprite = Paint({
        {[](Vector2 p) {
             // Two slanted bars meeting at the tip on the right.
             const Vector2 q(p.x, std::fabs(p.y));
             const Vector2 dir = Vector2(-0.7f, 0.7f).normalized();
             const Vector2 tip(0.45f, 0.0f);
             const float along = std::clamp((q.x - tip.x) * dir.x + (q.y - tip.y) * dir.y, 0.0f, 0.95f);
             return (q - (tip + dir * along)).magnitude() - 0.17f;
         },
         white},
    });
    return sprite;
}

std::shared_ptr<Sprite> Wheel() {
    static const auto sprite = Paint({
        {[](Vector2 p) { return std::fabs(Circle(p, {0, 0}, 0.82f)) - 0.13f; }, white},
        {[](Vector2 p) { return Circle(p, {0, 0}, 0.22f); }, white},
        {[](Vector2 p) {
             float d = Box(p, {0, 0.05f}, {0.75f, 0.07f}, 0.05f);
             return std::min(d, Box(p, {0, -0.45f}, {0.07f, 0.42f}, 0.05f));
         },
         white},
    });
    return sprite;
}

} // namespace rs::hud::art
