#pragma once

#include <vector>

#include "platform/media/Bounds.h"

namespace rs {

// Where on a kept shadow map the casters that move were drawn. The next frame wipes only those
// patches and draws again what stands there before it draws the movers anew, rather than
// keeping a second, still copy of the map to start each frame from.
class ShadowRepair {
public:
    // Texels [x0, x1) x [y0, y1) of a map `size` texels a side.
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };

    // The texels a box can cover through the light's projection (orthographic), with a texel
    // to spare on every side for the rasteriser's rounding; empty when it misses the map.
    static Rect RectOf(const Bounds& box, const Matrix4x4& lightViewProj, int size);

    // Forgets the patches: the map is drawn whole, or is not kept.
    void Clear() { rects_.clear(); }
    // A mover drawn into the map this frame.
    void Add(const Rect& rect);
    // The patches to mend, overlapping ones merged so no texel is drawn twice.
    const std::vector<Rect>& rects() const { return rects_; }

private:
    std::vector<Rect> rects_;
};

} // namespace rs
