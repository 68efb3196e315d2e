/*
 * Each frame first eases camObj towards the rotation that target already has, then turns target
 * itself, so the camera trails the turntable. While the button is held the turn comes from the
 * drag, with prevPos carrying the pointer from one frame to the next; otherwise it comes from
 * speed. Without both references nothing turns, and one warning is logged.
 */
#include "game/stations/CamRotate.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace rs {

void CamRotate::Update() {
    Transform* pivot = target.get();
    Transform* rig = camObj.get();
    if (!pivot || !rig) {
        if (!warned_) Log::Warning("CamRotate on '", name(), "' has no ", pivot ? "camObj" : "target", "; not turning");
        warned_ = true;
        return;
    }
    rig->SetRotation(Quaternion::Slerp(rig->rotation(), pivot->rotation(), Time::deltaTime() * followRate));

    // The frame the finger lands only takes its place, so a tap never jerks the turntable.
    if (Input::GetMouseButtonDown(0)) {
        prevPos = Input::mousePosition();
    } else if (Input::GetMouseButton(0)) {
        const Vector3 now = Input::mousePosition();
        // A move of 50 pixels to the right since the last frame turns the pivot by 50 / 5 = 10
        // degrees.
        pivot->Rotate(Vector3::up(), (now.x - prevPos.x) / pixelsPerDegree, Space::Self);
        prevPos = now;
    } else {
        pivot->Rotate(Vector3::up(), speed * Time::deltaTime(), Space::Self);
    }
}

void CamRotate::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("camObj", camObj);
    visitor.Field("target", target);
    visitor.Field("speed", speed);
    visitor.Field("prevPos", prevPos);
}

} // namespace rs
