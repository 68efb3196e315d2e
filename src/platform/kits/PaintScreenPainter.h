#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/kits/PaintLock.h"
#include "platform/kits/PaintTool.h"

namespace rs {

// Turns the primary pointer into paint: a ray from the main camera through the pointer onto the
// paintable surfaces, handed to the PaintTool on the same object. While can-paint is off it
// ignores all input (a view drag is turning the camera).
class PaintScreenPainter final : public Behaviour, public CanPaintSwitch {
public:
    bool canPaint = true;
    float maxDistance = 200.0f;
    // Presses that start on a button of the screen (a paint panel button) never paint.
    bool ignoreButtons = true;

    void SetCanPaint(bool on) override;
    PaintTool* tool() const;

    void Update() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    bool PaintAt(Vector2 screen, bool begin);

    bool pressBlocked_ = false;   // this press began on a button or while painting was off
};

} // namespace rs
