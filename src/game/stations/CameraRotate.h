#pragma once

#include "game/stations/PaintLockSet.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

namespace rs {

class DragArea;

// A smoothed drag-orbit camera with pitch and distance limits. In the main menu it only turns;
// on a painting screen it also keeps drags from painting and will not start turning while a
// stroke is under way.
class CameraRotate final : public Behaviour {
public:
    // Smoothing and drag speed are per frame, not per second, as the game has always felt.
    static constexpr float frameStep = 0.02f;
    static constexpr float paintResumeDelay = 0.05f;

    Ref<Transform> targetObject;
    Vector3 targetOffset;
    float averageDistance = 5.0f;
    float maxDistance = 20.0f;
    float minDistance = 0.6f;
    float xSpeed = 200.0f;
    float ySpeed = 200.0f;
    int yMinLimit = -80;
    int yMaxLimit = 80;
    float zoomDampening = 5.0f;
    float xDeg = 0.0f;
    float yDeg = 0.0f;
    float currentDistance = 0.0f;
    float desiredDistance = 0.0f;
    Quaternion currentRotation = Quaternion::identity();
    Quaternion desiredRotation = Quaternion::identity();
    Quaternion rotation = Quaternion::identity();
    Vector3 position;
    bool isMainMenu = false;
    bool isDragging = false;
    Vector2 lastPos;
    Vector2 currentPos;
    PaintLockSet::List paintTools;
    PaintLockSet::List screenPainters;

    static float ClampAngle(float angle, float min, float max);

    void OnBeginDrag();
    void OnEndrag();
    void EnablePaint();
    void BindDrag(DragArea& area);

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Init();
    Vector3 Centre() const;
    bool warned_ = false;
};

} // namespace rs
