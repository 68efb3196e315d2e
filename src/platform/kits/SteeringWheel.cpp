#include "platform/kits/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/kits/DriverInput.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {
constexpr float fallbackMaxAngle = 180.0f;
} // namespace

float SteeringWheel::Limit() const {
    // A wheel set up with no travel (or nonsense) still steers, over the usual half turn.
    return std::isfinite(maxAngle) && maxAngle > 0.0f ? maxAngle : fallbackMaxAngle;
}

float SteeringWheel::steer() const { return std::clamp(angle_ / Limit(), -1.0f, 1.0f); }

void SteeringWheel::SetAngle(float degrees) {
    if (!std::isfinite(degrees)) return;
    angle_ = std::clamp(degrees, -Limit(), Limit());
    ShowAngle();
}

Vector2 SteeringWheel::Centre() const {
    if (auto* r = GetComponent<UIRect>()) return r->screenRect().center();
    return {};
}

void SteeringWheel::Follow(Vector2 position) {
    const Vector2 d = position - Centre();
    const float dead = std::isfinite(centreDeadRadius) ? std::max(centreDeadRadius, 0.0f) : 0.0f;
    if (d.magnitude() <= dead) {
        // Through the hub the direction flips at random; start over once the finger is out.
        haveReference_ = false;
        return;
    }
    const float polar = Mathf::Atan2(d.y, d.x) * Mathf::Rad2Deg;
    if (haveReference_) {
        // Screen angles grow counter-clockwise; the wheel's angle grows clockwise (right).
        SetAngle(angle_ - Mathf::DeltaAngle(referenceAngle_, polar));
    }
    referenceAngle_ = polar;
    haveReference_ = true;
}

bool SteeringWheel::Over(Vector2 position) const {
    GameObject* hit = UIEventSystem::Raycast(position);
    return hit && UIEventSystem::PressHandlerFor(hit) == this;
}

// The event system's pointer is ignored while a finger of our own holds the wheel (it may be
// that same finger, seen twice), and the other way round.
void SteeringWheel::OnPointerDown(const PointerEvent& e) {
    if (finger_ >= 0) return;
    pointerHeld_ = true;
    haveReference_ = false;
    Follow(e.position);
}

void SteeringWheel::OnPointerUp(const PointerEvent&) {
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    haveReference_ = false;
}

void SteeringWheel::OnBeginDrag(const PointerEvent&) {}

void SteeringWheel::OnDrag(const PointerEvent& e) {
    if (pointerHeld_) Follow(e.position);
}

void SteeringWheel::OnEndDrag(const PointerEvent& e) { OnPointerUp(e); }

void SteeringWheel::TrackFinger() {
    if (finger_ >= 0) {
        for (int i = 0, n = Input::touchCount(); i < n; ++i) {
            const Touch t = Input::GetTouch(i);
            if (t.fingerId != finger_) continue;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) break;
            Follow(t.position);
            return;
        }
        finger_ = -1;   // lifted (or gone with an input reset)
        haveReference_ = false;
        return;
    }
    if (pointerHeld_) return;
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.phase != TouchPhase::Began || !Over(t.position)) continue;
        finger_ = t.fingerId;
        haveReference_ = false;
        Follow(t.position);
        return;
    }
}

void SteeringWheel::OnEnable() { DriverInput::Register(this); }

void SteeringWheel::OnDisable() {
    DriverInput::Unregister(this);
    pointerHeld_ = haveReference_ = false;
    finger_ = -1;
    angle_ = 0.0f;
    ShowAngle();
}

void SteeringWheel::Update() {
    TrackFinger();
    if (held() || angle_ == 0.0f) return;
    const float speed = std::isfinite(returnSpeed) ? std::max(returnSpeed, 0.0f) : 0.0f;
    angle_ = Mathf::MoveTowards(angle_, 0.0f, speed * Time::unscaledDeltaTime());
    ShowAngle();
}

// Turns the picture with the wheel; on screen a positive z turn is counter-clockwise.
void SteeringWheel::ShowAngle() { transform()->SetLocalEulerAngles({0.0f, 0.0f, -angle_}); }

void SteeringWheel::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("maxAngle", maxAngle);
    v.Field("returnSpeed", returnSpeed);
    v.Field("centreDeadRadius", centreDeadRadius);
}

void SteeringWheel::ReflectState(FieldVisitor& v) {
    v.ReadOnly("angle", angle_);
    v.ReadOnly("held", held());
}

} // namespace rs
