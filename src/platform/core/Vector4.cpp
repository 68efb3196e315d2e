/*
 * Prints a Vector4 as "(x, y, z, w)" using the stream's own number format.
 */
#include "platform/core/Vector4.h"

#include <ostream>

namespace rs {

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

} // namespace rs
