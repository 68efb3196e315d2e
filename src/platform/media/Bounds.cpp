#include "platform/media/Bounds.h"

#include <ostream>

namespace rs {

Bounds Bounds::Transformed(const Matrix4x4& m) const {
    // Centre plus the absolute-valued linear part applied to the extents: exact for the
    // eight corners, without transforming each.
    const Vector3 c = m.MultiplyPoint3x4(center);
    Vector3 e;
    for (int row = 0; row < 3; ++row) {
        e[row] = Mathf::Abs(m(row, 0)) * extents.x + Mathf::Abs(m(row, 1)) * extents.y +
                 Mathf::Abs(m(row, 2)) * extents.z;
    }
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

std::ostream& operator<<(std::ostream& out, const Bounds& b) {
    return out << "Bounds(center " << b.center << ", extents " << b.extents << ')';
}

} // namespace rs
