#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/FieldVisitor.h"

namespace rs {

// The world-clock service's reply, read by field name. Only currentDateTime is used.
struct WorldClock {
    std::string currentDateTime;
    std::string utcOffset;
    std::string dayOfTheWeek;
    std::string timeZoneName;
    int64_t currentFileTime = 0;
    std::string ordinalDate;
    std::string serviceResponse;

    // A reply that is not a JSON object, or lacks a text currentDateTime, is nothing; `error`
    // then says why. Other fields that are missing or of another type read as empty.
    static std::optional<WorldClock> FromJson(std::string_view text, std::string& error);

    void Reflect(FieldVisitor& visitor);
};

} // namespace rs
