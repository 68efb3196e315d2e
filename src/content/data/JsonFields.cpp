/*
 * Reads typed, range-checked fields out of parsed JSON, where a bad field costs a log line and a
 * count and yields the caller's fallback. The getters fetch a value through Get, check it, and
 * report through Fail. Object and Element make readers for nested objects that share the parent's
 * error counter and lengthen the field prefix, so a message names the full path. Readers and the
 * pointers from Array refer into the document, which must outlive them unchanged.
 */
#include "content/data/JsonFields.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace rs {

namespace {

// What a reader reads after its object was reported broken: not an object, so its fields are
// quietly fallbacks instead of one "is missing" line each.
const nlohmann::json& Broken() {
    // A default json is null, so it fails is_object(). It is static because readers keep its
    // address.
    static const nlohmann::json broken;
    return broken;
}

// Whole numbers print whole (10000000, not 1e+07), so a log line reads like the file.
std::string Num(double v) {
    // Below 1e15 a double holds whole numbers exactly and the cast to long long fits; the rest,
    // such as 2.5 or infinity, goes through the stream.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string Range(double min, double max) { return Num(min) + ".." + Num(max); }

// Marks a number ParseDataJson had to take out; no data file has a string starting with it.
constexpr std::string_view overflowMark = "\x01";

// Wide enough to take in a malformed number such as 1-2 as a single token; judging it is left to
// the parser.
bool NumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; }

} // namespace

// Describes a value for a log line and keeps it short: long strings are given by length, arrays by
// size, and objects without their contents.
std::string DescribeJson(const nlohmann::json& value) {
    switch (value.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::boolean:
        return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return value.dump();
    case nlohmann::json::value_t::string: {
        const auto& s = value.get_ref<const std::string&>();
        // A number ParseDataJson replaced: the mark is cut off so that the log shows the number as
        // the file has it, for example 1e999.
        if (s.starts_with(overflowMark)) {
            const std::string number = s.substr(overflowMark.size());
            return (number.size() <= 40 ? number : "a number of " + std::to_string(number.size()) + " characters") +
                   " (beyond any number's range)";
        }
        if (s.size() <= 40) return value.dump();
        return "a string of " + std::to_string(s.size()) + " characters";
    }
    case nlohmann::json::value_t::array:
        return "an array of " + std::to_string(value.size());
    case nlohmann::json::value_t::object:
        return "an object";
    default:
        return "an unreadable value";
    }
}

nlohmann::json ParseDataJson(std::string_view text) {
    std::string cleaned;
    bool changed = false;
    std::size_t copied = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and digits inside
            // strings are left alone.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        // A JSON number starts with a digit or a minus; everything else outside strings is passed
        // over.
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i;
        while (end < text.size() && NumberChar(text[end])) ++end;
        const std::string token(text.substr(i, end - i));
        // strtod says what the parser would: infinity is what it cannot hold.
        if (std::isinf(std::strtod(token.c_str(), nullptr))) {
            // `copied` is how far the input has been taken over. In {"reward":1e999} the number
            // sits at 10 to 14, so the first 10 characters are appended, then the quoted number,
            // and `copied` moves to 15.
            cleaned.append(text.substr(copied, i - copied));
            cleaned += "\"\\u0001" + token + "\"";
            copied = end;
            changed = true;
        }
        // The loop's own increment then lands on `end`. The token has at least one character, so
        // the scan moves forward.
        i = end - 1;
    }
    // The usual case: nothing was replaced, so the input is parsed without a copy.
    if (!changed) return nlohmann::json::parse(text);
    cleaned.append(text.substr(copied));
    return nlohmann::json::parse(cleaned);
}

// A top-level reader: empty prefix and a fresh counter, which nested readers made from it go on to
// share.
JsonFields::JsonFields(const nlohmann::json& object, std::string context, std::string consequence)
    : JsonFields(object, std::move(context), std::move(consequence), {}, std::make_shared<int>(0)) {}

JsonFields::JsonFields(const nlohmann::json& object, std::string context, std::string consequence,
                       std::string prefix, std::shared_ptr<int> errors)
    : object_(&object), context_(std::move(context)), consequence_(std::move(consequence)),
      prefix_(std::move(prefix)), errors_(std::move(errors)) {}

std::string JsonFields::Name(std::string_view field) const { return prefix_ + std::string(field); }

// Counts first, then logs one line. A consequence given to the reader takes the place of the
// fallback text, because it says what happens to the object as a whole.
void JsonFields::Fail(std::string_view field, std::string_view problem, std::string_view fallbackText) {
    ++*errors_;
    std::string line = context_ + ": field \"" + Name(field) + "\" " + std::string(problem);
    if (!consequence_.empty()) {
        line += "; " + consequence_;
    } else if (!fallbackText.empty()) {
        line += "; using " + std::string(fallbackText);
    }
    Log::Error(line);
}

// Tests presence only: a field holding null counts as there, and nothing is reported.
bool JsonFields::Has(std::string_view field) const {
    return object_->is_object() && object_->contains(field);
}

// Null means either that the parent was no object, which stays silent, or that the field is
// missing, which is reported here. Either way the caller just returns its fallback.
const nlohmann::json* JsonFields::Get(std::string_view field, std::string_view fallbackText) {
    if (!object_->is_object()) return nullptr;   // the parent already reported it
    auto it = object_->find(field);
    if (it == object_->end()) {
        Fail(field, "is missing", fallbackText);
        return nullptr;
    }
    return &*it;
}

// Both bounds are allowed values. The check is made on the double, before narrowing to float; the
// fallback itself is not checked against the range.
float JsonFields::Number(std::string_view field, float min, float max, float fallback) {
    const std::string fb = Num(fallback);
    const nlohmann::json* v = Get(field, fb);
    if (!v) return fallback;
    if (!v->is_number()) {
        Fail(field, "is " + DescribeJson(*v) + ", expected a number", fb);
        return fallback;
    }
    const double d = v->get<double>();
    if (!std::isfinite(d) || d < min || d > max) {
        Fail(field, "is " + DescribeJson(*v) + ", expected " + Range(min, max), fb);
        return fallback;
    }
    return float(d);
}

int JsonFields::Integer(std::string_view field, int min, int max, int fallback) {
    const std::string fb = std::to_string(fallback);
    const nlohmann::json* v = Get(field, fb);
    if (!v) return fallback;
    if (!v->is_number()) {
        Fail(field, "is " + DescribeJson(*v) + ", expected a whole number", fb);
        return fallback;
    }
    const double d = v->get<double>();
    // Goes by value, not spelling: 5.0 is accepted as 5, while 2.5 is refused.
    if (!std::isfinite(d) || d != std::floor(d)) {
        Fail(field, "is " + DescribeJson(*v) + ", expected a whole number", fb);
        return fallback;
    }
    // Must come before the cast, since converting a double such as 3e9 to an int that cannot hold
    // it is undefined.
    if (d < min || d > max) {
        Fail(field, "is " + DescribeJson(*v) + ", expected " + Range(min, max), fb);
        return fallback;
    }
    return int(d);
}

std::string JsonFields::String(std::string_view field, std::size_t maxLength, const std::string& fallback) {
    const std::string fb = "\"" + fallback + "\"";
    const nlohmann::json* v = Get(field, fb);
    if (!v) return fallback;
    if (!v->is_string()) {
        Fail(field, "is " + DescribeJson(*v) + ", expected a text", fb);
        return fallback;
    }
    const auto& s = v->get_ref<const std::string&>();
    // Length is counted in bytes, so accented letters in UTF-8 take more than one. An empty string
    // is an error even where the fallback is empty.
    if (s.empty() || s.size() > maxLength) {
        Fail(field, "has " + std::to_string(s.size()) + " characters, expected 1.." + std::to_string(maxLength), fb);
        return fallback;
    }
    return s;
}

// Returns the position of the matching name, compared exactly and with case. A fallback outside
// the list, such as -1, is allowed and is logged as "none".
int JsonFields::Choice(std::string_view field, const std::vector<std::string_view>& names, int fallback) {
    const std::string fb = fallback >= 0 && std::size_t(fallback) < names.size()
                               ? "\"" + std::string(names[std::size_t(fallback)]) + "\""
                               : std::string("none");
    const nlohmann::json* v = Get(field, fb);
    if (!v) return fallback;
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == s) return int(i);
        }
    }
    // Reached both by an unknown name and by a value that is not a string; the message lists the
    // accepted names.
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) list += (i ? ", " : "") + std::string(names[i]);
    Fail(field, "is " + DescribeJson(*v) + ", expected one of " + list, fb);
    return fallback;
}

Vector3 JsonFields::Vec3(std::string_view field, const Vector3& min, const Vector3& max, const Vector3& fallback) {
    const nlohmann::json* v = Get(field, "the default");
    if (!v) return fallback;
    // The index -1, cast to the largest size_t, tells ElementVec3 that this is a plain field and
    // its name takes no brackets.
    return ElementVec3(field, std::size_t(-1), *v, min, max, fallback);
}

// Also serves vectors inside an array, where element 2 of a field is reported as field[2]. It is
// all or nothing: one bad component gives the whole fallback, and only the first bad one is
// reported.
Vector3 JsonFields::ElementVec3(std::string_view field, std::size_t i, const nlohmann::json& v, const Vector3& min,
                                const Vector3& max, const Vector3& fallback) {
    const std::string name = i == std::size_t(-1) ? std::string(field)
                                                  : std::string(field) + "[" + std::to_string(i) + "]";
    if (!v.is_array() || v.size() != 3) {
        Fail(name, "is " + DescribeJson(v) + ", expected [x, y, z]", "the default");
        return fallback;
    }
    Vector3 out;
    for (int c = 0; c < 3; ++c) {
        const nlohmann::json& e = v[std::size_t(c)];
        // NAN stands in for something that is not a number, so the finite test below catches both
        // cases.
        const double d = e.is_number() ? e.get<double>() : NAN;
        if (!std::isfinite(d) || d < min[c] || d > max[c]) {
            Fail(name, "component " + std::to_string(c) + " is " + DescribeJson(e) + ", expected " +
                           Range(min[c], max[c]),
                 "the default");
            return fallback;
        }
        out[c] = float(d);
    }
    return out;
}

// The file's pair is [x, z], and its second number lands in the y of the Vector2.
Vector2 JsonFields::Vec2(std::string_view field, const Vector2& min, const Vector2& max, const Vector2& fallback) {
    const nlohmann::json* v = Get(field, "the default");
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2) {
        Fail(field, "is " + DescribeJson(*v) + ", expected [x, z]", "the default");
        return fallback;
    }
    Vector2 out;
    // The bounds and targets are put in arrays so that one loop can handle both components.
    const float mins[2] = {min.x, min.y};
    const float maxs[2] = {max.x, max.y};
    float* outs[2] = {&out.x, &out.y};
    for (int c = 0; c < 2; ++c) {
        const nlohmann::json& e = (*v)[std::size_t(c)];
        const double d = e.is_number() ? e.get<double>() : NAN;
        if (!std::isfinite(d) || d < mins[c] || d > maxs[c]) {
            Fail(field, "component " + std::to_string(c) + " is " + DescribeJson(e) + ", expected " +
                            Range(mins[c], maxs[c]),
                 "the default");
            return fallback;
        }
        *outs[c] = float(d);
    }
    return out;
}

// Takes exactly "#RRGGBB" in either case and scales each pair to 0..1: "#FF8000" gives 1, 128 /
// 255 = about 0.502, and 0.
Vector3 JsonFields::HexColor(std::string_view field, const Vector3& fallback) {
    const nlohmann::json* v = Get(field, "the default colour");
    if (!v) return fallback;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        if (s.size() == 7 && s[0] == '#') {
            Vector3 out;
            bool good = true;
            for (int c = 0; c < 3; ++c) {
                const int hi = hex(s[std::size_t(1 + 2 * c)]);
                const int lo = hex(s[std::size_t(2 + 2 * c)]);
                // A character that is no hex digit yields -1 and clears `good`, so the component
                // computed from it is thrown away.
                good = good && hi >= 0 && lo >= 0;
                out[c] = float(hi * 16 + lo) / 255.0f;
            }
            if (good) return out;
        }
    }
    Fail(field, "is " + DescribeJson(*v) + ", expected a colour \"#RRGGBB\"", "the default colour");
    return fallback;
}

// A missing or wrongly typed object is reported once; the reader returned then sits on Broken(),
// and its getters give their fallbacks without further lines.
JsonFields JsonFields::Object(std::string_view field) {
    const nlohmann::json* v = Get(field, "the defaults");
    if (v && !v->is_object()) {
        Fail(field, "is " + DescribeJson(*v) + ", expected an object", "the defaults");
        v = nullptr;
    }
    // With the prefix extended, a field b read from object a is reported as "a.b".
    return JsonFields(v ? *v : Broken(), context_, consequence_, Name(field) + ".", errors_);
}

std::vector<const nlohmann::json*> JsonFields::Array(std::string_view field, bool required, std::size_t maxCount) {
    std::vector<const nlohmann::json*> out;
    // Being optional excuses absence only; a field that is present but not an array is still
    // reported.
    if (!required && !Has(field)) return out;
    const nlohmann::json* v = Get(field, "none");
    if (!v) return out;
    if (!v->is_array()) {
        Fail(field, "is " + DescribeJson(*v) + ", expected an array", "none");
        return out;
    }
    // Too many entries means none are taken, rather than the first maxCount.
    if (v->size() > maxCount) {
        Fail(field, "has " + std::to_string(v->size()) + " entries, expected at most " + std::to_string(maxCount),
             "none");
        return out;
    }
    for (const auto& e : *v) out.push_back(&e);
    return out;
}

// Meant for the entries Array returns: the caller passes the field name and position again so that
// messages can read like field[3].name. An element that is no object is reported once and read as
// Broken().
JsonFields JsonFields::Element(std::string_view field, std::size_t i, const nlohmann::json& element) {
    const std::string name = std::string(field) + "[" + std::to_string(i) + "]";
    if (!element.is_object()) {
        Fail(name, "is " + DescribeJson(element) + ", expected an object", "the defaults");
        return JsonFields(Broken(), context_, consequence_, Name(name) + ".", errors_);
    }
    return JsonFields(element, context_, consequence_, Name(name) + ".", errors_);
}

} // namespace rs
