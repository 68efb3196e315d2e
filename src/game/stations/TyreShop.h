#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/media/Animator.h"

namespace rs {

class VehicleController;

// The axis the tools reach the wheels along: x moves them in x (and y) keeping their z; y and z
// move them in z (and y) keeping their x.
enum class PosDirection : int32_t { x = 0, y = 1, z = 2 };

// The tyre station's one-off show: tools and hoses go to the parked car's wheels, take the
// wheels off, lift them, put them back, and the level is won. Disabled in the scene; the parking
// dispatch enables it and the first enabling runs the sequence.
class TyreShop final : public Behaviour {
public:
    PosDirection posDirection = PosDirection::z;
    Ref<Transform> frontLeftObj, rearLeftObj, frontRightObj, rearRightObj;
    Ref<Transform> frontLeftPipe, frontRightPipe, rearLeftPipe, rearRightPipe;
    Ref<Animator> tyresAnimator;
    // How far the tools lift the tyres off and back down again.
    float liftHeight = 5.0f;
    WaitForSeconds waitOneSec{1.0f};
    EndOfFrame waitFrame;
    Vector3 frontLeftPos, frontRightPos, rearLeftPos, rearRightPos;
    Vector3 frontLeftPipePos, frontRightPipePos, rearLeftPipePos, rearRightPipePos;

    // 0 before the sequence, 1 while it runs, 2 once it has reported the win.
    int progress() const { return progress_; }

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    Routine Sequence();
    Vector3 TargetFor(const Transform* placed, const Vector3& wheel) const;
    void WorkOutTargets(VehicleController* kit);
    void StepTools();
    void StepPipes();
    void RaiseToolTargets(float dy);
    void SetOpen(bool open);
    void ShowToolTyres(bool shown);
    void ShowWheels(VehicleController* kit, bool shown);
    std::array<Transform*, 4> Tools() const;

    int progress_ = 0;
};

} // namespace rs
