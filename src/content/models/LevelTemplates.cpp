#include "content/models/LevelTemplates.h"

#include <memory>
#include <string>

#include "content/models/CoinSpin.h"
#include "content/models/ComplexLayout.h"
#include "content/models/PropMeshes.h"
#include "game/gameplay/ATMPay.h"
#include "game/gameplay/LevelInfo.h"
#include "game/stations/WorkerRepair.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/kits/WaypointMover.h"
#include "platform/media/AnimationClip.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/Material.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

namespace rs {

namespace {

namespace layout = ComplexLayout;

const std::shared_ptr<Material>& PropMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("Props");
    return material;
}

void Show(GameObject& object, std::shared_ptr<Mesh> mesh) {
    object.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(PropMaterial());
}

GameObject* Child(GameObject& parent, const std::string& name, const Vector3& position,
                  const Vector3& euler = Vector3::zero()) {
    GameObject* child = GameObject::Create(name, parent.transform());
    child->transform()->SetLocalPosition(position);
    child->transform()->SetLocalEulerAngles(euler);
    return child;
}

BoxCollider* Trigger(GameObject& object, const Vector3& size, const Vector3& center) {
    auto* box = object.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    return box;
}

// A spinning pickup: the trigger stays put on the tagged object, the mesh turns on a child.
void Pickup(GameObject& parent, const char* tag, int i, const Vector3& at, std::shared_ptr<Mesh> mesh,
            float spinSpeed) {
    GameObject* pickup = Child(parent, std::string(tag) + " " + std::to_string(i), at);
    pickup->SetTag(tag);
    Trigger(*pickup, {1.6f, 2.0f, 1.6f}, {0.0f, 1.0f, 0.0f});
    GameObject* model = Child(*pickup, std::string(tag) + "Mesh", {0.0f, 1.0f, 0.0f});
    Show(*model, std::move(mesh));
    model->AddComponent<CoinSpin>()->degreesPerSecond = spinSpeed;
}

void Coins(GameObject& root, const std::vector<Vector3>& coins) {
    for (std::size_t i = 0; i < coins.size(); ++i) Pickup(root, "Coin", int(i), coins[i], PropMeshes::Coin(), 120.0f);
}

void Gifts(GameObject& root, const std::vector<Vector3>& gifts) {
    for (std::size_t i = 0; i < gifts.size(); ++i) Pickup(root, "Gift", int(i), gifts[i], PropMeshes::Gift(), 45.0f);
}

void Dirt(GameObject& root, const std::vector<DirtPatch>& patches) {
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const DirtPatch& p = patches[i];
        GameObject* patch = Child(root, "Dirt " + std::to_string(i), p.position);
        patch->SetTag("Dirt");
        Trigger(*patch, {p.size.x, 2.0f, p.size.y}, {0.0f, 1.0f, 0.0f});
        Show(*patch, PropMeshes::DirtPatch(p.size));
    }
}

// Where the middle of a parked car must stand: across and along the bay.
constexpr Vector2 kSpotCentreSize{1.3f, 1.8f};

GameObject* ParkingSpot(GameObject& root, const LevelData& level) {
    GameObject* spot = Child(root, "ParkingPoint", level.parkingSpot.position, level.parkingSpot.euler);
    spot->SetTag("ParkingPoint");
    // A small box at the bay's centre: the bar shows as the car reaches it and fills only while
    // the car's middle stands inside it (CarController), so a car half out of the bay or rolling
    // through does not count.
    Trigger(*spot, {kSpotCentreSize.x, 1.5f, kSpotCentreSize.y}, {0.0f, 0.75f, 0.0f});
    Show(*spot, PropMeshes::ParkingMarking(level.parkingSpotSize));
    // Seen from across the complex, above every roof; it goes with the spot when it is hidden.
    GameObject* beacon = Child(*spot, "Beacon", {0.0f, 7.5f, 0.0f});
    Show(*beacon, PropMeshes::SpotBeacon());
    beacon->GetComponent<MeshRenderer>()->castShadows = false;
    auto* spin = beacon->AddComponent<CoinSpin>();
    spin->degreesPerSecond = 90.0f;
    spin->bobHeight = 0.35f;
    return spot;
}

Transform* Marker(GameObject& root, const char* name, const Pose& pose) {
    return Child(root, name, pose.position, pose.euler)->transform();
}

std::shared_ptr<AnimatorController> BarrierController() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto open = std::make_shared<AnimationClip>("Open");
        open->AddKey("Arm", AnimatedProperty::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f});
        open->AddKey("Arm", AnimatedProperty::LocalEulerAngles, 1.2f, {0.0f, 0.0f, 80.0f});
        auto c = std::make_shared<AnimatorController>("Barrier");
        // The gameplay enables the animator once the ticket is paid, and enabling restarts the
        // default state: so the default state is the opening.
        c->AddState("Open", open);
        return c;
    }();
    return controller;
}

std::shared_ptr<AnimatorController> WorkerController() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        // The nozzle goes from the worker's hip to the car's filler and waggles while it pumps.
        auto fill = std::make_shared<AnimationClip>("Fill", 1.0f, true);
        fill->AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.35f, 1.0f, 0.9f});
        fill->AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.5f, {0.35f, 1.05f, 1.0f});
        fill->AddKey("Nozzle", AnimatedProperty::LocalPosition, 1.0f, {0.35f, 1.0f, 0.9f});
        auto idle = std::make_shared<AnimationClip>("Idle", 1.0f, false);
        idle->AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.45f, 0.9f, 0.1f});
        auto c = std::make_shared<AnimatorController>("Worker");
        c->AddParameter("Fill", AnimatorParameterType::Bool);
        c->AddState("Idle", idle);
        c->AddState("Fill", fill);
        c->AddTransition({"Idle", "Fill", {{"Fill", AnimatorConditionMode::If, 0}}, false, 1.0f});
        c->AddTransition({"Fill", "Idle", {{"Fill", AnimatorConditionMode::IfNot, 0}}, false, 1.0f});
        return c;
    }();
    return controller;
}

void TicketGate(GameObject& root, layout::TicketGate which) {
    const layout::Spot& gate = layout::kTicketGates[std::size_t(which)];
    GameObject* gateObject = Child(root, "TicketGate", gate.position, {0.0f, gate.yawDegrees, 0.0f});

    // The barrier: a post on the driver's left and an arm across the lane, hinged at the post.
    const float half = layout::kTicketBarrierLength * 0.5f;
    GameObject* barrier = Child(*gateObject, "Barrier", {-half, 0.0f, 0.0f});
    Show(*barrier, PropMeshes::BarrierPost());
    GameObject* arm = Child(*barrier, "Arm", {0.0f, 1.0f, 0.0f});
    Show(*arm, PropMeshes::BarrierArm(layout::kTicketBarrierLength));
    auto* animator = barrier->AddComponent<Animator>();
    animator->SetController(BarrierController());
    animator->SetEnabled(false);

    // The machine: its own object holds the ATMPay and the one trigger the gameplay switches off
    // once used; the trigger reaches out over the lane in front of the barrier.
    const Vector3 machineAt = layout::kTicketMachineOffset;
    GameObject* machine = Child(*gateObject, "TicketMachine", machineAt);
    machine->SetTag("TicketTrigger");
    Trigger(*machine, layout::kTicketTriggerSize, layout::kTicketTriggerOffset - machineAt);
    GameObject* body = Child(*machine, "Body", Vector3::zero());
    Show(*body, PropMeshes::TicketMachine());
    auto* solid = body->AddComponent<BoxCollider>();
    solid->size = {0.7f, 1.6f, 0.5f};
    solid->center = {0.0f, 0.8f, 0.0f};

    GameObject* labelObject = Child(*machine, "PriceLabel", {0.0f, 1.95f, -0.3f});
    auto* label = labelObject->AddComponent<TextMeshLabel>();
    label->characterSize = 0.16f;
    label->color = Color(1.0f, 0.95f, 0.3f);
    labelObject->AddComponent<MeshFilter>();
    labelObject->AddComponent<MeshRenderer>()->SetSharedMaterial(PropMaterial());

    // Where the camera flies to: beside the car's window, looking at the screen.
    GameObject* camera = Child(*machine, "CameraPos", {-2.2f, 1.9f, -3.2f});
    camera->transform()->LookAt(body->transform()->position() + Vector3(0.0f, 1.2f, 0.0f));

    auto* atm = machine->AddComponent<ATMPay>();
    atm->cameraPos = camera->transform();
    atm->animator = animator;
    atm->textMesh = label;
}

std::shared_ptr<AnimatorController> MechanicController() {
    // The walk's integer "state": 0 stands, 1 walks (a bob), 2 looks the car over (a lean),
    // 3 works on it (the wrench in his hand goes up and down).
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto stand = std::make_shared<AnimationClip>("Stand", 1.0f, false);
        stand->AddKey("Body", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.45f, 0.9f, 0.1f});
        auto walk = std::make_shared<AnimationClip>("Walk", 0.5f, true);
        walk->AddKey("Body", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalPosition, 0.25f, {0.0f, 0.06f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalPosition, 0.5f, {0.0f, 0.0f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.45f, 0.9f, 0.1f});
        auto look = std::make_shared<AnimationClip>("Look", 0.6f, false);
        look->AddKey("Body", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalEulerAngles, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalEulerAngles, 0.6f, {20.0f, 0.0f, 0.0f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.45f, 0.9f, 0.1f});
        // Down on one knee at the wing, leaning in, the wrench going at the bodywork.
        auto work = std::make_shared<AnimationClip>("Work", 0.8f, true);
        work->AddKey("Body", AnimatedProperty::LocalPosition, 0.0f, {0.0f, -0.36f, 0.0f})
            .AddKey("Body", AnimatedProperty::LocalEulerAngles, 0.0f, {14.0f, 0.0f, 0.0f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.0f, {0.3f, 0.55f, 0.45f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.4f, {0.3f, 0.4f, 0.55f})
            .AddKey("Nozzle", AnimatedProperty::LocalPosition, 0.8f, {0.3f, 0.55f, 0.45f});
        auto c = std::make_shared<AnimatorController>("Mechanic");
        c->AddParameter("state", AnimatorParameterType::Int);
        const char* states[] = {"Stand", "Walk", "Look", "Work"};
        c->AddState(states[0], stand).AddState(states[1], walk).AddState(states[2], look).AddState(states[3], work);
        for (int from = 0; from < 4; ++from) {
            for (int to = 0; to < 4; ++to) {
                if (from == to) continue;
                c->AddTransition({states[from], states[to], {{"state", AnimatorConditionMode::Equals, float(to)}}});
            }
        }
        return c;
    }();
    return controller;
}

// The repair mechanic: from his hut to the front of the car (first stop, 5 s in), down its
// side (second stop), round the back to the other front wing (third stop, the repair) and
// back toward the hut. The legs are about as long as his 2 m/s covers in each walk, so the
// clock's stops fall near the markers; the side markers are a step from the bodywork, where
// he kneels to work.
void RepairWalk(GameObject& worker) {
    auto* animator = worker.AddComponent<Animator>();
    animator->SetController(MechanicController());
    auto* mover = worker.AddComponent<WaypointMover>();
    mover->speed = 2.0f;
    const Vector3 car = layout::kRepairSpot.position;
    for (const Vector3& offset : std::initializer_list<Vector3>{
             {2.5f, 0.0f, -5.5f},                                               // walk 0-5 s
             {3.5f, 0.0f, -2.0f}, {1.55f, 0.0f, 1.0f},                          // walk 8-11.4 s
             {1.55f, 0.0f, 4.0f}, {0.0f, 0.0f, 4.8f}, {-1.55f, 0.0f, 4.0f}, {-1.55f, 0.0f, -2.8f},  // 17.4-24.4 s
             {0.0f, 0.0f, -7.0f}, {5.5f, 0.0f, -10.0f}}) {                      // 30.4-35.4 s
        mover->points.push_back(car + offset);
    }
    auto* repair = worker.AddComponent<WorkerRepair>();
    // The parking dispatch switches him on.
    repair->SetEnabled(false);
}

GameObject* Worker(GameObject& root, const Pose& pose, LevelType type) {
    GameObject* worker = Child(root, "Worker", pose.position, pose.euler);
    const Color overalls = type == LevelType::Fuel ? Color(0.9f, 0.35f, 0.1f) : Color(0.15f, 0.45f, 0.8f);
    GameObject* body = Child(*worker, "Body", Vector3::zero());
    Show(*body, PropMeshes::Worker(overalls));
    GameObject* nozzle = Child(*worker, "Nozzle", {0.45f, 0.9f, 0.1f});
    Show(*nozzle, PropMeshes::Nozzle());
    if (type == LevelType::Repair) {
        RepairWalk(*worker);
        return worker;
    }
    worker->AddComponent<Animator>()->SetController(WorkerController());
    return worker;
}

void BuildLevel(GameObject& root, const LevelData& level) {
    root.SetName("Level " + std::to_string(level.index));
    GameObject* spot = ParkingSpot(root, level);
    Coins(root, level.coins);
    Gifts(root, level.gifts);
    Dirt(root, level.dirt);
    if (level.ticketGate) TicketGate(root, *level.ticketGate);

    auto* info = root.AddComponent<LevelInfo>();
    info->vehicleStartPos = Marker(root, "VehicleStartPos", level.vehicleStartPos);
    info->parkingEndPos = Marker(root, "ParkingEndPos", level.parkingEndPos);
    info->levelType = level.levelType;
    info->cameraEndPos = Marker(root, "CameraEndPos", level.cameraEndPos);
    info->parkingPoint = spot;
    if (level.worker) info->worker = Worker(root, *level.worker, level.levelType);
    if (level.levelType == LevelType::Repair) {
        // The repair worker shows his tools by the car and takes them off the bench.
        GameObject* tools = Child(root, "ActiveObj", level.parkingEndPos.position + Vector3(1.6f, 0.0f, 0.0f));
        Show(*tools, PropMeshes::Gift());
        tools->SetActive(false);
        const Vector3 bench = layout::kRepairHut.position + Vector3(0.0f, 0.0f, 2.0f);
        GameObject* shelf = Child(root, "DeactiveObj", bench);
        Show(*shelf, PropMeshes::Gift());
        info->activeObj = tools;
        info->deactiveObj = shelf;
    }
    info->serviceStationNumber = level.serviceStationNumber;
    info->levelObjective = level.levelObjective;
    info->levelTime = level.levelTime;
    info->levelReward = level.levelReward;
    info->shortDescription = level.shortDescription;
    info->trafficVehicles = level.traffic;
}

} // namespace

ObjectTemplate MakeLevelTemplate(const LevelData& level) {
    return ObjectTemplate("Level " + std::to_string(level.index),
                          [level](GameObject& root) { BuildLevel(root, level); });
}

std::vector<ObjectTemplate> LevelTemplates() {
    std::vector<ObjectTemplate> out;
    for (const LevelData& level : ShippedLevels()) out.push_back(MakeLevelTemplate(level));
    return out;
}

ObjectTemplate FreeModeTemplate() {
    return ObjectTemplate("FreeMode", [](GameObject& root) {
        root.SetName("FreeMode");
        // Coins every 20 m along both lanes of the avenue and round the loop.
        std::vector<Vector3> coins;
        for (float x = -80.0f; x <= 80.0f; x += 20.0f) {
            coins.push_back({x, 0.0f, x < 0 ? -layout::kLaneOffset : layout::kLaneOffset});
        }
        const float loop = layout::kLoopHalfSize;
        for (float t = -70.0f; t <= 70.0f; t += 35.0f) {
            coins.push_back({t, 0.0f, -loop});
            coins.push_back({t, 0.0f, loop});
            coins.push_back({-loop, 0.0f, t});
            coins.push_back({loop, 0.0f, t});
        }
        coins.push_back({-52.0f, 0.0f, 30.0f});
        coins.push_back({50.0f, 0.0f, 30.0f});
        coins.push_back({-52.0f, 0.0f, -30.0f});
        coins.push_back({50.0f, 0.0f, -30.0f});
        Coins(root, coins);
        // Gifts in the corners of the loop and at the far ends of the lots.
        Gifts(root, {{-loop, 0.0f, -loop}, {loop, 0.0f, loop}, {-loop, 0.0f, loop}, {loop, 0.0f, -loop},
                     {-20.0f, 0.0f, 33.0f}, {20.0f, 0.0f, -33.0f}});
        // Mud where the verges meet the road, and a puddle on the wash driveway.
        Dirt(root, {{{-52.0f, 0.0f, 14.0f}, {6.0f, 8.0f}},
                    {{0.0f, 0.0f, -loop}, {10.0f, 8.0f}},
                    {{loop, 0.0f, 30.0f}, {8.0f, 10.0f}},
                    {{-loop, 0.0f, -30.0f}, {8.0f, 10.0f}},
                    {{30.0f, 0.0f, 0.0f}, {8.0f, 6.0f}}});
    });
}

} // namespace rs
