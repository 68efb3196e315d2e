/*
 * Prints a Vector2 as "(x, y)" using the stream's own number format.
 */
#include "platform/core/Vector2.h"

#include <ostream>

namespace rs {

std::ostream& operator<<(std::ostream& out, const Vector2& v) {
    return out << '(' << v.x << ", " << v.y << ')';
}

} // namespace rs
