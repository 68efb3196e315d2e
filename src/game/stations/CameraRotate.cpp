/*
 * Swings a camera around a target with smoothing. A drag changes only the wanted angles xDeg and
 * yDeg; LateUpdate turns the camera part of the way towards them and then places it behind the
 * target along the new view direction, so the rotation has to be worked out before the position.
 * BindDrag brings in the drag events, which set isDragging and, outside the main menu, lock and
 * later release the painters that Awake collected.
 */
#include "game/stations/CameraRotate.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/ui/DragArea.h"

namespace rs {

// Takes out one full turn at most before clamping. With limits of -360 and 360 a yaw of 365
// becomes 5, the same direction, so turning never sticks at the limit; with pitch limits of -80
// and 80 a value of 95 is simply held at 80.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return Mathf::Clamp(angle, min, max);
}

void CameraRotate::Awake() {
    if (!isMainMenu) screenPainters = PaintLockSet::ScreenPaintersOf(paintTools);
}

void CameraRotate::OnEnable() { Init(); }

// Runs on each enable, so a drag cut short by disabling is not resumed and the distance starts
// again from averageDistance.
void CameraRotate::Init() {
    Transform* self = transform();
    if (!targetObject) {
        GameObject* made = GameObject::Create("Cam Target");
        made->transform()->SetPosition(self->position() + self->forward() * averageDistance);
        targetObject = made->transform();
    }
    isDragging = false;
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = self->rotation();
    // Worked out now, applied on the first frame; xDeg and yDeg stay, so the view swings to them.
    position = Centre() - (rotation * Vector3::forward() * currentDistance + targetOffset);
}

Vector3 CameraRotate::Centre() const {
    const Transform* t = targetObject.get();
    return t ? t->position() : transform()->position();
}

void CameraRotate::LateUpdate() {
    if (!targetObject) {
        if (!warned_) Log::Warning("CameraRotate on '", name(), "' lost its target; the camera stays put");
        warned_ = true;
        return;
    }
    Transform* self = transform();
    if (isDragging) {
        const Vector3 pointer = Input::mousePosition();
        currentPos = Vector2(pointer.x, pointer.y);
        // An axis reading of 1 adds 200 * 0.02 = 4 degrees at the default speed.
        xDeg += Input::GetAxis("Mouse X New") * xSpeed * frameStep;
        xDeg = ClampAngle(xDeg, -360.0f, 360.0f);
        yDeg -= Input::GetAxis("Mouse Y New") * ySpeed * frameStep;
        yDeg = ClampAngle(yDeg, float(yMinLimit), float(yMaxLimit));
        desiredRotation = Quaternion::Euler(yDeg, xDeg, 0.0f);
        currentRotation = self->rotation();
        // With the default damping this covers 5 * 0.02 = 0.1 of the remaining turn each frame;
        // the branch without a drag doubles that to 0.2, so the view settles faster once released.
        rotation = Quaternion::Lerp(currentRotation, desiredRotation, zoomDampening * frameStep);
        self->SetRotation(rotation);
        lastPos = currentPos;
    } else {
        // Repeated here because yDeg can be set from outside through Reflect, beyond the limits,
        // before any drag has clamped it.
        yDeg = ClampAngle(yDeg, float(yMinLimit), float(yMaxLimit));
        desiredRotation = Quaternion::Euler(yDeg, xDeg, 0.0f);
        rotation = Quaternion::Lerp(self->rotation(), desiredRotation, zoomDampening * frameStep * 2.0f);
        self->SetRotation(rotation);
    }
    // An averageDistance outside the limits is eased in rather than cut: starting at 30 with a
    // maximum of 20, the first frame gives 29.
    desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
    currentDistance = Mathf::Lerp(currentDistance, desiredDistance, zoomDampening * frameStep);
    // The offset is subtracted in world axes and does not turn with the view, so a positive y
    // lowers the camera.
    position = Centre() - (rotation * Vector3::forward() * currentDistance + targetOffset);
    self->SetPosition(position);
}

void CameraRotate::OnBeginDrag() {
    // A finger that is painting must finish its stroke before it can turn the view.
    if (!isMainMenu && PaintLockSet::AnyStrokeInProgress(paintTools)) return;
    isDragging = true;
    const Vector3 pointer = Input::mousePosition();
    lastPos = currentPos = Vector2(pointer.x, pointer.y);
    if (!isMainMenu) {
        // Painting must stay off for the whole of this drag, even if the last one's resume is due.
        CancelInvoke<&CameraRotate::EnablePaint>();
        PaintLockSet::SetCanPaint(screenPainters, false);
    }
}

// Turning stops at once, but painting comes back only after the delay, through an Invoke that the
// next OnBeginDrag can still cancel.
void CameraRotate::OnEndrag() {
    isDragging = false;
    if (!isMainMenu) Invoke<&CameraRotate::EnablePaint>(paintResumeDelay);
}

void CameraRotate::EnablePaint() { PaintLockSet::SetCanPaint(screenPainters, true); }

// The listeners hold a Ref instead of a bare pointer, so an area that outlives the camera calls
// nothing. Each call adds another pair of listeners, so bind an area once.
void CameraRotate::BindDrag(DragArea& area) {
    Ref<CameraRotate> self(this);
    area.onBeginDrag.AddListener([self](Vector2) {
        if (CameraRotate* c = self.get()) c->OnBeginDrag();
    });
    area.onEndDrag.AddListener([self](Vector2) {
        if (CameraRotate* c = self.get()) c->OnEndrag();
    });
}

void CameraRotate::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("targetObject", targetObject);
    visitor.Field("targetOffset", targetOffset);
    visitor.Field("averageDistance", averageDistance);
    visitor.Field("maxDistance", maxDistance);
    visitor.Field("minDistance", minDistance);
    visitor.Field("xSpeed", xSpeed);
    visitor.Field("ySpeed", ySpeed);
    visitor.Field("yMinLimit", yMinLimit);
    visitor.Field("yMaxLimit", yMaxLimit);
    visitor.Field("zoomDampening", zoomDampening);
    visitor.Field("xDeg", xDeg);
    visitor.Field("yDeg", yDeg);
    visitor.Field("currentDistance", currentDistance);
    visitor.Field("desiredDistance", desiredDistance);
    visitor.Field("currentRotation", currentRotation);
    visitor.Field("desiredRotation", desiredRotation);
    visitor.Field("rotation", rotation);
    visitor.Field("position", position);
    visitor.Field("isMainMenu", isMainMenu);
    visitor.Field("isDragging", isDragging);
    visitor.Field("lastPos", lastPos);
    visitor.Field("currentPos", currentPos);
    visitor.Field("paintTools", paintTools);
    // Read-only because Awake derives it from paintTools.
    visitor.ReadOnly("screenPainters", screenPainters);
}

} // namespace rs
