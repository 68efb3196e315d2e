#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Vector2.h"
#include "platform/ui/PointerHandler.h"

namespace rs {

// An on-screen steering wheel. Dragging turns it the way the pointer goes round its centre
// (clockwise = right, positive angle), up to maxAngle either way; let go, it springs back to
// the centre at returnSpeed degrees per second (unscaled time, like the rest of the ui).
// Besides the primary pointer (through the event system) a second finger that lands on it
// turns it too, so the player can hold the gas with one thumb and steer with the other.
class SteeringWheel final : public Behaviour, public PointerHandler {
public:
    float maxAngle = 180.0f;      // degrees each way: half a turn is a comfortable thumb's reach
    float returnSpeed = 400.0f;   // degrees per second
    // Moves this close to the centre (pixels) say nothing about the direction; ignored.
    float centreDeadRadius = 8.0f;

    float angle() const { return angle_; }
    // -1 (full left) .. 1 (full right).
    float steer() const;
    bool held() const { return pointerHeld_ || finger_ >= 0; }
    // Turns the wheel directly (tools, tests); clamped like a drag.
    void SetAngle(float degrees);

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    float Limit() const;
    bool Over(Vector2 position) const;
    void TrackFinger();
    Vector2 Centre() const;
    void Follow(Vector2 position);
    void ShowAngle();

    float angle_ = 0.0f;
    bool pointerHeld_ = false;   // by the event system's pointer
    int finger_ = -1;            // by a finger this wheel caught itself
    bool haveReference_ = false;   // referenceAngle_ is a usable polar angle of the pointer
    float referenceAngle_ = 0.0f;
};

} // namespace rs
