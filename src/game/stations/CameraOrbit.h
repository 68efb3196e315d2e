#pragma once

#include "game/stations/PaintLockSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace rs {

class DragArea;

// The makeover camera: circles the paintable copy of the vehicle at a fixed distance, always
// from above, turned by any held touch. A view drag switches painting off until just after
// it ends, so turning the view never smears paint on the car.
class CameraOrbit final : public Behaviour {
public:
    static constexpr float minPitch = -65.0f;   // negative = above the target
    static constexpr float maxPitch = -10.0f;
    static constexpr float pixelsPerDegree = 5.0f;
    static constexpr float paintResumeDelay = 0.05f;
    static constexpr const char* handTutorialKey = "HandTutorial";

    float xRot = -30.0f;
    float yRot = 0.0f;
    float distance = 5.0f;
    Ref<Transform> target;
    Ref<GameObject> tutorialHand;
    PaintLockSet::List paintTools;
    PaintLockSet::List screenPainters;
    Vector3 prevPos;

    void OnBeginDrag();
    void OnEndDrag();
    void EnablePaint();
    // Wires a drag surface's begin and end notifications to the paint lock.
    void BindDrag(DragArea& area);

    void Start() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    bool warned_ = false;
};

} // namespace rs
