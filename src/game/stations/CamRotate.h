#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

// A turntable camera rig: the pivot `target` turns by itself at `speed`, a horizontal drag
// spins it instead (0.2 degrees per pixel), and the rig `camObj` follows the pivot smoothly.
class CamRotate final : public Behaviour {
public:
    static constexpr float followRate = 10.0f;       // of the remaining turn, per second
    static constexpr float pixelsPerDegree = 5.0f;

    Ref<Transform> camObj;
    Ref<Transform> target;
    float speed = 10.0f;
    Vector3 prevPos;

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    bool warned_ = false;
};

} // namespace rs
