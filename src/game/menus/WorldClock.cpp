/*
 * Turns the text of a world-clock reply into a WorldClock without throwing on malformed JSON.
 * FromJson insists on an object with a text currentDateTime and fills the remaining fields as far
 * as their types allow.
 */
#include "game/menus/WorldClock.h"

#include <nlohmann/json.hpp>

namespace rs {

namespace {

// Checks the type before get, which would throw on a number or null.
std::string Text(const nlohmann::json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::optional<WorldClock> WorldClock::FromJson(std::string_view text, std::string& error) {
    // The false argument turns parse exceptions off; broken text gives a discarded value, tested
    // on the next line.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "the reply is not a JSON object";
        return std::nullopt;
    }
    const auto time = j.find("currentDateTime");
    if (time == j.end() || !time->is_string()) {
        error = "the reply has no currentDateTime text";
        return std::nullopt;
    }
    WorldClock w;
    w.currentDateTime = time->get<std::string>();
    w.utcOffset = Text(j, "utcOffset");
    w.dayOfTheWeek = Text(j, "dayOfTheWeek");
    w.timeZoneName = Text(j, "timeZoneName");
    w.ordinalDate = Text(j, "ordinalDate");
    w.serviceResponse = Text(j, "serviceResponse");
    if (const auto ft = j.find("currentFileTime"); ft != j.end() && ft->is_number_integer()) {
        // JSON integers above INT64_MAX are held as unsigned and would wrap to a negative number
        // if read as int64_t. So 9223372036854775808 becomes 0, while 9223372036854775807 is kept.
        w.currentFileTime = ft->is_number_unsigned() && ft->get<uint64_t>() > uint64_t(INT64_MAX) ? 0 : ft->get<int64_t>();
    }
    return w;
}

void WorldClock::Reflect(FieldVisitor& visitor) {
    visitor.Field("currentDateTime", currentDateTime);
    visitor.Field("utcOffset", utcOffset);
    visitor.Field("dayOfTheWeek", dayOfTheWeek);
    visitor.Field("timeZoneName", timeZoneName);
    visitor.Field("currentFileTime", currentFileTime);
    visitor.Field("ordinalDate", ordinalDate);
    visitor.Field("serviceResponse", serviceResponse);
}

} // namespace rs
