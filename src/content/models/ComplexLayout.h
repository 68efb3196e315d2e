#pragma once

#include <array>

#include "platform/core/Vector3.h"

// Where everything stands at the service complex. The world geometry and the level data are
// both placed from these numbers, so a station moved here moves for the levels too. Keep the
// names stable: levels.json and the world builder refer to them.
//
// Axes: X east, Y up, Z north. Yaw is in degrees about Y: 0 faces north (+Z), 90 faces east (+X).
// All heights are ground level (y = 0) unless said otherwise.
namespace rs::ComplexLayout {

// A pose on the ground: where a vehicle or a prop stands and which way it faces.
struct Spot {
    Vector3 position;
    float yawDegrees = 0.0f;
};

// A straight strip of road from one centreline point to another.
struct RoadSegment {
    Vector3 from;
    Vector3 to;
    float width = 0.0f;
};

// A rectangle on the ground, min and max corners (y ignored).
struct Area {
    Vector3 min;
    Vector3 max;
};

// The whole complex; nothing is placed outside it.
inline constexpr float kHalfExtent = 120.0f;
inline constexpr Area kBounds{{-kHalfExtent, 0.0f, -kHalfExtent}, {kHalfExtent, 0.0f, kHalfExtent}};

// The main road: a square loop whose centreline runs at +-kLoopHalfSize on X and Z.
inline constexpr float kLoopHalfSize = 90.0f;
inline constexpr float kRoadWidth = 12.0f;
inline constexpr std::array<RoadSegment, 4> kRoadLoop{{
    {{-kLoopHalfSize, 0.0f, -kLoopHalfSize}, {kLoopHalfSize, 0.0f, -kLoopHalfSize}, kRoadWidth},  // south
    {{kLoopHalfSize, 0.0f, -kLoopHalfSize}, {kLoopHalfSize, 0.0f, kLoopHalfSize}, kRoadWidth},    // east
    {{kLoopHalfSize, 0.0f, kLoopHalfSize}, {-kLoopHalfSize, 0.0f, kLoopHalfSize}, kRoadWidth},    // north
    {{-kLoopHalfSize, 0.0f, kLoopHalfSize}, {-kLoopHalfSize, 0.0f, -kLoopHalfSize}, kRoadWidth},  // west
}};

// The avenue crosses the loop east to west along z = 0 and feeds every station's driveway.
inline constexpr float kAvenueWidth = 10.0f;
inline constexpr RoadSegment kAvenue{{-kLoopHalfSize, 0.0f, 0.0f}, {kLoopHalfSize, 0.0f, 0.0f}, kAvenueWidth};

// Driveways from the avenue to the stations and lots.
inline constexpr float kDrivewayWidth = 7.0f;
inline constexpr RoadSegment kWashDriveway{{-52.0f, 0.0f, 5.0f}, {-52.0f, 0.0f, 40.0f}, kDrivewayWidth};
inline constexpr RoadSegment kFuelDriveway{{50.0f, 0.0f, 5.0f}, {50.0f, 0.0f, 36.0f}, kDrivewayWidth};
inline constexpr RoadSegment kTyreDriveway{{-52.0f, 0.0f, -5.0f}, {-52.0f, 0.0f, -40.0f}, kDrivewayWidth};
inline constexpr RoadSegment kRepairDriveway{{50.0f, 0.0f, -5.0f}, {50.0f, 0.0f, -38.0f}, kDrivewayWidth};
inline constexpr RoadSegment kNorthLotDriveway{{0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 24.0f}, kDrivewayWidth};
inline constexpr RoadSegment kSouthLotDriveway{{0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -24.0f}, kDrivewayWidth};
inline constexpr RoadSegment kMakeoverDriveway{{74.0f, 0.0f, -5.0f}, {74.0f, 0.0f, -16.0f}, kDrivewayWidth};

// The gameplay scene's list of station objects (GameManager.serviceStations) in this order;
// a level's serviceStationNumber is one of these values.
enum class ServiceStation : int {
    WashBay0 = 0, WashBay1, TyreShop0, TyreShop1, FuelStation, RepairYard, MakeoverSpot, Count
};

// Fuel station (north-east): a canopy over four pumps in a row; a car fuels beside a pump,
// standing south of it and facing east.
inline constexpr Area kFuelForecourt{{34.0f, 0.0f, 36.0f}, {66.0f, 0.0f, 56.0f}};
inline constexpr Vector3 kFuelCanopyCentre{50.0f, 0.0f, 46.0f};
inline constexpr std::array<Vector3, 4> kFuelPumps{{
    {38.0f, 0.0f, 46.0f}, {46.0f, 0.0f, 46.0f}, {54.0f, 0.0f, 46.0f}, {62.0f, 0.0f, 46.0f}}};
inline constexpr std::array<Spot, 4> kFuelBays{{
    {{38.0f, 0.0f, 42.5f}, 90.0f}, {{46.0f, 0.0f, 42.5f}, 90.0f},
    {{54.0f, 0.0f, 42.5f}, 90.0f}, {{62.0f, 0.0f, 42.5f}, 90.0f}}};
// Where the pump attendant stands while fuelling, one per bay (north of the pump).
inline constexpr std::array<Spot, 4> kFuelAttendants{{
    {{38.0f, 0.0f, 44.5f}, 180.0f}, {{46.0f, 0.0f, 44.5f}, 180.0f},
    {{54.0f, 0.0f, 44.5f}, 180.0f}, {{62.0f, 0.0f, 44.5f}, 180.0f}}};

// Wash bays (north-west): two drive-through sheds side by side, entered from the south.
// Index = the level's serviceStationNumber for Wash levels.
inline constexpr std::array<Spot, 2> kWashBays{{{{-58.0f, 0.0f, 50.0f}, 0.0f}, {{-46.0f, 0.0f, 50.0f}, 0.0f}}};
inline constexpr Vector3 kWashBaySize{6.0f, 5.0f, 12.0f};

// Tyre shops (south-west): two open garages entered from the north (car faces south).
// Index = the level's serviceStationNumber for Tyre levels.
inline constexpr std::array<Spot, 2> kTyreShops{{{{-58.0f, 0.0f, -50.0f}, 180.0f}, {{-46.0f, 0.0f, -50.0f}, 180.0f}}};
inline constexpr Vector3 kTyreShopSize{7.0f, 5.0f, 10.0f};

// Repair yard (south-east): a fenced yard with one lift spot; the mechanic walks from his hut.
inline constexpr Area kRepairYardArea{{36.0f, 0.0f, -66.0f}, {64.0f, 0.0f, -38.0f}};
inline constexpr Spot kRepairSpot{{50.0f, 0.0f, -50.0f}, 180.0f};
inline constexpr Spot kRepairHut{{60.0f, 0.0f, -62.0f}, 270.0f};

// Makeover spot (east, off the avenue): the paint booth's turntable.
inline constexpr Spot kMakeoverSpot{{74.0f, 0.0f, -22.0f}, 180.0f};
inline constexpr Vector3 kMakeoverBoothSize{9.0f, 6.0f, 9.0f};

// Parking lots with numbered bays. North lot: bays nose north, entered from the driveway at
// x = 0. South lot: mirror image, bays nose south. Bay i of a lot is kNorthLotBays[i].
inline constexpr int kLotBayCount = 10;
inline constexpr float kLotBaySpacing = 4.0f;
inline constexpr float kLotBayLength = 5.5f;
inline constexpr Area kNorthLot{{-24.0f, 0.0f, 24.0f}, {24.0f, 0.0f, 42.0f}};
inline constexpr Area kSouthLot{{-24.0f, 0.0f, -42.0f}, {24.0f, 0.0f, -24.0f}};
inline constexpr std::array<Spot, kLotBayCount> kNorthLotBays{{
    {{-18.0f, 0.0f, 36.0f}, 0.0f}, {{-14.0f, 0.0f, 36.0f}, 0.0f}, {{-10.0f, 0.0f, 36.0f}, 0.0f},
    {{-6.0f, 0.0f, 36.0f}, 0.0f},  {{-2.0f, 0.0f, 36.0f}, 0.0f},  {{2.0f, 0.0f, 36.0f}, 0.0f},
    {{6.0f, 0.0f, 36.0f}, 0.0f},   {{10.0f, 0.0f, 36.0f}, 0.0f},  {{14.0f, 0.0f, 36.0f}, 0.0f},
    {{18.0f, 0.0f, 36.0f}, 0.0f}}};
inline constexpr std::array<Spot, kLotBayCount> kSouthLotBays{{
    {{-18.0f, 0.0f, -36.0f}, 180.0f}, {{-14.0f, 0.0f, -36.0f}, 180.0f}, {{-10.0f, 0.0f, -36.0f}, 180.0f},
    {{-6.0f, 0.0f, -36.0f}, 180.0f},  {{-2.0f, 0.0f, -36.0f}, 180.0f},  {{2.0f, 0.0f, -36.0f}, 180.0f},
    {{6.0f, 0.0f, -36.0f}, 180.0f},   {{10.0f, 0.0f, -36.0f}, 180.0f},  {{14.0f, 0.0f, -36.0f}, 180.0f},
    {{18.0f, 0.0f, -36.0f}, 180.0f}}};

// Ticket gates: a barrier across a driveway, the machine on the driver's right. The pose is the
// barrier's centre facing the way a car drives through; the car stops at the machine trigger.
enum class TicketGate : int { NorthLot = 0, SouthLot, Wash, Fuel, Tyre, Repair, Count };
inline constexpr std::array<Spot, 6> kTicketGates{{
    {{0.0f, 0.0f, 16.0f}, 0.0f},      // NorthLot, on its driveway, heading north
    {{0.0f, 0.0f, -16.0f}, 180.0f},   // SouthLot, heading south
    {{-52.0f, 0.0f, 24.0f}, 0.0f},    // Wash, heading north
    {{50.0f, 0.0f, 24.0f}, 0.0f},     // Fuel, heading north
    {{-52.0f, 0.0f, -24.0f}, 180.0f}, // Tyre, heading south
    {{50.0f, 0.0f, -24.0f}, 180.0f},  // Repair, heading south
}};
// From a gate's pose (in its own frame: +X right of the driver, +Z ahead).
inline constexpr Vector3 kTicketMachineOffset{3.2f, 0.0f, -1.0f};
inline constexpr Vector3 kTicketTriggerOffset{0.0f, 1.0f, -3.0f};
inline constexpr Vector3 kTicketTriggerSize{4.0f, 2.0f, 2.0f};
inline constexpr float kTicketBarrierLength = 6.0f;

// Start poses on the roads, all in driving direction.
enum class StartPoint : int {
    AvenueWest = 0, AvenueEast, AvenueCentre, LoopSouth, LoopNorth, LoopWest, LoopEast, LoopSouthWest,
    LoopNorthEast, Count
};
inline constexpr std::array<Spot, 9> kStartPoints{{
    {{-70.0f, 0.0f, -2.5f}, 90.0f},   // AvenueWest, eastbound lane
    {{70.0f, 0.0f, 2.5f}, 270.0f},    // AvenueEast, westbound lane
    {{-20.0f, 0.0f, -2.5f}, 90.0f},   // AvenueCentre, eastbound lane
    {{0.0f, 0.0f, -90.0f}, 270.0f},   // LoopSouth, westbound
    {{0.0f, 0.0f, 90.0f}, 90.0f},     // LoopNorth, eastbound
    {{-90.0f, 0.0f, 40.0f}, 180.0f},  // LoopWest, southbound
    {{90.0f, 0.0f, -40.0f}, 0.0f},    // LoopEast, northbound
    {{-60.0f, 0.0f, -90.0f}, 90.0f},  // LoopSouthWest, eastbound
    {{60.0f, 0.0f, 90.0f}, 270.0f},   // LoopNorthEast, westbound
}};

// Free mode starts here, on the avenue by the north lot.
inline constexpr Spot kFreeModeStart{{-8.0f, 0.0f, -2.5f}, 90.0f};

// Ambient traffic runs on the loop and the avenue; these are its lane offsets from a road's
// centreline (right-hand traffic).
inline constexpr float kLaneOffset = 2.5f;

} // namespace rs::ComplexLayout
