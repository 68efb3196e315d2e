/*
 * Polls the primary pointer and turns it into stroke calls on the PaintTool of the same object.
 * Update decides at the moment of the press whether it may paint, and PaintAt casts the ray and
 * begins, continues or ends the stroke. pressBlocked_ holds a refusal until release, so switching
 * painting back on in mid-press does not resume it.
 */
#include "platform/kits/PaintScreenPainter.h"

#include "platform/core/Clickable.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/media/Camera.h"
#include "platform/ui/UIEventSystem.h"

namespace rs {

namespace {

// Walks up from the UI element under the pointer, so a press on a label or icon inside a button
// counts as the button.
bool OnButton(Vector2 screen) {
    for (Transform* t = UIEventSystem::Raycast(screen) ? UIEventSystem::Raycast(screen)->transform() : nullptr; t;
         t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (dynamic_cast<Clickable*>(c.get())) return true;
        }
    }
    return false;
}

} // namespace

PaintTool* PaintScreenPainter::tool() const { return gameObject()->GetComponent<PaintTool>(); }

void PaintScreenPainter::SetCanPaint(bool on) {
    canPaint = on;
    if (!on) {
        // A stroke cut by a view drag ends here; the finger must press again to paint.
        if (PaintTool* t = tool()) t->EndStroke();
        // Only a press held right now is blocked; otherwise the next press decides afresh.
        pressBlocked_ = Input::GetMouseButton(0);
    }
}

void PaintScreenPainter::OnDisable() {
    if (PaintTool* t = tool()) t->EndStroke();
}

bool PaintScreenPainter::PaintAt(Vector2 screen, bool begin) {
    PaintTool* t = tool();
    Camera* camera = Camera::main();
    if (!t || !camera) {
        Log::Warning("PaintScreenPainter: ", t ? "no main camera" : "no paint tool on this object", "; nothing painted");
        return false;
    }
    PaintHit hit;
    if (!PaintCanvas::RaycastAll(camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit, maxDistance)) {
        // Off the vehicle: lift the brush so coming back does not draw a line across it.
        t->EndStroke();
        return false;
    }
    if (begin) t->BeginStroke(hit);
    else t->ContinueStroke(hit);
    return true;
}

void PaintScreenPainter::Update() {
    PaintTool* t = tool();
    if (!t) return;
    const Vector3 pointer = Input::mousePosition();
    const Vector2 screen{pointer.x, pointer.y};
    if (Input::GetMouseButtonDown(0)) {
        t->EndStroke();
        pressBlocked_ = !canPaint || (ignoreButtons && OnButton(screen));
        if (!pressBlocked_) PaintAt(screen, true);
        return;
    }
    if (!Input::GetMouseButton(0)) {
        t->EndStroke();
        pressBlocked_ = false;
        return;
    }
    if (!canPaint || pressBlocked_) return;
    // A press that began off the surface can still paint once it slides on, because ContinueStroke
    // begins a stroke when none is under way.
    PaintAt(screen, false);
}

void PaintScreenPainter::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("canPaint", canPaint);
    v.Field("maxDistance", maxDistance);
    v.Field("ignoreButtons", ignoreButtons);
}

} // namespace rs
