#pragma once

#include <memory>
#include <vector>

#include "content/models/ComplexLayout.h"

namespace rs {

class GameObject;
class Material;
class ParticleSystem;
class Transform;
class TrafficSystem;

// The roadside service complex as one static world, laid out from ComplexLayout.
struct ComplexWorld {
    // Station roots, indexed by a level's serviceStationNumber; each has an empty "Rig" child
    // where its service sequence's moving parts go.
    // The order is the layout's, which the level data's station numbers follow.
    enum StationIndex : int {
        WashBay0 = int(ComplexLayout::ServiceStation::WashBay0),
        WashBay1 = int(ComplexLayout::ServiceStation::WashBay1),
        TyreShop0 = int(ComplexLayout::ServiceStation::TyreShop0),
        TyreShop1 = int(ComplexLayout::ServiceStation::TyreShop1),
        FuelStation = int(ComplexLayout::ServiceStation::FuelStation),
        RepairYard = int(ComplexLayout::ServiceStation::RepairYard),
        MakeoverSpot = int(ComplexLayout::ServiceStation::MakeoverSpot),
        StationCount = int(ComplexLayout::ServiceStation::Count)
    };

    GameObject* root = nullptr;
    std::vector<GameObject*> serviceStations;
    std::vector<GameObject*> fuelAttendants;   // one per fuel bay, Animator with bool "Fill"
    std::vector<GameObject*> ticketGates;      // by ComplexLayout::TicketGate
    GameObject* damageRig = nullptr;           // hidden; shown over the vehicle on repair levels
    Transform* freeModePos = nullptr;
    TrafficSystem* traffic = nullptr;
    std::shared_ptr<Material> arrowsMat;       // the scrolling guide arrows
};

ComplexWorld BuildComplexWorld();

// Station builders, one per kind, under `parent`; each returns the station roots it made.
namespace world {
void BuildWashBays(ComplexWorld& w, Transform* parent);
void BuildTyreShops(ComplexWorld& w, Transform* parent);
void BuildRepairYard(ComplexWorld& w, Transform* parent);
void BuildMakeoverSpot(ComplexWorld& w, Transform* parent);
void BuildFuelStation(ComplexWorld& w, Transform* parent);
void BuildTicketGates(ComplexWorld& w, Transform* parent);
} // namespace world

} // namespace rs
