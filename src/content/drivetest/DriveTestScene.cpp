/*
 * Builds the whole test track in code: static blocks, a trigger gate, the driven car, one lane of
 * traffic, the view and the readout. The player's car is made before the traffic, the camera and
 * the readout because all three take references from it. Distances run along z, with the car at 0,
 * the kerb at 30, the gate at 60 and the lane from 140 on.
 */
#include "content/drivetest/DriveTestScene.h"

#include "content/drivetest/DriveHud.h"
#include "content/drivetest/DriveProbe.h"
#include "content/drivetest/SlowCarStarter.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/TrafficLane.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

constexpr float laneStart = 140.0f;   // the slow car starts here, well past the gate

// Each call makes a material of its own, so the gate's transparent shader changes nothing else on
// the track.
void Show(GameObject* object, std::shared_ptr<Mesh> mesh, ShaderKind shader = ShaderKind::Opaque) {
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto material = Material::Create("DriveTest");
    material->shader = shader;
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
}

// Collider and mesh take the same size, so what is seen is what is hit. The position is the
// block's middle: the kerb, 0.15 high at y 0.075, reaches from 0 to 0.15.
GameObject* Block(const char* name, Vector3 centre, Vector3 size, Color color, const char* tag = nullptr) {
    GameObject* block = GameObject::Create(name);
    if (tag) block->SetTag(tag);
    block->transform()->SetPosition(centre);
    block->AddComponent<BoxCollider>()->size = size;
    Show(block, MeshBuilder::Box(size, color));
    return block;
}

// The origin lies at ground level under the car. The lower box spans y 0.325 to 0.875 and the
// cabin 0.85 to 1.35, so they overlap a little and leave no gap.
std::shared_ptr<Mesh> CarBody(Color paint) {
    return MeshBuilder()
        .AddBox({1.8f, 0.55f, 4.2f}, paint, {{0.0f, 0.6f, 0.0f}})
        .AddBox({1.5f, 0.5f, 2.1f}, Color(0.75f, 0.85f, 0.95f), {{0.0f, 1.1f, -0.3f}})
        .Build("CarBody");
}

GameObject* PlayerCar() {
    GameObject* car = GameObject::Create("Player");
    car->SetTag("Player");
    car->transform()->SetPosition({0.0f, 0.3f, 0.0f});
    car->AddComponent<Rigidbody>();
    auto* box = car->AddComponent<BoxCollider>();
    // Spans 0.4 to 1.1 above the car's origin, which keeps the box off the road and above the
    // height of the kerb.
    box->center = {0.0f, 0.75f, 0.0f};
    box->size = {1.8f, 0.7f, 4.2f};
    Show(car, CarBody(Color(0.9f, 0.25f, 0.2f)));
    auto* controller = car->AddComponent<VehicleController>();
    controller->useDriverInput = true;
    const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    Ref<GameObject>* slots[] = {&controller->frontLeft, &controller->frontRight, &controller->rearLeft,
                                &controller->rearRight};
    // Names and slots run in the same order, front left, front right, rear left, rear right, and
    // the position follows from the index: odd is right, below 2 is front. So i = 2 gives x -0.85
    // and z -1.3, the rear left wheel. Reordering one array without the other would hand the
    // controller the wrong wheels.
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = GameObject::Create(names[i], car->transform());
        wheel->transform()->SetLocalPosition({i % 2 ? 0.85f : -0.85f, 0.15f, i < 2 ? 1.3f : -1.3f});
        // The quarter turn about z lays the cylinder on its side, with its axis along the axle.
        Show(wheel, MeshBuilder()
                        .AddCylinder(0.34f, 0.25f, 12, Color(0.12f, 0.12f, 0.13f),
                                     {{0.0f, 0.0f, 0.0f}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                        .Build("Wheel"));
        *slots[i] = wheel;
    }
    car->AddComponent<DriveProbe>();
    return car;
}

ObjectTemplate SlowCar() {
    return ObjectTemplate("SlowCar", [](GameObject& root) {
        auto* box = root.AddComponent<BoxCollider>();
        // Reaches from 0.15 to 1.35, the top of the cabin, so the player's lower box meets it
        // squarely.
        box->center = {0.0f, 0.75f, 0.0f};
        box->size = {1.8f, 1.2f, 4.2f};
        Show(&root, CarBody(Color(0.2f, 0.45f, 0.85f)));
    });
}

void View(Transform* player) {
    RenderSettings::SetAmbientLight({0.35f, 0.38f, 0.45f, 1.0f});
    RenderSettings::SetFog(true);
    // The same colour as the camera's background, so distant ground fades into the sky instead of
    // ending at a visible edge.
    RenderSettings::SetFogColor({0.62f, 0.76f, 0.9f, 1.0f});
    RenderSettings::SetFogDensity(0.006f);

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = {0.62f, 0.76f, 0.9f, 1.0f};
    camera->farClipPlane = 400.0f;
    cameraObject->AddComponent<FollowCamera>()->SetTarget(player);

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->shadows = true;
}

} // namespace

void BuildDriveTestScene() {
    // Centred on z 200 with a length of 600, it runs from -100 to 500, which holds the whole lane
    // up to 480. Its top face is at y 0.
    Block("Ground", {0.0f, -0.5f, 200.0f}, {80.0f, 1.0f, 600.0f}, Color(0.42f, 0.6f, 0.36f), "Ground");
    // Its top lies at 0.01, just above the ground's, so the two surfaces don't flicker through
    // each other.
    Block("Road", {0.0f, 0.005f, 200.0f}, {8.0f, 0.01f, 600.0f}, Color(0.3f, 0.3f, 0.32f), "Ground");
    Block("Kerb", {0.0f, 0.075f, 30.0f}, {8.0f, 0.15f, 0.4f}, Color(0.85f, 0.85f, 0.8f), "Ground");

    GameObject* gate = GameObject::Create("Gate");
    gate->transform()->SetPosition({0.0f, 1.5f, 60.0f});
    auto* trigger = gate->AddComponent<BoxCollider>();
    trigger->size = {8.0f, 3.0f, 2.0f};
    // Makes the gate report the car's passage without stopping it.
    trigger->isTrigger = true;
    Show(gate, MeshBuilder::Box({8.0f, 3.0f, 2.0f}, Color(1.0f, 0.85f, 0.2f, 0.35f)), ShaderKind::Transparent);

    GameObject* player = PlayerCar();

    GameObject* laneObject = GameObject::Create("Lane");
    auto* lane = laneObject->AddComponent<TrafficLane>();
    // Same x as the player's start, so driving straight ahead catches up with the slow car.
    lane->waypoints = {{0.0f, 0.0f, laneStart}, {0.0f, 0.0f, 480.0f}};
    lane->speedLimitKmh = 20.0f;
    auto* traffic = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
    traffic->lanes = {lane};
    traffic->vehicleTemplates = {SlowCar()};
    traffic->maxVehicles = 1;
    traffic->seed = 1;
    traffic->player = player->transform();
    traffic->gameObject()->AddComponent<SlowCarStarter>()->traffic = traffic;

    View(player->transform());

    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<UIRect>()->Stretch();
    hud->AddComponent<Canvas>();
    GameObject* labelObject = GameObject::Create("Readout", hud->transform());
    auto* labelRect = labelObject->AddComponent<UIRect>();
    labelRect->SetAnchor({0.0f, 1.0f});
    // Anchor and pivot are both the top-left corner, so the offset below is a margin of 24 from
    // the left and top edges.
    labelRect->pivot = {0.0f, 1.0f};
    labelRect->anchoredPosition = {24.0f, -24.0f};
    labelRect->sizeDelta = {600.0f, 50.0f};
    auto* label = labelObject->AddComponent<Text>();
    label->SetFontSize(30);
    label->raycastTarget = false;
    auto* readout = hud->AddComponent<DriveHud>();
    readout->vehicle = player->GetComponent<VehicleController>();
    readout->probe = player->GetComponent<DriveProbe>();
    readout->label = label;
}

} // namespace rs
