/*
 * Prints a Vector3 as "(x, y, z)" using the stream's own number format.
 */
#include "platform/core/Vector3.h"

#include <ostream>

namespace rs {

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

} // namespace rs
