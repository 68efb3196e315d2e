#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/kits/VehicleSpec.h"

namespace rs {

// The low-poly body a vehicle is built with; each has its own proportions and extras.
enum class VehicleShape : int {
    Hatchback, Sedan, Pickup, Van, Suv, Sports, Taxi, Police, Ambulance, Bus, Jeep, Mini, Truck, Muscle, Limo, Count
};

// One showroom entry as stored in vehicles.json: what the showroom shows and sells, how the
// car drives, and what it looks like.
struct VehicleData {
    static constexpr int kCount = 15;   // showroom indices 0..14
    static constexpr int kMaxPrice = 10'000'000;

    int index = 0;
    std::string name = "Hatchback";
    int price = 0;
    float speed = 0.4f;      // showroom bars, 0..1
    float braking = 0.4f;
    float handling = 0.5f;
    float cameraDistance = 6.0f;
    VehicleShape shape = VehicleShape::Hatchback;
    Color bodyColor{0.85f, 0.22f, 0.18f};
    Color accentColor{0.95f, 0.95f, 0.95f};
    Color trimColor{0.12f, 0.12f, 0.13f};
    VehicleSpec spec;   // geometry fields are filled from the shape, not from the file

    // Built-in vehicle 0, what the game drives when the file cannot be used at all.
    static VehicleData Fallback();
};

std::string_view VehicleShapeName(VehicleShape shape);

// Entries and how many problems were logged while reading them.
struct VehicleList {
    std::vector<VehicleData> vehicles;
    int problems = 0;
};

// Reads a vehicles.json text. Never throws: a text that cannot be used at all gives the
// built-in vehicle 0; a bad field logs one line and takes its fallback.
VehicleList ParseVehicles(std::string_view text, std::string_view fileName = "vehicles.json");
VehicleList LoadVehicles(const std::filesystem::path& file);
// The shipped vehicles.json, read once per run.
const std::vector<VehicleData>& ShippedVehicles();

} // namespace rs
