#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace rs {

// Reads the fields of one JSON object (a vehicle, a level) with their checks. Every problem is
// one log line naming the file, the entry and the field, e.g.
//   levels.json: level 7: field "levelTime" is 5, expected 10..600; level 7 becomes a Park level
// and the reader hands back the fallback, so callers read straight through and look at ok() at
// the end. Nested objects share the error count and prefix their field names ("worker.yaw").
class JsonFields {
public:
    // `consequence` ends every line ("level 7 becomes a Park level with defaults"); when empty
    // each line says which fallback value is used instead.
    JsonFields(const nlohmann::json& object, std::string context, std::string consequence = {});

    bool ok() const { return *errors_ == 0; }
    int errors() const { return *errors_; }
    bool Has(std::string_view field) const;

    float Number(std::string_view field, float min, float max, float fallback);
    int Integer(std::string_view field, int min, int max, int fallback);
    std::string String(std::string_view field, std::size_t maxLength, const std::string& fallback);
    // One of `names`; the index of the name, or `fallback`.
    int Choice(std::string_view field, const std::vector<std::string_view>& names, int fallback);
    // [x, y, z] with each component in its own range.
    Vector3 Vec3(std::string_view field, const Vector3& min, const Vector3& max, const Vector3& fallback);
    Vector2 Vec2(std::string_view field, const Vector2& min, const Vector2& max, const Vector2& fallback);
    // "#RRGGBB" as three 0..1 components.
    Vector3 HexColor(std::string_view field, const Vector3& fallback);

    // A nested object's reader; a missing or non-object field is reported and reads as empty.
    JsonFields Object(std::string_view field);
    // The elements of an array field (an absent optional array is fine and reads as empty).
    std::vector<const nlohmann::json*> Array(std::string_view field, bool required, std::size_t maxCount);
    // A reader for one array element, named "field[i]".
    JsonFields Element(std::string_view field, std::size_t i, const nlohmann::json& element);
    Vector3 ElementVec3(std::string_view field, std::size_t i, const nlohmann::json& element, const Vector3& min,
                        const Vector3& max, const Vector3& fallback);

    // Reports a problem the caller found itself (a rule across fields).
    void Fail(std::string_view field, std::string_view problem, std::string_view fallbackText = {});

private:
    JsonFields(const nlohmann::json& object, std::string context, std::string consequence, std::string prefix,
               std::shared_ptr<int> errors);
    const nlohmann::json* Get(std::string_view field, std::string_view fallbackText);
    std::string Name(std::string_view field) const;

    const nlohmann::json* object_;
    std::string context_;
    std::string consequence_;
    std::string prefix_;
    std::shared_ptr<int> errors_;
};

// How a JSON value reads in a log line: its type, or the value itself when short.
std::string DescribeJson(const nlohmann::json& value);

// Parses a data file as nlohmann::json::parse does (and throws alike for malformed text), except
// that a number too big for any double (1e400, a 400-digit integer) does not spoil the whole
// file: it reads as a value no field accepts, so only its own field is reported and falls back.
nlohmann::json ParseDataJson(std::string_view text);

} // namespace rs
