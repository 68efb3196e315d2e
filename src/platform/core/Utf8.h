#pragma once

#include <cstddef>
#include <string_view>

namespace rs::utf8 {

// The code point starting at byte `i`, moving `i` past it. A broken or truncated sequence
// reads as U+FFFD and moves one byte on, so every caller walks the same glyphs.
char32_t Next(std::string_view s, std::size_t& i);

} // namespace rs::utf8
