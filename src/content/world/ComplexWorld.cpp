#include "content/world/ComplexWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/models/PropMeshes.h"
#include "content/stations/WorldBehaviours.h"
#include "content/world/TrafficCars.h"
#include "content/world/WorldKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/kits/TrafficLane.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/media/Material.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Texture.h"
#include "platform/physics/Collider.h"

namespace rs {

using namespace world;
namespace L = ComplexLayout;

namespace {

constexpr float roadTop = 0.02f;   // roads and lots sit a hair above the grass

float YawOf(const L::RoadSegment& s) {
    const Vector3 d = s.to - s.from;
    return std::atan2(d.x, d.z) * Mathf::Rad2Deg;
}
float LengthOf(const L::RoadSegment& s) { return (s.to - s.from).magnitude(); }
Vector3 MidOf(const L::RoadSegment& s) { return (s.from + s.to) * 0.5f; }

// A road strip with its paint, in the segment's own frame (+Z along the road).
void Road(const std::string& name, Transform* parent, const L::RoadSegment& s, float extend, bool centreDashes,
          bool edgeLines) {
    const float length = LengthOf(s) + extend;
    const Vector3 mid = MidOf(s);
    GameObject* road = PavedSurface(name, parent, {mid.x, roadTop * 0.5f, mid.z}, {s.width, roadTop, length},
                               palette::asphalt, YawOf(s));
    MeshBuilder paint;
    if (centreDashes) {
        for (float z = -length * 0.5f + 1.5f; z < length * 0.5f - 1.5f; z += 6.0f) {
            paint.AddBox({0.2f, 0.01f, 3.0f}, palette::paint, {{0.0f, 0.0f, z + 1.5f}});
        }
    }
    if (edgeLines) {
        for (float side : {-1.0f, 1.0f}) {
            paint.AddBox({0.15f, 0.01f, length - 1.0f}, palette::paint, {{side * (s.width * 0.5f - 0.5f), 0.0f, 0.0f}});
        }
    }
    if (paint.vertexCount() == 0) return;
    GameObject* marks = GameObject::Create("Markings", road->transform());
    marks->transform()->SetLocalPosition({0.0f, roadTop * 0.5f + 0.006f, 0.0f});
    Show(marks, paint.Build("Markings"));
}

std::shared_ptr<Texture> ArrowTexture() {
    // Chevrons pointing towards -u; the strips are laid with -u along the way to go, so the
    // offset the controller adds every frame runs them forwards.
    // Edges carry partial alpha and the texture is filtered, so the chevrons stay smooth where
    // the road stretches them out in front of the car.
    // Drawn at four texels per unit of the shape's own 64x32 design, so the renderer's cut-out
    // edge follows a smooth line.
    constexpr int k = 4;
    auto texture = std::make_shared<Texture>(64 * k, 32 * k, Color32(255, 214, 40, 0));
    texture->name = "GuideArrows";
    texture->filterMode = FilterMode::Bilinear;
    for (int y = 0; y < 32 * k; ++y) {
        const float v = (float(y) + 0.5f) / float(k) - 0.5f;
        const float side = std::fabs(v - 15.5f) / 16.0f;
        for (int x = 0; x < 64 * k; ++x) {
            const float u = (float(x) + 0.5f) / float(k) - 0.5f;
            const float across = 5.5f - std::fabs(u - (18.0f + side * 26.0f));
            const float along = (0.85f - side) * 16.0f;
            const float cover = std::clamp(std::min(across, along) + 0.5f, 0.0f, 1.0f);
            if (cover > 0.0f) texture->SetPixel(x, y, Color32(255, 214, 40, uint8_t(std::lround(235.0f * cover))));
        }
    }
    // The arrows move by the material's offset; the picture itself is only drawn.
    texture->MarkNoLongerReadable();
    return texture;
}

// Guide arrows down the middle of a driveway, pointing from its start to its end.
void Arrows(const std::string& name, Transform* parent, const L::RoadSegment& s,
            const std::shared_ptr<Material>& material) {
    const float length = LengthOf(s);
    constexpr float tile = 4.0f;
    const int count = int(length / tile);
    if (count < 1) return;
    MeshBuilder strips;
    const float start = -float(count) * tile * 0.5f + tile * 0.5f;
    for (int i = 0; i < count; ++i) {
        // +90° about Y turns the plane's u (local +X) to point along -Z, back down the road.
        strips.AddPlane(tile, 2.4f, 1, Color::white(),
                        {{0.0f, 0.0f, start + float(i) * tile}, Quaternion::Euler(0.0f, 90.0f, 0.0f)});
    }
    const Vector3 mid = MidOf(s);
    GameObject* arrows = GameObject::Create(name, parent);
    arrows->transform()->SetPositionAndRotation({mid.x, roadTop + 0.02f, mid.z}, Yaw(YawOf(s)));
    Show(arrows, strips.Build("GuideArrows"), material);
}

// A kerb strip along a line: red and white blocks, drivable (its top is part of the road).
void Kerb(const std::string& name, Transform* parent, Vector3 from, Vector3 to) {
    const L::RoadSegment s{from, to, 0.5f};
    const float length = LengthOf(s);
    if (length < 1.0f) return;
    const Vector3 mid = MidOf(s);
    GameObject* kerb = GameObject::Create(name, parent);
    kerb->transform()->SetPositionAndRotation({mid.x, 0.075f, mid.z}, Yaw(YawOf(s)));
    MeshBuilder blocks;
    int k = 0;
    for (float z = -length * 0.5f; z < length * 0.5f - 0.01f; z += 2.0f, ++k) {
        const float l = std::min(2.0f, length * 0.5f - z);
        // On the ground and end to end: no underside, and ends only where the kerb ends.
        uint8_t faces = MeshBuilder::PlusX | MeshBuilder::MinusX | MeshBuilder::PlusY;
        if (k == 0) faces |= MeshBuilder::MinusZ;
        if (z + l >= length * 0.5f - 0.01f) faces |= MeshBuilder::PlusZ;
        blocks.AddBox({0.5f, 0.15f, l}, k % 2 ? palette::kerb : palette::kerbRed, {{0.0f, 0.0f, z + l * 0.5f}}, faces);
    }
    Show(kerb, blocks.Build("Kerb"));
    AddBoxCollider(kerb, Vector3::zero(), {0.5f, 0.15f, length}, true);
}

void Lot(const std::string& name, Transform* parent, const L::Area& area,
         const std::array<L::Spot, L::kLotBayCount>& bays) {
    const Vector3 centre{(area.min.x + area.max.x) * 0.5f, roadTop * 0.5f, (area.min.z + area.max.z) * 0.5f};
    GameObject* lot = PavedSurface(name, parent, centre, {area.max.x - area.min.x, roadTop, area.max.z - area.min.z},
                              palette::lot);
    MeshBuilder paint;
    const float half = L::kLotBaySpacing * 0.5f;
    for (const L::Spot& bay : bays) {
        const Vector3 p = bay.position - Vector3(centre.x, 0.0f, centre.z);
        for (float side : {-half, half}) {
            paint.AddBox({0.15f, 0.01f, L::kLotBayLength}, palette::paint, {{p.x + side, 0.0f, p.z}});
        }
        // The head line at the nose end of the bay.
        const float nose = std::cos(bay.yawDegrees * Mathf::Deg2Rad) * L::kLotBayLength * 0.5f;
        paint.AddBox({L::kLotBaySpacing, 0.01f, 0.15f}, palette::paint, {{p.x, 0.0f, p.z + nose}});
        // The bay's number on the aisle in front of its mouth, as the objectives name it,
        // clear of the level's blue marking over the bay itself.
        const int number = int(&bay - bays.data()) + 1;
        PropMeshes::AddNumber(paint, number, {p.x, 0.0f, p.z - nose * 1.75f}, bay.yawDegrees, palette::paint);
    }
    GameObject* marks = GameObject::Create("Bays", lot->transform());
    marks->transform()->SetLocalPosition({0.0f, roadTop * 0.5f + 0.006f, 0.0f});
    Show(marks, paint.Build("Bays"));
}

GameObject* Building(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color wall,
                     Color roof) {
    GameObject* b = Solid(name, parent, {centre.x, size.y * 0.5f, centre.z}, size, wall);
    GameObject* top = GameObject::Create("Roof", b->transform());
    top->transform()->SetLocalPosition({0.0f, size.y * 0.5f + 0.3f, 0.0f});
    MeshBuilder parts;
    parts.AddBox({size.x + 0.8f, 0.6f, size.z + 0.8f}, roof);
    // A row of windows on the long sides.
    for (float x = -size.x * 0.5f + 2.0f; x < size.x * 0.5f - 1.0f; x += 3.0f) {
        for (float side : {-1.0f, 1.0f}) {
            parts.AddBox({1.6f, 1.2f, 0.1f}, palette::glass, {{x + 0.5f, -size.y * 0.5f, side * (size.z * 0.5f + 0.02f)}});
        }
    }
    Show(top, parts.Build("Roof"));
    return b;
}

void Tree(Transform* parent, Vector3 at, int index) {
    GameObject* tree = GameObject::Create("Tree" + std::to_string(index), parent);
    tree->transform()->SetPosition(at);
    const float h = 3.0f + float(index % 3);
    Show(tree, MeshBuilder()
                   .AddCylinder(0.3f, h * 0.5f, 6, palette::trunk, {{0.0f, h * 0.25f, 0.0f}})
                   .AddBox({2.6f, h * 0.5f, 2.6f}, palette::leaves,
                           {{0.0f, h * 0.7f, 0.0f}, Quaternion::Euler(0.0f, float(index * 37), 0.0f)})
                   .AddBox({1.6f, h * 0.3f, 1.6f}, palette::leaves, {{0.0f, h * 1.05f, 0.0f}})
                   .Build("Tree"));
    AddBoxCollider(tree, {0.0f, h * 0.25f, 0.0f}, {0.6f, h * 0.5f, 0.6f}, false);
}

void BuildRoads(ComplexWorld& w, Transform* parent) {
    for (std::size_t i = 0; i < L::kRoadLoop.size(); ++i) {
        Road("Loop" + std::to_string(i), parent, L::kRoadLoop[i], L::kRoadWidth, true, true);
    }
    Road("Avenue", parent, L::kAvenue, -L::kRoadWidth, true, false);
    const std::pair<const char*, const L::RoadSegment*> driveways[] = {
        {"WashDriveway", &L::kWashDriveway},         {"FuelDriveway", &L::kFuelDriveway},
        {"TyreDriveway", &L::kTyreDriveway},         {"RepairDriveway", &L::kRepairDriveway},
        {"NorthLotDriveway", &L::kNorthLotDriveway}, {"SouthLotDriveway", &L::kSouthLotDriveway},
        {"MakeoverDriveway", &L::kMakeoverDriveway},
    };
    for (const auto& [name, segment] : driveways) {
        Road(name, parent, *segment, 0.0f, false, false);
        Arrows(std::string(name) + "Arrows", parent, *segment, w.arrowsMat);
    }
}

void BuildKerbs(Transform* parent) {
    const float outer = L::kLoopHalfSize + L::kRoadWidth * 0.5f + 0.25f;
    const float inner = L::kLoopHalfSize - L::kRoadWidth * 0.5f - 0.25f;
    Kerb("KerbOuterSouth", parent, {-outer, 0, -outer}, {outer, 0, -outer});
    Kerb("KerbOuterEast", parent, {outer, 0, -outer}, {outer, 0, outer});
    Kerb("KerbOuterNorth", parent, {outer, 0, outer}, {-outer, 0, outer});
    Kerb("KerbOuterWest", parent, {-outer, 0, outer}, {-outer, 0, -outer});
    Kerb("KerbInnerSouth", parent, {-inner, 0, -inner}, {inner, 0, -inner});
    Kerb("KerbInnerNorth", parent, {inner, 0, inner}, {-inner, 0, inner});
    // East and west inner kerbs leave the avenue's mouth open.
    const float mouth = L::kAvenueWidth * 0.5f + 0.5f;
    Kerb("KerbInnerEastS", parent, {inner, 0, -inner}, {inner, 0, -mouth});
    Kerb("KerbInnerEastN", parent, {inner, 0, mouth}, {inner, 0, inner});
    Kerb("KerbInnerWestS", parent, {-inner, 0, -mouth}, {-inner, 0, -inner});
    Kerb("KerbInnerWestN", parent, {-inner, 0, inner}, {-inner, 0, mouth});
}

void BuildSurroundings(Transform* parent) {
    Building("Diner", parent, {0.0f, 0.0f, 60.0f}, {26.0f, 5.0f, 10.0f}, palette::wall, palette::fuelRed);
    Building("Office", parent, {0.0f, 0.0f, -60.0f}, {22.0f, 6.0f, 10.0f}, palette::wall, palette::roof);
    Building("Motel", parent, {-74.0f, 0.0f, 72.0f}, {14.0f, 7.0f, 10.0f}, Color(0.98f, 0.85f, 0.6f, 1.0f),
             palette::washBlue);
    Building("Garage", parent, {-74.0f, 0.0f, -72.0f}, {14.0f, 5.0f, 10.0f}, palette::wall, palette::tyreOrange);
    Building("Store", parent, {75.0f, 0.0f, 72.0f}, {14.0f, 6.0f, 10.0f}, Color(0.75f, 0.9f, 0.8f, 1.0f),
             palette::repairGreen);
    Building("Warehouse", parent, {75.0f, 0.0f, -72.0f}, {14.0f, 8.0f, 12.0f}, palette::steel, palette::roof);

    // Trees between the loop and the fence, a wall round the edge so nobody drives off the map.
    int index = 0;
    const float ring = L::kLoopHalfSize + 16.0f;
    for (float t = -ring; t <= ring; t += 18.0f) {
        Tree(parent, {t, 0.0f, ring}, index++);
        Tree(parent, {t, 0.0f, -ring}, index++);
        if (std::fabs(t) < ring - 1.0f) {
            Tree(parent, {ring, 0.0f, t}, index++);
            Tree(parent, {-ring, 0.0f, t}, index++);
        }
    }
    const float edge = L::kHalfExtent - 0.5f, span = L::kHalfExtent * 2.0f;
    Solid("WallNorth", parent, {0.0f, 1.0f, edge}, {span, 2.0f, 1.0f}, palette::wall);
    Solid("WallSouth", parent, {0.0f, 1.0f, -edge}, {span, 2.0f, 1.0f}, palette::wall);
    Solid("WallEast", parent, {edge, 1.0f, 0.0f}, {1.0f, 2.0f, span}, palette::wall);
    Solid("WallWest", parent, {-edge, 1.0f, 0.0f}, {1.0f, 2.0f, span}, palette::wall);
}

void BuildTraffic(ComplexWorld& w, Transform* parent) {
    // Right-hand traffic both ways round the loop: anticlockwise on the outer lane, clockwise
    // on the inner one.
    const float outer = L::kLoopHalfSize + L::kLaneOffset, inner = L::kLoopHalfSize - L::kLaneOffset;
    GameObject* lanes = GameObject::Create("TrafficLanes", parent);
    auto* anticlockwise = GameObject::Create("LoopOuter", lanes->transform())->AddComponent<TrafficLane>();
    anticlockwise->waypoints = {{-outer, 0, -outer}, {outer, 0, -outer}, {outer, 0, outer}, {-outer, 0, outer}};
    anticlockwise->loop = true;
    anticlockwise->speedLimitKmh = 40.0f;
    auto* clockwise = GameObject::Create("LoopInner", lanes->transform())->AddComponent<TrafficLane>();
    clockwise->waypoints = {{-inner, 0, -inner}, {-inner, 0, inner}, {inner, 0, inner}, {inner, 0, -inner}};
    clockwise->loop = true;
    clockwise->speedLimitKmh = 40.0f;

    GameObject* system = GameObject::Create("Traffic", parent);
    w.traffic = system->AddComponent<TrafficSystem>();
    w.traffic->lanes = {anticlockwise, clockwise};
    w.traffic->vehicleTemplates = TrafficCarTemplates();
    w.traffic->maxVehicles = 8;
    w.traffic->seed = 7;
}

} // namespace

ComplexWorld BuildComplexWorld() {
    ComplexWorld w;
    w.serviceStations.assign(ComplexWorld::StationCount, nullptr);
    w.root = GameObject::Create("Complex");
    Transform* root = w.root->transform();

    w.arrowsMat = Material::Create("GuideArrows", ShaderKind::Cutout);
    w.arrowsMat->mainTexture = ArrowTexture();

    // One ground slab under the whole complex carries every wheel.
    const float span = L::kHalfExtent * 2.0f + 20.0f;
    // Nothing lies under the ground for it to shade.
    Solid("Ground", root, {0.0f, -0.5f, 0.0f}, {span, 1.0f, span}, palette::grass, true)
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;

    GameObject* roads = GameObject::Create("Roads", root);
    BuildRoads(w, roads->transform());
    BuildKerbs(roads->transform());
    GameObject* lots = GameObject::Create("ParkingLots", root);
    Lot("NorthLot", lots->transform(), L::kNorthLot, L::kNorthLotBays);
    Lot("SouthLot", lots->transform(), L::kSouthLot, L::kSouthLotBays);

    GameObject* stations = GameObject::Create("Stations", root);
    world::BuildWashBays(w, stations->transform());
    world::BuildTyreShops(w, stations->transform());
    world::BuildRepairYard(w, stations->transform());
    world::BuildMakeoverSpot(w, stations->transform());
    world::BuildFuelStation(w, stations->transform());
    GameObject* gates = GameObject::Create("TicketGates", root);
    world::BuildTicketGates(w, gates->transform());
    BuildWorldBehaviours(w);

    GameObject* scenery = GameObject::Create("Scenery", root);
    BuildSurroundings(scenery->transform());
    BuildTraffic(w, root);

    // Repair levels drop this over the vehicle; its dent-making parts are added with the repair.
    w.damageRig = GameObject::Create("DamageRig", root);
    w.damageRig->SetActive(false);

    GameObject* freeMode = GameObject::Create("FreeModePos", root);
    freeMode->transform()->SetPositionAndRotation(L::kFreeModeStart.position + Vector3(0.0f, 0.3f, 0.0f),
                                                  Yaw(L::kFreeModeStart.yawDegrees));
    w.freeModePos = freeMode->transform();

    // Walls, pillars and fences are slick: a car pushed along one slides on instead of pinning
    // to it at walking pace. What the wheels roll on keeps its grip.
    for (Collider* c : w.root->GetComponentsInChildren<Collider>(true)) {
        if (!c->isTrigger && !c->attachedRigidbody() && !c->gameObject()->CompareTag("Ground")) c->SetFriction(0.0f);
    }
    return w;
}

} // namespace rs
