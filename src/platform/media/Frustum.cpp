#include "platform/media/Frustum.h"

#include <cmath>

namespace rs {

Frustum::Frustum(const Matrix4x4& m) {
    // Each clip inequality (-w <= x, x <= w, ...) is a plane made of the matrix's rows.
    auto row = [&](int r) { return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
    const auto w = row(3);
    int k = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = row(axis);
        for (float sign : {1.0f, -1.0f}) {
            Plane& p = planes_[k++];
            p.normal = {w[0] + sign * a[0], w[1] + sign * a[1], w[2] + sign * a[2]};
            p.distance = w[3] + sign * a[3];
        }
    }
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : planes_) {
        // The box corner farthest along the plane's normal.
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        if (Vector3::Dot(p.normal, box.center) + p.distance + reach < 0.0f) return false;
    }
    return true;
}

} // namespace rs
