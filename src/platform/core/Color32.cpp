/*
 * Prints channels as decimal numbers; the int casts stop uint8_t from printing as characters.
 */
#include "platform/core/Color32.h"

#include <ostream>

namespace rs {

std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << "RGBA32(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a)
               << ')';
}

} // namespace rs
