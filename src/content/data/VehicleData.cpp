/*
 * Turns the text of a vehicle file into a list of VehicleData, going from ShippedVehicles through
 * LoadVehicles and ParseVehicles to ReadVehicle for each array entry. A vehicle starts out as the
 * built-in one and is overwritten field by field, so an error costs only the field it is in and
 * the others keep what the file says. A file that is unusable as a whole gives a list with just
 * the built-in vehicle, so a returned list is never empty. ParseVehicles finishes by making
 * vehicle 0 free.
 */
#include "content/data/VehicleData.h"

#include <nlohmann/json.hpp>

#include "content/data/DataFiles.h"
#include "content/data/JsonFields.h"
#include "platform/core/Log.h"

namespace rs {

namespace {

// The position is cast to VehicleShape and back, so the order must match that enum.
const std::vector<std::string_view>& ShapeNames() {
    static const std::vector<std::string_view> names = {"Hatchback", "Sedan", "Pickup", "Van",   "Suv",
                                                        "Sports",    "Taxi",  "Police", "Ambulance", "Bus",
                                                        "Jeep",      "Mini",  "Truck",  "Muscle", "Limo"};
    return names;
}

// A vehicle nobody priced must not be free, and must never pay the player for buying it.
constexpr int kFallbackPrice = 10000;

// HexColor works on three components, so these two convert around it. Alpha is not read from the
// file: it is dropped one way and set to 1 the other.
Color ToColor(const Vector3& v) { return Color(v.x, v.y, v.z, 1.0f); }
Vector3 ToVec(const Color& c) { return Vector3(c.r, c.g, c.b); }

// Each read passes the value already in `d` as its fallback, so `d` must hold sensible values
// before the first read. The vehicle is returned even when it has errors; they only add to
// `problems`.
VehicleData ReadVehicle(const nlohmann::json& entry, int index, std::string_view fileName, int& problems) {
    VehicleData d = VehicleData::Fallback();
    d.index = index;
    d.name = "Vehicle " + std::to_string(index);
    // Vehicle 0 must cost nothing, so a missing price there falls back to 0; for the others it
    // falls back to kFallbackPrice.
    d.price = index == 0 ? 0 : kFallbackPrice;
    const std::string context = std::string(fileName) + ": vehicle " + std::to_string(index);
    if (!entry.is_object()) {
        Log::Error(context, ": is ", DescribeJson(entry), ", expected an object; using the built-in vehicle");
        ++problems;
        return d;
    }
    // No consequence text is passed, so each log line names the value used instead, which fits a
    // vehicle that is repaired field by field.
    JsonFields f(entry, context);
    const int storedIndex = f.Integer("index", 0, VehicleData::kCount - 1, index);
    if (storedIndex != index) {
        // The position in the array wins: `d.index` keeps the value set above whatever the file
        // stores.
        f.Fail("index", "is " + std::to_string(storedIndex) + " at position " + std::to_string(index),
               "position " + std::to_string(index));
    }
    d.name = f.String("name", 40, d.name);
    // The lower bound of 0 rejects negative prices, which then read as the fallback price.
    d.price = f.Integer("price", 0, VehicleData::kMaxPrice, d.price);
    d.speed = f.Number("speed", 0, 1, d.speed);
    d.braking = f.Number("braking", 0, 1, d.braking);
    d.handling = f.Number("handling", 0, 1, d.handling);
    d.cameraDistance = f.Number("cameraDistance", 2, 30, d.cameraDistance);
    d.shape = VehicleShape(f.Choice("shape", ShapeNames(), int(d.shape)));

    // If "colors" is missing it is reported and reads as empty, so the three colours stay those of
    // the built-in vehicle.
    JsonFields colors = f.Object("colors");
    d.bodyColor = ToColor(colors.HexColor("body", ToVec(d.bodyColor)));
    d.accentColor = ToColor(colors.HexColor("accent", ToVec(d.accentColor)));
    d.trimColor = ToColor(colors.HexColor("trim", ToVec(d.trimColor)));

    JsonFields driving = f.Object("driving");
    // A reference, so the reads below write straight into `d`, over the figures that Fallback put
    // there.
    VehicleSpec& s = d.spec;
    s.mass = driving.Number("mass", 300, 20000, s.mass);
    s.maxMotorTorque = driving.Number("maxMotorTorque", 100, 60000, s.maxMotorTorque);
    s.topSpeedKmh = driving.Number("topSpeedKmh", 20, 400, s.topSpeedKmh);
    s.brakeForce = driving.Number("brakeForce", 500, 200000, s.brakeForce);
    // Separate from the top-level "handling" read earlier; the two are stored in different fields
    // and may differ.
    s.handling = driving.Number("handling", 0, 1, s.handling);
    // The Has tests mark the optional driving fields: leaving one out is no problem and keeps the
    // value already in the spec, while one that is present must pass its range check.
    if (driving.Has("maxSteerAngle")) s.maxSteerAngle = driving.Number("maxSteerAngle", 5, 60, s.maxSteerAngle);
    if (driving.Has("driveWheels")) s.driveWheels = driving.Integer("driveWheels", 0, 2, s.driveWheels);
    if (driving.Has("tyreGrip")) s.tyreGrip = driving.Number("tyreGrip", 0.5f, 10, s.tyreGrip);
    if (driving.Has("reverseTopSpeedKmh")) {
        s.reverseTopSpeedKmh = driving.Number("reverseTopSpeedKmh", 5, 60, s.reverseTopSpeedKmh);
    }
    // The readers for colours and driving share this count, so adding theirs as well would count
    // the same errors twice.
    problems += f.errors();
    return d;
}

// Holds Fallback as it is, without the name and price ReadVehicle would give it.
VehicleList BuiltIn(int problems) {
    VehicleList list;
    list.vehicles.push_back(VehicleData::Fallback());
    list.problems = problems;
    return list;
}

} // namespace

// Values outside the table give "Unknown" instead of an out-of-range read.
std::string_view VehicleShapeName(VehicleShape shape) {
    const int i = int(shape);
    return i >= 0 && std::size_t(i) < ShapeNames().size() ? ShapeNames()[std::size_t(i)] : "Unknown";
}

// Sets only part of the spec. Steering angle, tyre grip and reverse speed keep the defaults of
// VehicleSpec, and ReadVehicle then replaces index, name and price.
VehicleData VehicleData::Fallback() {
    VehicleData d;
    d.spec.mass = 1100.0f;
    d.spec.maxMotorTorque = 2400.0f;
    d.spec.topSpeedKmh = 140.0f;
    d.spec.brakeForce = 9000.0f;
    d.spec.handling = 0.5f;
    d.spec.driveWheels = 0;
    return d;
}

VehicleList ParseVehicles(std::string_view text, std::string_view fileName) {
    const std::string file(fileName);
    nlohmann::json root;
    try {
        root = ParseDataJson(text);
    } catch (const nlohmann::json::exception& e) {
        Log::Error(file, ": malformed JSON (", e.what(), "); using the built-in vehicle 0");
        return BuiltIn(1);
    }
    if (!root.is_object() || !root.contains("vehicles") || !root["vehicles"].is_array()) {
        Log::Error(file, ": field \"vehicles\" is missing or not an array; using the built-in vehicle 0");
        return BuiltIn(1);
    }
    const nlohmann::json& entries = root["vehicles"];
    if (entries.empty()) {
        Log::Error(file, ": field \"vehicles\" is empty; using the built-in vehicle 0");
        return BuiltIn(1);
    }
    VehicleList list;
    // One problem whatever the difference. A short file gives a short list, so an index below
    // kCount need not exist in it.
    if (entries.size() != std::size_t(VehicleData::kCount)) {
        Log::Error(file, ": ", entries.size(), " vehicles, expected ", VehicleData::kCount,
                   entries.size() > std::size_t(VehicleData::kCount) ? "; the extra ones are ignored" : "");
        ++list.problems;
    }
    const std::size_t count = std::min(entries.size(), std::size_t(VehicleData::kCount));
    for (std::size_t i = 0; i < count; ++i) {
        list.vehicles.push_back(ReadVehicle(entries[i], int(i), fileName, list.problems));
    }
    // Vehicle 0 is everybody's first car, owned without buying.
    if (list.vehicles[0].price != 0) {
        // Element 0 exists because an empty array has already returned. A price of 500, say,
        // passes the range check in ReadVehicle and is caught only here.
        Log::Error(file, ": vehicle 0: field \"price\" is ", list.vehicles[0].price,
                   ", expected 0 (the first vehicle is free); using 0");
        list.vehicles[0].price = 0;
        ++list.problems;
    }
    return list;
}

VehicleList LoadVehicles(const std::filesystem::path& file) {
    const std::string name = file.filename().empty() ? std::string("vehicles.json") : file.filename().string();
    const std::optional<std::string> text = DataFiles::Read(file);
    if (!text) {
        Log::Error(name, ": using the built-in vehicle 0");
        // An unreadable file counts as one problem, the same as an unparsable one.
        return BuiltIn(1);
    }
    return ParseVehicles(*text, name);
}

// Loaded on the first call and kept until the program ends, so the returned reference stays valid.
// The problem count is not passed on; only the log tells of it.
const std::vector<VehicleData>& ShippedVehicles() {
    static const std::vector<VehicleData> vehicles = [] {
        const std::filesystem::path file = DataFiles::Find("vehicles.json");
        if (file.empty()) {
            Log::Error("vehicles.json: not found in ", DataFiles::Where(),
                       "; using the built-in vehicle 0");
            return BuiltIn(1).vehicles;
        }
        return LoadVehicles(file).vehicles;
    }();
    return vehicles;
}

} // namespace rs
