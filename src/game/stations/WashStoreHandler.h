#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/media/Animator.h"

namespace rs {

class GameObject;

// The wash bay: once enabled (after the player paid for a wash) it plays the whole wash on the
// parked vehicle — blink, shower, blink, foam for a shine wash, brushes — and wins the level.
// It sits disabled on the station; the sequence runs once for the component's life.
class WashStoreHandler final : public Behaviour {
public:
    Ref<Animator> waterAnimator;     // foam pass; first child of its first child is the foam
    Ref<Animator> showerAnimator;    // shower pass; first child of each of its two first children sprays
    Ref<Animator> cleanerAnimator;   // brush pass
    Ref<Transform> cleaner1;         // front brush, closes in along its right axis
    Ref<Transform> cleaner2;         // roof brush, lowers along its down axis
    Ref<Transform> cleaner3;         // bonnet brush, mounted upside down: lowers along its up axis
    Vector3 cleaner1Pos;             // approach targets, in each brush's parent space
    Vector3 cleaner2Pos;
    Vector3 cleaner3Pos;
    bool shineWash = false;
    WaitForSeconds waitOneSec{1.0f};
    EndOfFrame waitFrame;
    Color blackScreenColor{0.0f, 0.0f, 0.0f, 0.0f};
    Color dirtColor;
    Color soapColor;

    // How far a brush may travel per approach step.
    static constexpr float cleaner1Step = 0.03f;
    static constexpr float cleanerStep = 0.01f;
    static constexpr int approachSteps = 40;
    static constexpr int blinkSteps = 50;

    void OnEnable() override;
    void Reflect(FieldVisitor& visitor) override;

    bool sequenceStarted() const { return sequenceStarted_; }
    bool sequenceFinished() const { return sequenceFinished_; }
    float fadeAlpha() const { return float(fadeSteps_) / float(blinkSteps); }

    // Where a brush heads for: its recorded local position, with one coordinate taken from
    // where a ray along `direction` meets a collider (axis 1 = y, 2 = z). Exposed for the rig's
    // checks; the sequence calls it at start-up.
    static Vector3 ApproachTarget(const Transform& brush, const Vector3& direction, int axis);

private:
    void StartUp();
    Routine WashSequence();
    Routine ScreenBlink();
    Routine BrushApproach();

    void ApplyFade();
    void SetDirtAlpha(float alpha);
    void SetSoapAlpha(float alpha);
    static void Run(const Ref<Animator>& animator, bool on, const char* field);
    static void Activate(GameObject* effect, bool on);
    static GameObject* FirstChild(Transform* of);
    static GameObject* FirstChildOfChild(Transform* of, std::size_t child);

    int fadeSteps_ = 0;   // fade alpha in fiftieths, so a blink lands exactly on 1 and 0
    bool sequenceStarted_ = false;
    bool sequenceFinished_ = false;
};

} // namespace rs
