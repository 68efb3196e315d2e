#include "content/models/VehicleTemplates.h"

#include "content/models/VehicleMeshes.h"
#include "game/gameplay/CarController.h"
#include "platform/core/Color32.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/kits/MeshDamage.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Material.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

constexpr const char* kWheelNames[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};

// Vertex colours carry the paint, so one white material serves every car.
const std::shared_ptr<Material>& VehicleMaterial() {
    static const std::shared_ptr<Material> material = Material::Create("Vehicle");
    return material;
}

void Show(GameObject& object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    object.AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// The body and the wheels; returns the wheel objects in controller order.
std::array<GameObject*, 4> BuildModel(GameObject& root, const VehicleData& vehicle,
                                      const std::shared_ptr<Mesh>& body) {
    Show(root, body, VehicleMaterial());
    const VehicleProportions p = ProportionsOf(vehicle.shape);
    const std::shared_ptr<Mesh> wheelMesh = VehicleWheelMesh(p, vehicle.accentColor);
    const std::array<Vector3, 4> at = WheelPositions(p);
    std::array<GameObject*, 4> wheels{};
    for (std::size_t i = 0; i < 4; ++i) {
        GameObject* wheel = GameObject::Create(kWheelNames[i], root.transform());
        wheel->transform()->SetLocalPosition(at[i]);
        Show(*wheel, wheelMesh, VehicleMaterial());
        wheels[i] = wheel;
    }
    return wheels;
}

// The body again in white, for an overlay material to tint.
std::shared_ptr<Mesh> WhiteCopy(const Mesh& body) {
    std::shared_ptr<Mesh> copy = body.Clone();
    copy->SetColors(std::vector<Color32>(copy->vertices().size(), Color32(255, 255, 255, 255)));
    return copy;
}

void AddOverlay(GameObject& root, const char* name, const std::shared_ptr<Mesh>& white,
                const std::shared_ptr<Material>& material) {
    if (!material) return;
    GameObject* overlay = GameObject::Create(name, root.transform());
    // A hair larger than the body so it draws over it instead of fighting it.
    overlay->transform()->SetLocalScale({1.01f, 1.01f, 1.01f});
    Show(*overlay, white, material);
    overlay->GetComponent<MeshRenderer>()->castShadows = false;
}

void BuildPlayerCar(GameObject& root, const VehicleData& vehicle, const std::shared_ptr<Mesh>& body,
                    const VehicleOverlayMaterials& overlays) {
    root.SetName(vehicle.name);
    root.SetTag("Player");
    const VehicleProportions p = ProportionsOf(vehicle.shape);

    VehicleSpec spec = vehicle.spec;
    spec.wheelRadius = p.wheelRadius;
    spec.wheelBase = p.wheelBase;
    spec.trackWidth = p.width - p.wheelWidth;
    spec.wheelHeight = p.wheelRadius + spec.suspensionRestLength;

    root.AddComponent<Rigidbody>()->SetMass(spec.mass);
    // The chassis box runs from the bottom of the body to the roof, clear of the road.
    const Bounds bounds = body->bounds();
    auto* box = root.AddComponent<BoxCollider>();
    const float bottom = p.rideHeight;
    const float top = bounds.max().y;
    box->center = {bounds.center.x, (bottom + top) * 0.5f, bounds.center.z};
    box->size = {bounds.size().x, top - bottom, bounds.size().z};

    const std::array<GameObject*, 4> wheels = BuildModel(root, vehicle, body);
    auto* damage = root.AddComponent<MeshDamage>();
    // Deep and wide enough to read from the end camera: a repair level's car must look hurt.
    damage->radius = 0.7f;
    damage->depthPerImpact = 0.04f;
    damage->maxDent = 0.25f;
    auto* controller = root.AddComponent<VehicleController>();
    controller->spec = spec;
    controller->useDriverInput = true;
    controller->frontLeft = wheels[0];
    controller->frontRight = wheels[1];
    controller->rearLeft = wheels[2];
    controller->rearRight = wheels[3];
    // The controller only reports impacts while its damage is switched on (repair levels).
    controller->onImpact = [damage = Ref<MeshDamage>(damage)](const Collision& hit) {
        MeshDamage* target = damage.get();
        if (!target || hit.contacts.empty()) return;
        target->ApplyImpact(hit.contacts.front().point, hit.impactSpeed);
    };
    controller->onRepair = [damage = Ref<MeshDamage>(damage)] {
        if (MeshDamage* target = damage.get()) target->Repair();
    };

    if (overlays.dirt || overlays.soap) {
        const std::shared_ptr<Mesh> white = WhiteCopy(*body);
        AddOverlay(root, "DirtOverlay", white, overlays.dirt);
        AddOverlay(root, "SoapOverlay", white, overlays.soap);
    }
    AddGameplayScripts(root);
}

// A scene offers every shipped vehicle but shows one or two: each body is built at its
// template's first instance and shared by the later ones.
std::shared_ptr<std::shared_ptr<Mesh>> LazyBody() { return std::make_shared<std::shared_ptr<Mesh>>(); }

const std::shared_ptr<Mesh>& BodyOf(std::shared_ptr<Mesh>& slot, const VehicleData& vehicle) {
    if (!slot) slot = VehicleBodyMesh(vehicle);
    return slot;
}

} // namespace

void AddGameplayScripts(GameObject& car) { car.AddComponent<CarController>(); }

ObjectTemplate MakeVehicleTemplate(const VehicleData& vehicle, const VehicleOverlayMaterials& overlays) {
    // Built once per template; MeshDamage dents a private copy, so sharing is safe.
    auto body = LazyBody();
    return ObjectTemplate(vehicle.name, [vehicle, overlays, body](GameObject& root) {
        BuildPlayerCar(root, vehicle, BodyOf(*body, vehicle), overlays);
    });
}

std::vector<ObjectTemplate> VehicleTemplates(const VehicleOverlayMaterials& overlays) {
    std::vector<ObjectTemplate> out;
    for (const VehicleData& vehicle : ShippedVehicles()) out.push_back(MakeVehicleTemplate(vehicle, overlays));
    return out;
}

ObjectTemplate MakeVehicleModelTemplate(const VehicleData& vehicle) {
    auto body = LazyBody();
    return ObjectTemplate(vehicle.name, [vehicle, body](GameObject& root) {
        root.SetName(vehicle.name);
        BuildModel(root, vehicle, BodyOf(*body, vehicle));
    });
}

std::vector<ObjectTemplate> VehicleModelTemplates() {
    std::vector<ObjectTemplate> out;
    for (const VehicleData& vehicle : ShippedVehicles()) out.push_back(MakeVehicleModelTemplate(vehicle));
    return out;
}

} // namespace rs
