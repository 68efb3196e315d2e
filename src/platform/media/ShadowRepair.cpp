/*
 * Turns boxes into texel rectangles on a square light-space map and gathers them in a list of
 * patches. RectOf projects a box to its rectangle, and Add merges a rectangle with the patches it
 * overlaps, so no two stored ones overlap.
 */
#include "platform/media/ShadowRepair.h"

#include <algorithm>
#include <cmath>

namespace rs {

ShadowRepair::Rect ShadowRepair::RectOf(const Bounds& box, const Matrix4x4& lightViewProj, int size) {
    if (size <= 0) return {};
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    const Vector3 mn = box.min(), mx = box.max();
    for (int k = 0; k < 8; ++k) {
        // The three bits of k pick the corner: 5 is max x, min y, max z.
        const Vector3 c(k & 1 ? mx.x : mn.x, k & 2 ? mx.y : mn.y, k & 4 ? mx.z : mn.z);
        const Vector3 p = lightViewProj.MultiplyPoint(c);
        const float t[2] = {(p.x * 0.5f + 0.5f) * float(size), (p.y * 0.5f + 0.5f) * float(size)};
        for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], t[a]), hi[a] = std::max(hi[a], t[a]);
    }
    // NaN loses every comparison, so lo and hi keep their inverted starting values.
    if (!(lo[0] <= hi[0]) || !(lo[1] <= hi[1])) return {};   // not finite
    // Clamped in floats first: a far-off box must not overflow the ints.
    const auto clampTexel = [size](float v) { return int(std::clamp(v, 0.0f, float(size))); };
    // One texel of margin on each side: 10.3 to 20.2 becomes 9 to 22.
    Rect r{clampTexel(std::floor(lo[0]) - 1.0f), clampTexel(std::floor(lo[1]) - 1.0f),
           clampTexel(std::ceil(hi[0]) + 1.0f), clampTexel(std::ceil(hi[1]) + 1.0f)};
    return r.empty() ? Rect{} : r;
}

void ShadowRepair::Add(const Rect& rect) {
    if (rect.empty()) return;
    Rect merged = rect;
    // Whatever the new patch touches is folded into it, and the fold may now touch more.
    for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t i = 0; i < rects_.size();) {
            if (!rects_[i].Overlaps(merged)) {
                ++i;
                continue;
            }
            const Rect& o = rects_[i];
            merged = {std::min(merged.x0, o.x0), std::min(merged.y0, o.y0), std::max(merged.x1, o.x1), std::max(merged.y1, o.y1)};
            // The last patch moves into this slot, so i stays put to test it next.
            rects_[i] = rects_.back();
            rects_.pop_back();
            grew = true;
        }
    }
    rects_.push_back(merged);
}

} // namespace rs
