#include "content/stations/TyreShopRig.h"

#include <memory>
#include <string>

#include "content/world/WorldKit.h"
#include "game/stations/Blades.h"
#include "game/stations/LiftSaddles.h"
#include "game/stations/TyreShop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/AnimationClip.h"
#include "platform/media/Animator.h"
#include "platform/media/AnimatorController.h"
#include "platform/media/MeshBuilder.h"

namespace rs {

namespace {

using world::Show;
namespace palette = world::palette;

// Where the tools wait, in the station's frame: beside the car's wheels, at hub height, far
// enough out that the car drives in between them. The approach runs along the car's axles.
constexpr float kToolX = 2.7f;
constexpr float kPipeX = 3.3f;
constexpr float kAxleZ = 1.35f;
constexpr float kHubY = 0.4f;
constexpr float kLiftHeight = 1.9f;

// Where the lift arms' pivots sit across the lift, folded in and slid out under the sills.
constexpr float kArmIn = 0.15f;
constexpr float kArmOut = 0.4f;
constexpr float kArmZ = 1.1f;      // the saddles stand under the sills, inside the wheelbase
constexpr float kArmReach = 0.3f;  // from an arm's pivot out to its saddle

std::shared_ptr<AnimatorController> LiftController() {
    // "open" slides the lift's arms out under the sills and raises the pad a touch; closed tucks
    // them back in.
    static const std::shared_ptr<AnimatorController> controller = [] {
        const Vector3 leftIn{-kArmIn, 0.06f, 0.0f}, leftOut{-kArmOut, 0.06f, 0.0f};
        const Vector3 rightIn{kArmIn, 0.06f, 0.0f}, rightOut{kArmOut, 0.06f, 0.0f};
        auto closed = std::make_shared<AnimationClip>("LiftClosed", 0.5f, false);
        closed->AddKey("ArmLeft", AnimatedProperty::LocalPosition, 0.0f, leftOut)
            .AddKey("ArmLeft", AnimatedProperty::LocalPosition, 0.5f, leftIn)
            .AddKey("ArmRight", AnimatedProperty::LocalPosition, 0.0f, rightOut)
            .AddKey("ArmRight", AnimatedProperty::LocalPosition, 0.5f, rightIn)
            .AddKey("Pad", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.12f, 0.0f})
            .AddKey("Pad", AnimatedProperty::LocalPosition, 0.5f, {0.0f, 0.04f, 0.0f});
        auto open = std::make_shared<AnimationClip>("LiftOpen", 0.5f, false);
        open->AddKey("ArmLeft", AnimatedProperty::LocalPosition, 0.0f, leftIn)
            .AddKey("ArmLeft", AnimatedProperty::LocalPosition, 0.5f, leftOut)
            .AddKey("ArmRight", AnimatedProperty::LocalPosition, 0.0f, rightIn)
            .AddKey("ArmRight", AnimatedProperty::LocalPosition, 0.5f, rightOut)
            .AddKey("Pad", AnimatedProperty::LocalPosition, 0.0f, {0.0f, 0.04f, 0.0f})
            .AddKey("Pad", AnimatedProperty::LocalPosition, 0.5f, {0.0f, 0.12f, 0.0f});
        auto c = std::make_shared<AnimatorController>("TyreLift");
        c->AddParameter("open", AnimatorParameterType::Bool)
            .AddState("Closed", closed)
            .AddState("Open", open)
            .AddTransition({"Closed", "Open", {{"open", AnimatorConditionMode::If, 0.0f}}, false, 1.0f})
            .AddTransition({"Open", "Closed", {{"open", AnimatorConditionMode::IfNot, 0.0f}}, false, 1.0f});
        return c;
    }();
    return controller;
}

GameObject* Lift(Transform* rig) {
    GameObject* lift = GameObject::Create("Lift", rig);
    Show(lift, MeshBuilder::Box({1.2f, 0.06f, 4.2f}, palette::steel));
    GameObject* pad = GameObject::Create("Pad", lift->transform());
    pad->transform()->SetLocalPosition({0.0f, 0.04f, 0.0f});
    Show(pad, MeshBuilder::Box({0.9f, 0.05f, 3.6f}, palette::tyreOrange));
    auto* saddles = lift->AddComponent<LiftSaddles>();
    for (int side = 0; side < 2; ++side) {
        const float out = side == 0 ? -1.0f : 1.0f;
        GameObject* arm = GameObject::Create(side == 0 ? "ArmLeft" : "ArmRight", lift->transform());
        arm->transform()->SetLocalPosition({out * kArmIn, 0.06f, 0.0f});
        Show(arm, MeshBuilder()
                      .AddBox({kArmReach + 0.1f, 0.08f, 0.16f}, palette::dark, {{out * kArmReach * 0.5f, 0.0f, kArmZ}})
                      .AddBox({kArmReach + 0.1f, 0.08f, 0.16f}, palette::dark, {{out * kArmReach * 0.5f, 0.0f, -kArmZ}})
                      .Build("LiftArm"));
        // A rubber-topped post at each arm's end; LiftSaddles stretches it up to the car.
        for (float z : {kArmZ, -kArmZ}) {
            GameObject* saddle = GameObject::Create("Saddle", arm->transform());
            saddle->transform()->SetLocalPosition({out * kArmReach, 0.04f, z});
            Show(saddle, MeshBuilder()
                             .AddBox({0.14f, 0.92f, 0.14f}, palette::tyreOrange, {{0.0f, 0.46f, 0.0f}})
                             .AddBox({0.22f, 0.08f, 0.22f}, palette::dark, {{0.0f, 0.96f, 0.0f}})
                             .Build("LiftSaddle"));
            saddles->saddles.emplace_back(saddle->transform());
        }
    }
    auto* animator = lift->AddComponent<Animator>();
    animator->SetController(LiftController());
    // The sequence switches it on when the sockets start.
    animator->SetEnabled(false);
    return lift;
}

// A wheel tool: a stand with an arm reaching toward the car, the socket at the arm's tip spins
// about the axle (a world axis, so both sides turn alike) and holds the tyre it takes off.
Transform* Tool(Transform* rig, const std::string& name, float x, float z) {
    const float inward = x < 0 ? 1.0f : -1.0f;   // toward the car
    GameObject* tool = GameObject::Create(name, rig);
    tool->transform()->SetLocalPosition({x, kHubY, z});
    Show(tool, MeshBuilder()
                   .AddBox({0.3f, 0.3f, 0.3f}, palette::tyreOrange)
                   .AddBox({0.5f, 0.12f, 0.12f}, palette::steel, {{-inward * 0.35f, 0.0f, 0.0f}})
                   .Build("TyreTool"));
    GameObject* socket = GameObject::Create("Socket", tool->transform());
    socket->transform()->SetLocalPosition({inward * 0.22f, 0.0f, 0.0f});
    Show(socket, MeshBuilder()
                     .AddCylinder(0.12f, 0.14f, 8, palette::dark, {{}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                     .AddBox({0.05f, 0.2f, 0.04f}, palette::lineYellow)
                     .Build("Socket"));
    auto* blades = socket->AddComponent<Blades>();
    blades->rotateDirection = RotateDirection::Left;
    blades->SetEnabled(false);
    GameObject* tyre = GameObject::Create("Tyre", socket->transform());
    tyre->transform()->SetLocalPosition({inward * 0.1f, 0.0f, 0.0f});
    Show(tyre, MeshBuilder()
                   .AddCylinder(0.36f, 0.26f, 14, palette::dark, {{}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                   .AddCylinder(0.2f, 0.28f, 10, palette::steel, {{}, Quaternion::Euler(0.0f, 0.0f, 90.0f)})
                   .Build("ToolTyre"));
    tyre->SetActive(false);
    return tool->transform();
}

// A hose hanging from the side wall, its nozzle end following the tool to the wheel.
Transform* Pipe(Transform* rig, const std::string& name, float x, float z) {
    GameObject* pipe = GameObject::Create(name, rig);
    pipe->transform()->SetLocalPosition({x, kHubY + 0.35f, z});
    Show(pipe, MeshBuilder()
                   .AddCylinder(0.05f, 0.7f, 6, palette::kerbRed)
                   .AddCylinder(0.07f, 0.12f, 6, palette::dark, {{0.0f, -0.36f, 0.0f}})
                   .Build("Hose"));
    return pipe->transform();
}

} // namespace

TyreShop* BuildTyreShopRig(Transform* rig) {
    if (!rig) return nullptr;
    GameObject* lift = Lift(rig);
    auto* shop = rig->gameObject()->AddComponent<TyreShop>();
    // The car's left is the station's -X (the car faces +Z); the tools reach along the axles,
    // which the stations' 180-degree yaw leaves on the world x axis.
    shop->posDirection = PosDirection::x;
    shop->frontLeftObj = Tool(rig, "FrontLeftTool", -kToolX, kAxleZ);
    shop->frontRightObj = Tool(rig, "FrontRightTool", kToolX, kAxleZ);
    shop->rearLeftObj = Tool(rig, "RearLeftTool", -kToolX, -kAxleZ);
    shop->rearRightObj = Tool(rig, "RearRightTool", kToolX, -kAxleZ);
    shop->frontLeftPipe = Pipe(rig, "FrontLeftPipe", -kPipeX, kAxleZ + 0.3f);
    shop->frontRightPipe = Pipe(rig, "FrontRightPipe", kPipeX, kAxleZ + 0.3f);
    shop->rearLeftPipe = Pipe(rig, "RearLeftPipe", -kPipeX, -kAxleZ - 0.3f);
    shop->rearRightPipe = Pipe(rig, "RearRightPipe", kPipeX, -kAxleZ - 0.3f);
    shop->tyresAnimator = lift->GetComponent<Animator>();
    // The shed's roof is 5 m up and the end camera looks down from under it: the tyres rise to
    // head height, above the car, where the camera keeps them in view.
    shop->liftHeight = kLiftHeight;
    shop->SetEnabled(false);
    return shop;
}

} // namespace rs
