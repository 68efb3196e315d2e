/*
 * Reads and writes the settings of a simulated advert as JSON. Each field is checked by itself, so
 * one call can take some fields and refuse others, and the reasons for the refusals are gathered
 * into one text.
 */
#include "platform/sdk/ads/AdUnitSettings.h"

#include <cmath>

namespace rs {

namespace {

bool InRange(const nlohmann::json& j, double lo, double hi) {
    // The type is tested first because get<double> throws on a value such as a text. Both bounds
    // are inclusive.
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    return std::isfinite(v) && v >= lo && v <= hi;
}

void Join(std::string& errors, const std::string& why) {
    if (!errors.empty()) errors += "; ";
    errors += why;
}

} // namespace

std::string AdUnitSettings::Apply(const nlohmann::json& fields) {
    std::string errors;
    if (!fields.is_object()) return "ad settings must be an object";
    if (auto it = fields.find("fill"); it != fields.end()) {
        if (it->is_boolean()) fill = it->get<bool>();
        else Join(errors, "\"fill\" must be true or false");
    }
    if (auto it = fields.find("latency"); it != fields.end()) {
        if (InRange(*it, 0, maxLatency)) {
            // A single number fixes both ends: 1.5 becomes the range 1.5 to 1.5.
            latencyMin = latencyMax = it->get<float>();
        } else if (it->is_array() && it->size() == 2 && InRange((*it)[0], 0, maxLatency) &&
                   InRange((*it)[1], 0, maxLatency) && (*it)[0].get<double>() <= (*it)[1].get<double>()) {
            latencyMin = (*it)[0].get<float>();
            latencyMax = (*it)[1].get<float>();
        } else {
            Join(errors, "\"latency\" must be seconds (0 to 60) or [min, max]");
        }
    }
    if (auto it = fields.find("failureMessage"); it != fields.end()) {
        if (it->is_string() && it->get_ref<const std::string&>().size() <= 200) failureMessage = it->get<std::string>();
        else Join(errors, "\"failureMessage\" must be a text of at most 200 bytes");
    }
    if (auto it = fields.find("videoSeconds"); it != fields.end()) {
        if (InRange(*it, 0.1, maxVideoSeconds)) videoSeconds = it->get<float>();
        else Join(errors, "\"videoSeconds\" must be 0.1 to 600");
    }
    if (auto it = fields.find("skipAfter"); it != fields.end()) {
        // Fractions below zero pass too, so -0.5 is kept as it is.
        if (InRange(*it, -1, maxVideoSeconds)) skipAfter = it->get<float>();
        else Join(errors, "\"skipAfter\" must be -1 (never) to 600");
    }
    return errors;
}

nlohmann::json AdUnitSettings::ToJson() const {
    return {{"fill", fill},
            {"latency", {latencyMin, latencyMax}},
            {"failureMessage", failureMessage},
            {"videoSeconds", videoSeconds},
            {"skipAfter", skipAfter}};
}

} // namespace rs
