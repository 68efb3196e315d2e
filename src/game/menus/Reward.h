#pragma once

#include <string>

#include "platform/core/FieldVisitor.h"

namespace rs {

// One prize of the daily calendar, as configured: what the tile shows and the popup says.
struct Reward {
    std::string unit;
    int reward = 0;
    std::string successMessage;

    void Reflect(FieldVisitor& visitor) {
        visitor.Field("unit", unit);
        visitor.Field("reward", reward);
        visitor.Field("successMessage", successMessage);
    }
};

} // namespace rs
