#pragma once

#include <array>
#include <memory>

#include "content/data/VehicleData.h"
#include "platform/core/Vector3.h"

namespace rs {

class Mesh;

// Proportions of a body shape; the car's origin is on the ground under its middle, nose to +Z.
struct VehicleProportions {
    float length = 4.0f;
    float width = 1.8f;
    float bodyHeight = 0.6f;   // the lower body box
    float rideHeight = 0.35f;  // ground to the bottom of the body
    float wheelRadius = 0.34f;
    float wheelWidth = 0.26f;
    float wheelBase = 2.5f;
};

VehicleProportions ProportionsOf(VehicleShape shape);
// Wheel centres at rest in the car's frame: front left, front right, rear left, rear right.
std::array<Vector3, 4> WheelPositions(const VehicleProportions& p);

// The whole body (cabin, glass, lights, roof extras) as one vertex-coloured mesh.
std::shared_ptr<Mesh> VehicleBodyMesh(const VehicleData& vehicle);
// One wheel, axle along X, centred on its origin.
std::shared_ptr<Mesh> VehicleWheelMesh(const VehicleProportions& p, const Color& rim);

} // namespace rs
