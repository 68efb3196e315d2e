/*
 * Builds the fixed shell of each service station (boxes, floor paint, signs, colliders) and the
 * gantries over the ticket gates. BuildComplexWorld calls the six builders after sizing
 * w.serviceStations. The five station builders record their root there through StationRoot, and
 * the fuel and gate builders also append to w.fuelAttendants and w.ticketGates.
 * BuildWorldBehaviours reads the stations and attendants afterwards, so it has to run last. Two
 * frames are mixed throughout: parts hung on a station mostly use its local frame, while yards,
 * fences and islands are placed in world coordinates under the shared parent.
 */
#include <string>

#include "content/stations/TyreShopRig.h"
#include "content/stations/WashBayRig.h"
#include "content/world/ComplexWorld.h"
#include "content/world/WorldKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/AnimationClip.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/MeshBuilder.h"

namespace rs::world {

namespace L = ComplexLayout;

namespace {

// Creates the empty root that a station's parts hang from, at the spot's world pose, and gives it
// the "Rig" child that the wash and tyre builders look up by name.
GameObject* StationRoot(ComplexWorld& w, int index, const char* name, Transform* parent, const L::Spot& spot) {
    GameObject* root = GameObject::Create(name, parent);
    root->transform()->SetPositionAndRotation(spot.position, Yaw(spot.yawDegrees));
    // The service sequence's moving parts (brushes, jacks, workers) are added here later.
    GameObject::Create("Rig", root->transform());
    // The slot is written by index, not appended, so the vector must already hold StationCount
    // entries. Using an index twice replaces the pointer but leaves the first root in the scene.
    w.serviceStations[std::size_t(index)] = root;
    return root;
}

// Walls of a station in its own frame (+Z is the way the car drives in).
GameObject* LocalWall(const char* name, GameObject* station, Vector3 localCentre, Vector3 size, Color color) {
    GameObject* wall = GameObject::Create(name, station->transform());
    wall->transform()->SetLocalPosition(localCentre);
    Show(wall, MeshBuilder::Box(size, color));
    // The box mesh is centred on its object, so a zero centre and the same size make the collider
    // match what is seen. The last argument is false for walls and posts; the drivable kerbs pass
    // true.
    AddBoxCollider(wall, Vector3::zero(), size, false);
    return wall;
}

// A drive-through shed: two side walls and a roof, open at both ends.
void Shed(GameObject* station, Vector3 size, Color accent, bool backWall) {
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    // The walls are 0.5 thick and centred 0.25 beyond the half width, so size.x is the clear width
    // between them. With a size.x of 6, say, the left wall fills x from -3.5 to -3.
    LocalWall("WallLeft", station, {-hx - 0.25f, size.y * 0.5f, 0.0f}, {0.5f, size.y, size.z}, palette::wall);
    LocalWall("WallRight", station, {hx + 0.25f, size.y * 0.5f, 0.0f}, {0.5f, size.y, size.z}, palette::wall);
    // The extra 1.0 of width covers the thickness of both side walls and closes the corners. The
    // wall stands at the +Z end, so a car can then leave only by backing out.
    if (backWall) LocalWall("WallBack", station, {0.0f, size.y * 0.5f, hz + 0.25f}, {size.x + 1.0f, size.y, 0.5f},
                            palette::wall);
    GameObject* roof = GameObject::Create("Roof", station->transform());
    // Half of the roof's 0.4 thickness puts its underside exactly on the wall tops at size.y. The
    // second box is a fascia across the -Z entrance, overlapping the roof's front edge by 0.05 so
    // no gap shows.
    roof->transform()->SetLocalPosition({0.0f, size.y + 0.2f, 0.0f});
    Show(roof, MeshBuilder()
                   .AddBox({size.x + 1.6f, 0.4f, size.z + 0.6f}, accent)
                   .AddBox({size.x + 1.7f, 0.8f, 0.3f}, palette::wall, {{0.0f, 0.3f, -hz - 0.4f}})
                   .Build("Roof"));
    // Floor paint: the stop line the car aims for.
    GameObject* mark = GameObject::Create("StopLine", station->transform());
    // The cross line lies 2.4 ahead of the station's origin, where the car stands. The two long
    // stripes run 0.6 in from the side walls as lane guides. This is paint only, with no collider.
    mark->transform()->SetLocalPosition({0.0f, 0.03f, 0.0f});
    Show(mark, MeshBuilder()
                   .AddBox({size.x - 0.6f, 0.02f, 0.3f}, palette::lineYellow, {{0.0f, 0.0f, 2.4f}})
                   .AddBox({0.2f, 0.02f, size.z - 1.0f}, palette::lineYellow, {{-size.x * 0.5f + 0.6f, 0.0f, 0.0f}})
                   .AddBox({0.2f, 0.02f, size.z - 1.0f}, palette::lineYellow, {{size.x * 0.5f - 0.6f, 0.0f, 0.0f}})
                   .Build("StopLine"));
}

// The controller is built on the first call and shared by all attendants; each one has its own
// Animator to play it.
std::shared_ptr<AnimatorController> AttendantController() {
    // Idle by the pump; "Fill" raises the nozzle arm to the car and holds it there.
    static const std::shared_ptr<AnimatorController> controller = [] {
        // Both clips loop, and each starts and ends on the same angle so the arm doesn't jump when
        // the loop restarts. The "Arm" in the keys must match the name of the child that Attendant
        // creates.
        auto idle = std::make_shared<AnimationClip>("AttendantIdle", 2.0f, true);
        idle->AddKey("Arm", AnimatedProperty::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 1.0f, {6.0f, 0.0f, 0.0f})
            .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 2.0f, {0.0f, 0.0f, 0.0f});
        // The arm hangs along -Y, so -70 degrees about X swings it forward towards +Z, stopping 20
        // degrees below level. The middle key at -74 adds a slight sway while the pose is held.
        auto fill = std::make_shared<AnimationClip>("AttendantFill", 1.0f, true);
        fill->AddKey("Arm", AnimatedProperty::LocalEulerAngles, 0.0f, {-70.0f, 0.0f, 0.0f})
            .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 0.5f, {-74.0f, 0.0f, 0.0f})
            .AddKey("Arm", AnimatedProperty::LocalEulerAngles, 1.0f, {-70.0f, 0.0f, 0.0f});
        auto c = std::make_shared<AnimatorController>("Attendant");
        // Fill is a bool rather than a one-shot trigger, so the attendant stays in Filling until
        // something sets it back to false.
        c->AddParameter("Fill", AnimatorParameterType::Bool)
            .AddState("Idle", idle)
            .AddState("Filling", fill)
            .AddTransition({"Idle", "Filling", {{"Fill", AnimatorConditionMode::If, 0.0f}}, false, 1.0f})
            .AddTransition({"Filling", "Idle", {{"Fill", AnimatorConditionMode::IfNot, 0.0f}}, false, 1.0f});
        return c;
    }();
    return controller;
}

// Builds one attendant at a world pose, even though the parent is the station. The body is a
// single mesh standing on its origin, and the arm is a separate child so that it can be animated
// alone.
GameObject* Attendant(const std::string& name, Transform* parent, const L::Spot& spot) {
    GameObject* person = GameObject::Create(name, parent);
    person->transform()->SetPositionAndRotation(spot.position, Yaw(spot.yawDegrees));
    Show(person, MeshBuilder()
                     .AddBox({0.5f, 0.8f, 0.3f}, palette::dark, {{0.0f, 0.4f, 0.0f}})
                     .AddBox({0.6f, 0.7f, 0.35f}, palette::fuelRed, {{0.0f, 1.15f, 0.0f}})
                     .AddBox({0.32f, 0.32f, 0.32f}, Color(0.95f, 0.78f, 0.62f, 1.0f), {{0.0f, 1.68f, 0.0f}})
                     .AddBox({0.36f, 0.1f, 0.36f}, palette::fuelRed, {{0.0f, 1.88f, 0.0f}})
                     .Build("Attendant"));
    // The arm pivots at the shoulder so the clip lifts the nozzle.
    GameObject* arm = GameObject::Create("Arm", person->transform());
    // The offset of 0.38 is half the torso width (0.3) plus half the arm width (0.08), so the arm
    // touches the torso's side. The arm mesh runs downwards from its own origin, which makes that
    // origin the shoulder joint.
    arm->transform()->SetLocalPosition({0.38f, 1.45f, 0.0f});
    Show(arm, MeshBuilder()
                  .AddBox({0.16f, 0.6f, 0.16f}, palette::fuelRed, {{0.0f, -0.3f, 0.0f}})
                  .AddBox({0.12f, 0.12f, 0.35f}, palette::dark, {{0.0f, -0.62f, 0.12f}})
                  .Build("Arm"));
    auto* animator = person->AddComponent<Animator>();
    animator->SetController(AttendantController());
    return person;
}

} // namespace

void BuildWashBays(ComplexWorld& w, Transform* parent) {
    // Centred at 0.012 and 0.02 thick, the apron's top is at 0.022, just above the roads' 0.02, so
    // the two surfaces don't flicker where they overlap.
    PavedSurface("WashApron", parent, {-52.0f, 0.012f, 49.0f}, {26.0f, 0.02f, 20.0f}, palette::paving);
    for (int i = 0; i < 2; ++i) {
        // Adding i to WashBay0 relies on the two wash bay indices being consecutive; the tyre
        // shops below rely on the same.
        GameObject* bay = StationRoot(w, ComplexWorld::WashBay0 + i, i == 0 ? "WashBay0" : "WashBay1", parent,
                                      L::kWashBays[std::size_t(i)]);
        Shed(bay, L::kWashBaySize, palette::washBlue, false);
        // StationRoot has just created this child, so the lookup depends on the name "Rig" staying
        // the same in both places.
        BuildWashBayRig(bay->transform()->Find("Rig"));
        // A sign so the bay reads from the avenue.
        GameObject* sign = GameObject::Create("Sign", bay->transform());
        // The sign stands over the -Z entrance, the side cars arrive from. Its lower edge, 0.6
        // above the walls, is hidden behind the fascia, which reaches 0.9 above them.
        sign->transform()->SetLocalPosition({0.0f, L::kWashBaySize.y + 1.2f, -L::kWashBaySize.z * 0.5f});
        Show(sign, MeshBuilder()
                       .AddBox({4.0f, 1.2f, 0.2f}, palette::washBlue)
                       .AddBox({3.0f, 0.3f, 0.25f}, palette::paint, {{0.0f, 0.1f, 0.0f}})
                       .Build("WashSign"));
    }
}

void BuildTyreShops(ComplexWorld& w, Transform* parent) {
    PavedSurface("TyreApron", parent, {-52.0f, 0.012f, -49.0f}, {26.0f, 0.02f, 20.0f}, palette::paving);
    for (int i = 0; i < 2; ++i) {
        GameObject* shop = StationRoot(w, ComplexWorld::TyreShop0 + i, i == 0 ? "TyreShop0" : "TyreShop1", parent,
                                       L::kTyreShops[std::size_t(i)]);
        // Unlike the wash bays, a tyre shop gets a back wall, which the tyre stack below stands
        // against.
        Shed(shop, L::kTyreShopSize, palette::tyreOrange, true);
        BuildTyreShopRig(shop->transform()->Find("Rig"));
        // A stack of tyres by the back wall.
        GameObject* stack = GameObject::Create("TyreStack", shop->transform());
        stack->transform()->SetLocalPosition({L::kTyreShopSize.x * 0.5f - 0.9f, 0.0f, L::kTyreShopSize.z * 0.5f - 1.0f});
        MeshBuilder tyres;
        for (int k = 0; k < 4; ++k) {
            // Each tyre is 0.25 tall on a pitch of 0.26, leaving a thin gap that keeps them
            // distinct. The centres run from 0.13 to 0.91, so the stack tops out at 1.035, inside
            // the 1.1 tall collider.
            tyres.AddCylinder(0.4f, 0.25f, 10, palette::dark, {{0.0f, 0.13f + 0.26f * float(k), 0.0f}});
        }
        Show(stack, tyres.Build("TyreStack"));
        AddBoxCollider(stack, {0.0f, 0.55f, 0.0f}, {0.8f, 1.1f, 0.8f}, false);
    }
}

void BuildRepairYard(ComplexWorld& w, Transform* parent) {
    const L::Area& a = L::kRepairYardArea;
    const Vector3 centre{(a.min.x + a.max.x) * 0.5f, 0.0f, (a.min.z + a.max.z) * 0.5f};
    const float sx = a.max.x - a.min.x, sz = a.max.z - a.min.z;
    PavedSurface("RepairYardFloor", parent, {centre.x, 0.012f, centre.z}, {sx, 0.02f, sz}, palette::paving);
    // Only the root, its rig and the lift plate follow the repair spot's pose. The fence, hut and
    // bench are world-aligned under parent, so moving the spot doesn't move them.
    GameObject* yard = StationRoot(w, ComplexWorld::RepairYard, "RepairYard", parent, L::kRepairSpot);
    // The fence: three sides and the driveway side with its gate gap.
    const float h = 1.4f;
    Solid("FenceSouth", parent, {centre.x, h * 0.5f, a.min.z}, {sx, h, 0.3f}, palette::repairGreen);
    Solid("FenceWest", parent, {a.min.x, h * 0.5f, centre.z}, {0.3f, h, sz}, palette::repairGreen);
    Solid("FenceEast", parent, {a.max.x, h * 0.5f, centre.z}, {0.3f, h, sz}, palette::repairGreen);
    // The gate leaves 1.0 free on each side of the driveway and is centred on the x where the
    // driveway ends. The gap must lie within the yard's width, or one of the two lengths below
    // turns negative.
    const float gap = L::kDrivewayWidth + 2.0f;
    const float gx = L::kRepairDriveway.to.x;
    const float westLen = (gx - gap * 0.5f) - a.min.x, eastLen = a.max.x - (gx + gap * 0.5f);
    // Each piece is centred half its length in from its own corner. If the yard ran from x 20 to
    // 60 with the gate at 40 and a gap of 8, both lengths would be 16 and the centres 28 and 52.
    Solid("FenceNorthWest", parent, {a.min.x + westLen * 0.5f, h * 0.5f, a.max.z}, {westLen, h, 0.3f},
          palette::repairGreen);
    Solid("FenceNorthEast", parent, {a.max.x - eastLen * 0.5f, h * 0.5f, a.max.z}, {eastLen, h, 0.3f},
          palette::repairGreen);
    // The lift spot's plate, the mechanic's hut and a tool bench.
    GameObject* plate = GameObject::Create("LiftPlate", yard->transform());
    // The plate has no collider of its own, so wheels keep rolling on the ground slab beneath it.
    plate->transform()->SetLocalPosition({0.0f, 0.025f, 0.0f});
    Show(plate, MeshBuilder()
                    .AddBox({3.4f, 0.03f, 5.6f}, palette::steel)
                    .AddBox({3.6f, 0.035f, 0.2f}, palette::lineYellow, {{0.0f, 0.0f, 2.9f}})
                    .AddBox({3.6f, 0.035f, 0.2f}, palette::lineYellow, {{0.0f, 0.0f, -2.9f}})
                    .Build("LiftPlate"));
    GameObject* hut = Solid("RepairHut", parent, {L::kRepairHut.position.x, 1.6f, L::kRepairHut.position.z},
                            {5.0f, 3.2f, 4.0f}, palette::wall);
    GameObject* hutRoof = GameObject::Create("Roof", hut->transform());
    // The hut is centred on its origin, so its top is at local 1.6; adding half the roof's 0.4
    // thickness gives 1.8.
    hutRoof->transform()->SetLocalPosition({0.0f, 1.8f, 0.0f});
    Show(hutRoof, MeshBuilder::Box({5.6f, 0.4f, 4.6f}, palette::repairGreen));
    Solid("ToolBench", parent, {40.0f, 0.5f, -62.0f}, {4.0f, 1.0f, 1.2f}, palette::steel);
}

void BuildMakeoverSpot(ComplexWorld& w, Transform* parent) {
    GameObject* spot = StationRoot(w, ComplexWorld::MakeoverSpot, "MakeoverSpot", parent, L::kMakeoverSpot);
    // The rig child made by StationRoot stays empty here, as this builder only adds the shell and
    // the turntable.
    Shed(spot, L::kMakeoverBoothSize, palette::makeoverPink, true);
    GameObject* turntable = GameObject::Create("Turntable", spot->transform());
    turntable->transform()->SetLocalPosition({0.0f, 0.02f, 0.0f});
    Show(turntable, MeshBuilder::Cylinder(3.4f, 0.04f, 24, Color(0.85f, 0.85f, 0.9f, 1.0f)));
}

void BuildFuelStation(ComplexWorld& w, Transform* parent) {
    const L::Area& a = L::kFuelForecourt;
    const Vector3 centre{(a.min.x + a.max.x) * 0.5f, 0.0f, (a.min.z + a.max.z) * 0.5f};
    PavedSurface("Forecourt", parent, {centre.x, 0.012f, centre.z}, {a.max.x - a.min.x, 0.02f, a.max.z - a.min.z},
            palette::paving);
    // With a yaw of zero the station's axes match the world's, so the canopy and columns line up
    // with the forecourt, although they are placed locally.
    GameObject* station = StationRoot(w, ComplexWorld::FuelStation, "FuelStation", parent,
                                      {L::kFuelCanopyCentre, 0.0f});
    // The canopy on four columns, clear of the bays.
    GameObject* canopy = GameObject::Create("Canopy", station->transform());
    canopy->transform()->SetLocalPosition({0.0f, 5.2f, 0.0f});
    Show(canopy, MeshBuilder()
                     .AddBox({30.0f, 0.6f, 12.0f}, palette::paint)
                     .AddBox({30.2f, 0.5f, 12.2f}, palette::fuelRed, {{0.0f, -0.45f, 0.0f}})
                     .Build("Canopy"));
    // i < 2 picks the x side and odd or even picks z, giving (-14, -5), (-14, 5), (14, -5) and
    // (14, 5). The columns reach 5.0 and the canopy slab starts at 4.9, so they run slightly into
    // it.
    for (int i = 0; i < 4; ++i) {
        const float x = i < 2 ? -14.0f : 14.0f, z = i % 2 ? 5.0f : -5.0f;
        GameObject* column = GameObject::Create("Column" + std::to_string(i), station->transform());
        column->transform()->SetLocalPosition({x, 2.5f, z});
        Show(column, MeshBuilder::Box({0.5f, 5.0f, 0.5f}, palette::paint));
        AddBoxCollider(column, Vector3::zero(), {0.5f, 5.0f, 0.5f}, false);
    }
    // Pumps on their islands, an attendant by each bay.
    for (std::size_t i = 0; i < L::kFuelPumps.size(); ++i) {
        const Vector3 p = L::kFuelPumps[i];
        GameObject* island = Solid("Island" + std::to_string(i), parent, {p.x, 0.08f, p.z}, {2.4f, 0.16f, 1.2f},
                                   palette::kerb, true);
        (void)island;
        GameObject* pump = GameObject::Create("Pump" + std::to_string(i), station->transform());
        // The pump is a child of the station, but its table position is in world space, hence
        // SetPosition. The height of 0.16 is the top of the island it stands on.
        pump->transform()->SetPosition({p.x, 0.16f, p.z});
        Show(pump, MeshBuilder()
                       .AddBox({0.9f, 1.7f, 0.6f}, palette::fuelRed, {{0.0f, 0.85f, 0.0f}})
                       .AddBox({0.7f, 0.5f, 0.62f}, palette::paint, {{0.0f, 1.3f, 0.0f}})
                       .AddBox({0.5f, 0.25f, 0.64f}, palette::dark, {{0.0f, 1.35f, 0.0f}})
                       .AddBox({0.15f, 0.5f, 0.15f}, palette::dark, {{0.5f, 0.9f, -0.2f}})
                       .Build("Pump"));
        AddBoxCollider(pump, {0.0f, 0.85f, 0.0f}, {0.9f, 1.7f, 0.6f}, false);
        GameObject* attendant = Attendant("Attendant" + std::to_string(i), station->transform(), L::kFuelAttendants[i]);
        // Attendants are appended in pump order, and BuildWorldBehaviours gives the first one to
        // the fuel handler, so reordering the pumps changes which attendant that is.
        w.fuelAttendants.push_back(attendant);
        // Bay paint beside the pump.
        const L::Spot& bay = L::kFuelBays[i];
        Surface("FuelBay" + std::to_string(i), parent, {bay.position.x, 0.03f, bay.position.z}, {5.0f, 0.02f, 0.15f},
                palette::lineYellow);
    }
    // The shop behind the forecourt.
    GameObject* shop = Solid("FuelShop", parent, {centre.x, 2.0f, a.max.z + 6.0f}, {22.0f, 4.0f, 8.0f}, palette::wall);
    GameObject* front = GameObject::Create("Front", shop->transform());
    // This object stays at the shop's centre, so the offsets are measured from there. The glass is
    // centred at -4.02 so that it stands proud of the wall face at -4.0, on the side facing the
    // pumps.
    Show(front, MeshBuilder()
                    .AddBox({23.0f, 0.6f, 9.0f}, palette::fuelRed, {{0.0f, 2.3f, 0.0f}})
                    .AddBox({14.0f, 2.0f, 0.1f}, palette::glass, {{0.0f, -0.6f, -4.02f}})
                    .Build("ShopFront"));
}

void BuildTicketGates(ComplexWorld& w, Transform* parent) {
    // The gantries only: a level with a ticket brings its own machine, trigger and barrier to
    // the same pose, so the lanes read as gated on every level without two machines meeting.
    static const char* names[] = {"NorthLot", "SouthLot", "Wash", "Fuel", "Tyre", "Repair"};
    for (std::size_t i = 0; i < L::kTicketGates.size(); ++i) {
        const L::Spot& spot = L::kTicketGates[i];
        GameObject* gate = GameObject::Create(std::string("TicketGate") + names[i], parent);
        gate->transform()->SetPositionAndRotation(spot.position, Yaw(spot.yawDegrees));
        // Half the barrier plus a 1.4 margin sets the left post. The right post is a further 1.2
        // out, which is why the beam is centred at 0.6. For a barrier of 4, half is 3.4, the posts
        // stand at -3.4 and 4.6, and the 8.4 wide beam ends flush with their outer faces at -3.6
        // and 4.8.
        const float half = L::kTicketBarrierLength * 0.5f + 1.4f;
        LocalWall("PostLeft", gate, {-half, 2.2f, 0.5f}, {0.4f, 4.4f, 0.4f}, palette::kerbRed);
        LocalWall("PostRight", gate, {half + 1.2f, 2.2f, 0.5f}, {0.4f, 4.4f, 0.4f}, palette::kerbRed);
        GameObject* beam = GameObject::Create("Gantry", gate->transform());
        beam->transform()->SetLocalPosition({0.6f, 4.6f, 0.5f});
        Show(beam, MeshBuilder()
                       .AddBox({half * 2.0f + 1.6f, 0.6f, 0.5f}, palette::paint)
                       .AddBox({3.2f, 0.8f, 0.55f}, palette::lineYellow, {{0.0f, 0.0f, 0.0f}})
                       .Build("Gantry"));
        w.ticketGates.push_back(gate);
    }
}

} // namespace rs::world
