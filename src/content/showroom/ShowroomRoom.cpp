#include "content/showroom/ShowroomRoom.h"

#include "content/data/VehicleData.h"
#include "content/models/CoinSpin.h"
#include "content/models/VehicleMeshes.h"
#include "content/models/VehicleTemplates.h"
#include "content/world/WorldKit.h"
#include "game/stations/CameraRotate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/RenderSettings.h"

namespace rs {

using world::Show;

namespace {

// Where the shown vehicle stands; the turntable's top is at its height.
const Vector3 spot{0.0f, 0.3f, -3.5f};

const Color floorColor{0.16f, 0.17f, 0.21f, 1.0f};
const Color wallColor{0.78f, 0.8f, 0.85f, 1.0f};
const Color stripColor{0.98f, 0.77f, 0.16f, 1.0f};
const Color discColor{0.3f, 0.32f, 0.38f, 1.0f};
const Color rimColor{0.9f, 0.92f, 0.96f, 1.0f};
const Color backdrop{0.1f, 0.12f, 0.17f, 1.0f};
const Color shadowColor{0.1f, 0.11f, 0.13f, 1.0f};
const Color penumbraColor{0.2f, 0.21f, 0.25f, 1.0f};

void BuildShell(Transform* parent) {
    GameObject* shell = GameObject::Create("Shell", parent);
    Show(shell, MeshBuilder()
                    .AddBox({24.0f, 0.1f, 24.0f}, floorColor, {{0.0f, -0.05f, -3.5f}})
                    // Back and side walls; the open side is where the camera starts.
                    .AddBox({24.0f, 8.0f, 0.2f}, wallColor, {{0.0f, 4.0f, -15.5f}})
                    .AddBox({0.2f, 8.0f, 24.0f}, wallColor, {{-12.0f, 4.0f, -3.5f}})
                    .AddBox({0.2f, 8.0f, 24.0f}, wallColor, {{12.0f, 4.0f, -3.5f}})
                    // A yellow band along the walls at eye height, the brand's colour.
                    .AddBox({24.0f, 0.3f, 0.25f}, stripColor, {{0.0f, 1.6f, -15.35f}})
                    .AddBox({0.25f, 0.3f, 24.0f}, stripColor, {{-11.85f, 1.6f, -3.5f}})
                    .AddBox({0.25f, 0.3f, 24.0f}, stripColor, {{11.85f, 1.6f, -3.5f}})
                    .Build("ShowroomShell"));
}

void BuildLights(Transform* parent) {
    RenderSettings::SetAmbientLight({0.5f, 0.52f, 0.58f, 1.0f});
    RenderSettings::SetSkyColor(backdrop);
    RenderSettings::SetFog(false);
    GameObject* key = GameObject::Create("KeyLight", parent);
    key->transform()->SetLocalEulerAngles({50.0f, -30.0f, 0.0f});
    auto* sun = key->AddComponent<Light>();
    sun->color = {1.0f, 0.97f, 0.92f, 1.0f};
    // A real shadow map more than doubles what a menu frame costs on a software renderer; each
    // car carries a painted contact shadow instead.
    sun->shadows = false;
    GameObject* fill = GameObject::Create("SpotLight", parent);
    fill->transform()->SetPosition({0.0f, 5.0f, spot.z + 2.0f});
    auto* lamp = fill->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->color = {1.0f, 0.92f, 0.75f, 1.0f};
    lamp->intensity = 1.2f;
    lamp->range = 12.0f;
}

GameObject* BuildTurntable(Transform* parent) {
    GameObject* turntable = GameObject::Create("Turntable", parent);
    turntable->transform()->SetPosition({spot.x, 0.0f, spot.z});
    Show(turntable, MeshBuilder()
                        .AddCylinder(3.3f, 0.28f, 40, rimColor, {{0.0f, 0.14f, 0.0f}})
                        .AddCylinder(3.1f, 0.3f, 40, discColor, {{0.0f, 0.15f, 0.0f}})
                        .Build("Turntable"));
    // A slow turn shows every side of the vehicle without a finger on the screen.
    auto* spin = turntable->AddComponent<CoinSpin>();
    spin->degreesPerSecond = 12.0f;
    spin->bobHeight = 0.0f;
    // 0.4 degrees a step, about a pixel and a half at the car's ends.
    spin->stepsPerSecond = 30.0f;
    spin->SetEnabled(false);
    return turntable;
}

// A dark patch on the turntable under the car, a little larger than its footprint.
void AddContactShadow(GameObject* vehicle, const VehicleData& data) {
    const VehicleProportions p = ProportionsOf(data.shape);
    GameObject* shadow = GameObject::Create("ContactShadow", vehicle->transform());
    shadow->transform()->SetLocalPosition({0.0f, 0.005f, 0.0f});
    Show(shadow, MeshBuilder()
                     .AddBox({p.width + 0.3f, 0.01f, p.length + 0.2f}, shadowColor)
                     .AddBox({p.width + 0.6f, 0.006f, p.length + 0.5f}, penumbraColor, {{0.0f, -0.002f, 0.0f}})
                     .Build("ContactShadow"));
}

CameraRotate* BuildCamera(Transform* parent) {
    GameObject* target = GameObject::Create("Cam Target", parent);
    target->transform()->SetPosition({spot.x, spot.y + 0.7f, spot.z});
    GameObject* object = GameObject::Create("Main Camera", parent);
    object->SetTag("MainCamera");
    auto* camera = object->AddComponent<Camera>();
    camera->backgroundColor = backdrop;
    camera->fieldOfView = 50.0f;
    camera->farClipPlane = 80.0f;
    // Front three-quarter view, a little from above.
    const float yaw = 145.0f, pitch = 14.0f, distance = 7.0f;
    const Quaternion rotation = Quaternion::Euler(pitch, yaw, 0.0f);
    object->transform()->SetRotation(rotation);
    object->transform()->SetPosition(target->transform()->position() - rotation * Vector3::forward() * distance);
    auto* orbit = object->AddComponent<CameraRotate>();
    orbit->isMainMenu = true;
    orbit->targetObject = target->transform();
    orbit->averageDistance = distance;
    orbit->minDistance = 3.0f;
    orbit->maxDistance = 16.0f;
    orbit->xDeg = yaw;
    orbit->yDeg = pitch;
    orbit->yMinLimit = 2;
    orbit->yMaxLimit = 50;
    return orbit;
}

} // namespace

ShowroomRoom BuildShowroomRoom() {
    ShowroomRoom room;
    room.root = GameObject::Create("Showroom");
    Transform* root = room.root->transform();
    BuildShell(root);
    BuildLights(root);
    room.turntable = BuildTurntable(root);
    room.turntableTurn = room.turntable->GetComponent<CoinSpin>();
    room.camera = BuildCamera(root);
    const std::vector<VehicleData>& data = ShippedVehicles();
    const std::vector<ObjectTemplate> models = VehicleModelTemplates();
    for (std::size_t i = 0; i < models.size(); ++i) {
        GameObject* vehicle = models[i].Instantiate(room.turntable->transform());
        if (i < data.size()) AddContactShadow(vehicle, data[i]);
        vehicle->transform()->SetPosition(spot);
        // The first car waits on the turntable behind the main menu; the showroom swaps it.
        vehicle->SetActive(room.vehicles.empty());
        room.vehicles.push_back(vehicle);
    }
    return room;
}

} // namespace rs
