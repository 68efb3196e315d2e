#include "game/stations/CameraOrbit.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/store/Prefs.h"
#include "platform/ui/DragArea.h"

namespace rs {

void CameraOrbit::Start() {
    screenPainters = PaintLockSet::ScreenPaintersOf(paintTools);
    xRot = Mathf::Clamp(xRot, minPitch, maxPitch);
    // The drag hint is for the first makeover ever.
    const bool shown = Prefs::GetInt(handTutorialKey) != 0;
    if (GameObject* hand = tutorialHand.get()) hand->SetActive(!shown);
    if (!shown) Prefs::SetInt(handTutorialKey, 1);
}

void CameraOrbit::LateUpdate() {
    if (Input::GetMouseButtonDown(0)) {
        prevPos = Input::mousePosition();
        if (GameObject* hand = tutorialHand.get()) hand->SetActive(false);
    } else if (Input::GetMouseButton(0)) {
        const Vector3 now = Input::mousePosition();
        xRot += (now.y - prevPos.y) / pixelsPerDegree;
        yRot += (now.x - prevPos.x) / pixelsPerDegree;
        xRot = Mathf::Clamp(xRot, minPitch, maxPitch);
        prevPos = now;
    }

    const Transform* centre = target.get();
    if (!centre) {
        if (!warned_) Log::Warning("CameraOrbit on '", name(), "' has no target; the camera stays put");
        warned_ = true;
        return;
    }
    const Vector3 at = centre->position();
    transform()->SetPosition(at + Quaternion::Euler(xRot, yRot, 0.0f) * Vector3(0.0f, 0.0f, distance));
    transform()->LookAt(at, Vector3::up());
}

// The stroke flags are not consulted here: a makeover drag always turns the view, it only
// takes the brush away while it lasts.
void CameraOrbit::OnBeginDrag() {
    // A drag that starts before the previous one's paint resume fired must not get painting back
    // half way through.
    CancelInvoke<&CameraOrbit::EnablePaint>();
    PaintLockSet::SetCanPaint(screenPainters, false);
}

void CameraOrbit::OnEndDrag() { Invoke<&CameraOrbit::EnablePaint>(paintResumeDelay); }

void CameraOrbit::EnablePaint() { PaintLockSet::SetCanPaint(screenPainters, true); }

void CameraOrbit::BindDrag(DragArea& area) {
    Ref<CameraOrbit> self(this);
    area.onBeginDrag.AddListener([self](Vector2) {
        if (CameraOrbit* c = self.get()) c->OnBeginDrag();
    });
    area.onEndDrag.AddListener([self](Vector2) {
        if (CameraOrbit* c = self.get()) c->OnEndDrag();
    });
}

void CameraOrbit::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("xRot", xRot);
    visitor.Field("yRot", yRot);
    visitor.Field("distance", distance);
    visitor.Field("target", target);
    visitor.Field("tutorialHand", tutorialHand);
    visitor.Field("paintTools", paintTools);
    visitor.ReadOnly("screenPainters", screenPainters);
    visitor.Field("prevPos", prevPos);
}

} // namespace rs
