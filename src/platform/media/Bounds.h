/*
 * Stores a box as centre and half size, and derives its corners on demand for growing and overlap
 * tests. The two-vector constructor takes the full size and halves it, so corner pairs should go
 * through FromMinMax instead.
 */
#pragma once

#include <iosfwd>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"

namespace rs {

// Axis-aligned box by centre and half size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    constexpr Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return Bounds((min + max) * 0.5f, max - min);
    }

    constexpr Vector3 size() const { return extents * 2.0f; }
    constexpr Vector3 min() const { return center - extents; }
    constexpr Vector3 max() const { return center + extents; }

    // Growing starts from the box as it stands, including its present position, so begin from a
    // box around the first point.
    void Encapsulate(const Vector3& p) { *this = FromMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        *this = FromMinMax(Vector3::Min(min(), b.min()), Vector3::Max(max(), b.max()));
    }
    constexpr bool Contains(const Vector3& p) const {
        const Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    // Two boxes overlap only if their ranges overlap on all three axes; touching faces count.
    constexpr bool Intersects(const Bounds& b) const {
        const Vector3 lo = min(), hi = max(), blo = b.min(), bhi = b.max();
        return lo.x <= bhi.x && hi.x >= blo.x && lo.y <= bhi.y && hi.y >= blo.y && lo.z <= bhi.z && hi.z >= blo.z;
    }

    // The axis-aligned box around this box moved by an affine matrix (rotation grows it).
    Bounds Transformed(const Matrix4x4& m) const;
};

std::ostream& operator<<(std::ostream& out, const Bounds& b);

} // namespace rs
