/*
 * Moves four tools and four hoses to the parked car's wheels, swaps the wheels for tyre models
 * held in the tools, lifts and lowers those, then swaps back and reports the win. Start launches
 * Sequence, which drives everything by frame counts and timed waits. The target vectors are the
 * shared state: WorkOutTargets fills them, RaiseToolTargets shifts them and the two Step methods
 * chase them, so they must be worked out before the first step. Unset objects are passed over, and
 * the sequence still runs to its end.
 */
#include "game/stations/TyreShop.h"

#include "game/gameplay/GameManager.h"
#include "game/stations/Blades.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/VehicleController.h"

namespace rs {

namespace {

// Over the 100 frames of one move an object travels at most about 5 units (100 x 0.05), which just
// covers the default liftHeight of 5. Changing this or kStepsPerMove changes that reach.
constexpr float kStep = 0.05f;      // units a tool or hose moves at the end of each frame
constexpr int kStepsPerMove = 100;  // frames of each approach, lift and lowering

// MoveTowards stops on the target instead of overshooting, so calls after arrival leave the object
// in place.
void MoveToward(Transform* object, const Vector3& target) {
    if (object) object->SetPosition(Vector3::MoveTowards(object->position(), target, kStep));
}

// The tool's socket (its first child) and the tyre model in it (the socket's first child).
Transform* Socket(Transform* tool) { return tool && tool->childCount() > 0 ? tool->GetChild(0) : nullptr; }
Transform* ToolTyre(Transform* tool) {
    Transform* socket = Socket(tool);
    return socket && socket->childCount() > 0 ? socket->GetChild(0) : nullptr;
}

} // namespace

void TyreShop::Start() {
    // Start runs once per component, so the show plays on the first enabling only.
    StartCoroutine(Sequence());
}

std::array<Transform*, 4> TyreShop::Tools() const {
    return {frontLeftObj.get(), frontRightObj.get(), rearLeftObj.get(), rearRightObj.get()};
}

// The object keeps its own coordinate on one horizontal axis. For an object at (4, 2, 7) and a
// wheel at (1, 0.5, 3), x gives (1, 0.5, 7), while y and z both give (4, 0.5, 3).
Vector3 TyreShop::TargetFor(const Transform* placed, const Vector3& wheel) const {
    const Vector3 own = placed ? placed->position() : wheel;
    if (posDirection == PosDirection::x) return {wheel.x, wheel.y, own.z};
    return {own.x, wheel.y, wheel.z};
}

void TyreShop::WorkOutTargets(VehicleController* kit) {
    auto wheelAt = [&](const Ref<GameObject>& wheel, const Transform* fallback) {
        if (kit && wheel) return wheel->transform()->position();
        // Without the wheel the tool has nowhere to go: it stays where it stands.
        return fallback ? fallback->position() : Vector3::zero();
    };
    // Without a kit an empty Ref goes in, so wheelAt falls back to the object's own position;
    // TargetFor then combines that position with itself and returns it unchanged.
    frontLeftPos = TargetFor(frontLeftObj.get(), wheelAt(kit ? kit->frontLeft : Ref<GameObject>(), frontLeftObj.get()));
    frontRightPos = TargetFor(frontRightObj.get(), wheelAt(kit ? kit->frontRight : Ref<GameObject>(), frontRightObj.get()));
    rearLeftPos = TargetFor(rearLeftObj.get(), wheelAt(kit ? kit->rearLeft : Ref<GameObject>(), rearLeftObj.get()));
    rearRightPos = TargetFor(rearRightObj.get(), wheelAt(kit ? kit->rearRight : Ref<GameObject>(), rearRightObj.get()));
    frontLeftPipePos = TargetFor(frontLeftPipe.get(), wheelAt(kit ? kit->frontLeft : Ref<GameObject>(), frontLeftPipe.get()));
    frontRightPipePos = TargetFor(frontRightPipe.get(), wheelAt(kit ? kit->frontRight : Ref<GameObject>(), frontRightPipe.get()));
    rearLeftPipePos = TargetFor(rearLeftPipe.get(), wheelAt(kit ? kit->rearLeft : Ref<GameObject>(), rearLeftPipe.get()));
    rearRightPipePos = TargetFor(rearRightPipe.get(), wheelAt(kit ? kit->rearRight : Ref<GameObject>(), rearRightPipe.get()));
}

void TyreShop::StepTools() {
    MoveToward(frontLeftObj.get(), frontLeftPos);
    MoveToward(frontRightObj.get(), frontRightPos);
    MoveToward(rearLeftObj.get(), rearLeftPos);
    MoveToward(rearRightObj.get(), rearRightPos);
}

// Kept apart from StepTools because the hoses take part in the approach but not in the lift and
// the lowering.
void TyreShop::StepPipes() {
    MoveToward(frontLeftPipe.get(), frontLeftPipePos);
    MoveToward(frontRightPipe.get(), frontRightPipePos);
    MoveToward(rearLeftPipe.get(), rearLeftPipePos);
    MoveToward(rearRightPipe.get(), rearRightPipePos);
}

// Shifts the targets, not the tools: nothing moves until StepTools runs. Sequence passes
// liftHeight and later its negative, so with the default a target at y 0.5 goes to 5.5 and back to
// 0.5.
void TyreShop::RaiseToolTargets(float dy) {
    for (Vector3* target : {&frontLeftPos, &frontRightPos, &rearLeftPos, &rearRightPos}) target->y += dy;
}

void TyreShop::SetOpen(bool open) {
    if (Animator* animator = tyresAnimator.get()) animator->SetBool("open", open);
}

void TyreShop::ShowToolTyres(bool shown) {
    for (Transform* tool : Tools()) {
        if (Transform* tyre = ToolTyre(tool)) tyre->gameObject()->SetActive(shown);
    }
}

void TyreShop::ShowWheels(VehicleController* kit, bool shown) {
    if (!kit) return;
    for (const Ref<GameObject>* wheel : {&kit->frontLeft, &kit->frontRight, &kit->rearLeft, &kit->rearRight}) {
        if (GameObject* model = wheel->get()) model->SetActive(shown);
    }
}

// The length depends on the frame rate: 301 frame waits plus thirteen one-second waits, so about
// 18 seconds at 60 frames a second.
Routine TyreShop::Sequence() {
    progress_ = 1;
    // 1. The parked car and where each tool and hose has to go.
    GameManager* manager = GameManager::instance;
    VehicleController* kit = nullptr;
    if (manager && manager->vehicleTransform) kit = manager->vehicleTransform->GetComponent<VehicleController>();
    if (!kit) Log::Error("TyreShop '", name(), "': the parked vehicle has no VehicleController; the wheels stay on");
    Ref<VehicleController> car = kit;
    WorkOutTargets(kit);

    // 2. Approach.
    for (int i = 0; i < kStepsPerMove; ++i) {
        co_await waitFrame;
        StepTools();
        StepPipes();
    }
    co_await waitFrame;

    // 3. Sockets spinning.
    if (Animator* animator = tyresAnimator.get()) animator->SetEnabled(true);
    SetOpen(true);
    for (Transform* tool : Tools()) {
        Transform* socket = Socket(tool);
        Blades* blades = socket ? socket->gameObject()->GetComponent<Blades>() : nullptr;
        if (blades) blades->SetEnabled(true);
        else if (tool) Log::Warning("TyreShop '", name(), "': tool '", tool->name(), "' has no spinning socket");
    }
    co_await waitOneSec;
    co_await waitOneSec;

    // 4. Wheels off, in one step so both changes land in the same frame.
    ShowToolTyres(true);
    ShowWheels(car.get(), false);
    co_await waitOneSec;

    // 5.
    SetOpen(false);
    co_await waitOneSec;

    // 6. Lift; the hoses stay at the wheels.
    RaiseToolTargets(liftHeight);
    // The tyre models hang under the tools' sockets and ride along. A lift of 2 units is done
    // after about 40 steps and the tools then hold still, so the loop's length doesn't depend on
    // liftHeight.
    for (int i = 0; i < kStepsPerMove; ++i) {
        co_await waitFrame;
        StepTools();
    }
    co_await waitOneSec;
    co_await waitOneSec;
    co_await waitOneSec;

    // 7. Lower.
    RaiseToolTargets(-liftHeight);
    for (int i = 0; i < kStepsPerMove; ++i) {
        co_await waitFrame;
        StepTools();
    }
    co_await waitOneSec;

    // 8.
    SetOpen(true);
    co_await waitOneSec;

    // 9. Wheels on.
    ShowToolTyres(false);
    ShowWheels(car.get(), true);
    co_await waitOneSec;

    // 10.
    SetOpen(false);
    co_await waitOneSec;
    co_await waitOneSec;
    co_await waitOneSec;

    // 11.
    progress_ = 2;
    // Looked up again because the pointer from step 1 is many seconds old by now. progress_ is
    // already 2 when MissionComplete is called.
    if (GameManager* gm = GameManager::instance) gm->MissionComplete();
    else Log::Error("TyreShop '", name(), "': no GameManager to report the finished tyres to");
}

// The eight target positions are exposed as well, but values put in them before Start are
// overwritten by WorkOutTargets.
void TyreShop::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("posDirection", posDirection);
    visitor.Field("frontLeftObj", frontLeftObj);
    visitor.Field("rearLeftObj", rearLeftObj);
    visitor.Field("frontRightObj", frontRightObj);
    visitor.Field("rearRightObj", rearRightObj);
    visitor.Field("frontLeftPipe", frontLeftPipe);
    visitor.Field("frontRightPipe", frontRightPipe);
    visitor.Field("rearLeftPipe", rearLeftPipe);
    visitor.Field("rearRightPipe", rearRightPipe);
    visitor.Field("tyresAnimator", tyresAnimator);
    visitor.Field("liftHeight", liftHeight, 0.0, 20.0);
    visitor.Field("frontLeftPos", frontLeftPos);
    visitor.Field("frontRightPos", frontRightPos);
    visitor.Field("rearLeftPos", rearLeftPos);
    visitor.Field("rearRightPos", rearRightPos);
    visitor.Field("frontLeftPipePos", frontLeftPipePos);
    visitor.Field("frontRightPipePos", frontRightPipePos);
    visitor.Field("rearLeftPipePos", rearLeftPipePos);
    visitor.Field("rearRightPipePos", rearRightPipePos);
}

void TyreShop::ReflectState(FieldVisitor& visitor) {
    Behaviour::ReflectState(visitor);
    visitor.ReadOnly("progress", progress_);
}

} // namespace rs
