#include "content/stations/WashBayRig.h"

#include <memory>
#include <string_view>

#include "content/world/WorldKit.h"
#include "game/stations/Blades.h"
#include "game/stations/WashStoreHandler.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/media/AnimationClip.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/ParticleSystem.h"

namespace rs {

using namespace world;

namespace {

const Color water{0.55f, 0.8f, 1.0f, 0.8f};
const Color foam{0.97f, 0.97f, 1.0f, 0.95f};
const Color bristles{0.15f, 0.45f, 0.95f, 1.0f};

// A one-state controller looping one clip: each rig plays its pass from the top when enabled.
std::shared_ptr<AnimatorController> Looping(std::string_view name, std::shared_ptr<AnimationClip> clip) {
    auto controller = std::make_shared<AnimatorController>(name);
    controller->AddState("Run", std::move(clip));
    return controller;
}

// The arches sweep the length of the car and back, once every four seconds.
std::shared_ptr<AnimatorController> ArchController(std::string_view name, float height) {
    auto clip = std::make_shared<AnimationClip>(name, 4.0f, true);
    clip->AddKey("", AnimatedProperty::LocalPosition, 0.0f, {0.0f, height, 3.0f})
        .AddKey("", AnimatedProperty::LocalPosition, 2.0f, {0.0f, height, -3.0f})
        .AddKey("", AnimatedProperty::LocalPosition, 4.0f, {0.0f, height, 3.0f});
    return Looping(name, clip);
}

// The gantry rocks side to side so the brushes scrub; the brushes keep their own places on it.
std::shared_ptr<AnimatorController> GantryController() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto clip = std::make_shared<AnimationClip>("WashBrushes", 1.0f, true);
        clip->AddKey("", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.0f, 0.0f})
            .AddKey("", AnimatedProperty::LocalPosition, 0.25f, {0.12f, 0.0f, 0.0f})
            .AddKey("", AnimatedProperty::LocalPosition, 0.75f, {-0.12f, 0.0f, 0.0f})
            .AddKey("", AnimatedProperty::LocalPosition, 1.0f, {0.0f, 0.0f, 0.0f});
        return Looping("WashBrushes", clip);
    }();
    return controller;
}

// Off until the brush pass switches it on.
void Spinner(GameObject* brush, RotateDirection axis) {
    auto* blades = brush->AddComponent<Blades>();
    blades->rotateDirection = axis;
    blades->SetEnabled(false);
}

Animator* DisabledAnimator(GameObject* object, std::shared_ptr<AnimatorController> controller) {
    auto* animator = object->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    animator->SetEnabled(false);
    return animator;
}

// A spray shooting along the object's local up; hidden until its pass switches it on.
GameObject* Spray(std::string_view name, Transform* parent, const Quaternion& aim, Color color, float speed) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalRotation(aim);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->SetMaxParticles(200);
    ps->emissionRate = 60.0f;
    ps->lifetime = 0.6f;
    ps->startSpeed = speed;
    ps->startSize = 0.12f;
    ps->gravityModifier = 0.4f;
    ps->coneAngle = 20.0f;
    ps->startColor = color;
    object->SetActive(false);
    return object;
}

GameObject* Part(std::string_view name, Transform* parent, Vector3 localPosition, std::shared_ptr<Mesh> mesh) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(localPosition);
    if (mesh) Show(object, std::move(mesh));
    return object;
}

} // namespace

WashStoreHandler* BuildWashBayRig(Transform* rig) {
    if (!rig) {
        Log::Error("WashBayRig: the station has no Rig; the wash bay is left without its rig");
        return nullptr;
    }
    // Shower: two pipes either side; the first child of each is its water spray.
    GameObject* shower = GameObject::Create("ShowerArch", rig);
    shower->transform()->SetLocalPosition({0.0f, 0.0f, 3.0f});
    const auto pipe = MeshBuilder().AddCylinder(0.08f, 3.2f, 8, palette::steel, {{0.0f, 1.6f, 0.0f}}).Build("Pipe");
    GameObject* left = Part("LeftPipe", shower->transform(), {-2.6f, 0.0f, 0.0f}, pipe);
    Spray("Water", left->transform(), Quaternion::Euler({0.0f, 0.0f, -90.0f}), water, 4.0f)
        ->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    GameObject* right = Part("RightPipe", shower->transform(), {2.6f, 0.0f, 0.0f}, pipe);
    Spray("Water", right->transform(), Quaternion::Euler({0.0f, 0.0f, 90.0f}), water, 4.0f)
        ->transform()->SetLocalPosition({0.0f, 1.2f, 0.0f});
    Part("Beam", shower->transform(), {0.0f, 3.2f, 0.0f}, MeshBuilder::Box({5.4f, 0.15f, 0.15f}, palette::steel));
    Animator* showerAnimator = DisabledAnimator(shower, ArchController("WashShower", 0.0f));

    // Foam: a beam over the car; the first child of its first child is the foam.
    GameObject* foamArch = GameObject::Create("FoamArch", rig);
    foamArch->transform()->SetLocalPosition({0.0f, 0.0f, 3.0f});
    GameObject* beam = Part("Beam", foamArch->transform(), {0.0f, 3.1f, 0.0f},
                            MeshBuilder::Box({5.2f, 0.25f, 0.3f}, palette::washBlue));
    Spray("Foam", beam->transform(), Quaternion::Euler({180.0f, 0.0f, 0.0f}), foam, 2.0f);
    Animator* waterAnimator = DisabledAnimator(foamArch, ArchController("WashFoam", 0.0f));

    // Brushes on a gantry. The front brush stands before the bonnet and closes in along its
    // right axis (turned to face the car); the roof brush lowers along its down axis; the bonnet
    // brush hangs upside down, so its up axis is the one that points at the car.
    GameObject* gantry = GameObject::Create("BrushGantry", rig);
    Part("Frame", gantry->transform(), {0.0f, 0.0f, 0.0f},
         MeshBuilder()
             .AddBox({0.2f, 3.4f, 0.2f}, palette::steel, {{-2.7f, 1.7f, 0.0f}})
             .AddBox({0.2f, 3.4f, 0.2f}, palette::steel, {{2.7f, 1.7f, 0.0f}})
             .AddBox({5.6f, 0.2f, 0.2f}, palette::steel, {{0.0f, 3.4f, 0.0f}})
             .Build("BrushFrame"));

    GameObject* front = GameObject::Create("FrontBrush", gantry->transform());
    front->transform()->SetLocalPosition({0.0f, 0.9f, 3.1f});
    front->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    Spray("Spray", front->transform(), Quaternion::Euler({0.0f, 0.0f, 90.0f}), water, 2.5f);
    Part("Bristles", front->transform(), {0.0f, 0.0f, 0.0f}, MeshBuilder::Cylinder(0.4f, 1.6f, 12, bristles));

    const auto roller = MeshBuilder()
                            .AddCylinder(0.35f, 2.2f, 12, bristles, {{0.0f, 0.0f, 0.0f}, Quaternion::Euler({0.0f, 0.0f, 90.0f})})
                            .Build("Roller");
    GameObject* roof = GameObject::Create("RoofBrush", gantry->transform());
    roof->transform()->SetLocalPosition({0.0f, 2.0f, -0.5f});
    GameObject* roofRoller = Part("Roller", roof->transform(), {0.0f, 0.0f, 0.0f}, roller);
    Spray("Spray", roofRoller->transform(), Quaternion::Euler({180.0f, 0.0f, 0.0f}), water, 2.0f);

    GameObject* bonnet = GameObject::Create("BonnetBrush", gantry->transform());
    bonnet->transform()->SetLocalPosition({0.0f, 1.95f, 1.4f});
    bonnet->transform()->SetLocalRotation(Quaternion::Euler({0.0f, 0.0f, 180.0f}));
    GameObject* bonnetRoller = Part("Roller", bonnet->transform(), {0.0f, 0.0f, 0.0f}, roller);
    // Upside down already, so the spray's own up points at the bonnet.
    Spray("Spray", bonnetRoller->transform(), Quaternion::identity(), water, 2.0f);
    Spinner(front, RotateDirection::Up);
    Spinner(roof, RotateDirection::Left);
    Spinner(bonnet, RotateDirection::Left);
    Animator* cleanerAnimator = DisabledAnimator(gantry, GantryController());

    Transform* station = rig->parent() ? rig->parent() : rig;
    auto* wash = station->gameObject()->AddComponent<WashStoreHandler>();
    wash->waterAnimator = waterAnimator;
    wash->showerAnimator = showerAnimator;
    wash->cleanerAnimator = cleanerAnimator;
    wash->cleaner1 = front->transform();
    wash->cleaner2 = roof->transform();
    wash->cleaner3 = bonnet->transform();
    wash->blackScreenColor = Color(0.02f, 0.04f, 0.1f, 0.0f);
    wash->SetEnabled(false);
    return wash;
}

} // namespace rs
