#pragma once

#include <cstdint>

namespace rs {

// The job of a level; the values are stored on level templates, so they never change.
enum class LevelType : int32_t {
    Park = 0,
    Wash = 1,
    Repair = 2,
    Service = 3,
    Fuel = 4,
    Tyre = 5,
    Makeover = 6,
};

} // namespace rs
