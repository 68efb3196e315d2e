#include "game/stations/Blades.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Time.h"

namespace rs {

Vector3 Blades::AxisOf(RotateDirection direction) {
    switch (direction) {
    case RotateDirection::Left: return {-1.0f, 0.0f, 0.0f};
    case RotateDirection::Up: return {0.0f, 1.0f, 0.0f};
    case RotateDirection::Forward: return {0.0f, 0.0f, 1.0f};
    }
    return {0.0f, 1.0f, 0.0f};   // a stored value out of range spins upright rather than not at all
}

// Whatever pivot was configured, the part spins in place.
void Blades::Start() { centerpoint = transform(); }

void Blades::Update() {
    Transform* self = transform();
    const Transform* pivot = centerpoint.get();
    const Vector3 at = pivot ? pivot->position() : self->position();
    self->RotateAround(at, AxisOf(rotateDirection), degreesPerSecond * Time::deltaTime());
}

void Blades::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("centerpoint", centerpoint);
    visitor.Field("rotateDirection", rotateDirection);
}

} // namespace rs
