#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

// World axis of a spin.
enum class RotateDirection { Left = 0, Up = 1, Forward = 2 };

// A spinner for the wash brushes and the tyre tools: 600 degrees per second of game time about
// a world axis through the object's own position, so it spins the same way however it is
// mounted.
class Blades final : public Behaviour {
public:
    static constexpr float degreesPerSecond = 600.0f;

    Ref<Transform> centerpoint;
    RotateDirection rotateDirection = RotateDirection::Up;

    static Vector3 AxisOf(RotateDirection direction);

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
