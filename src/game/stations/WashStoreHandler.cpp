/*
 * Fades the dirt and soap overlays of the player's car in timed steps while the shower, foam and
 * brush rigs are switched on and off around it. OnEnable goes through a one-time guard to StartUp,
 * which fixes the brush targets, copies the overlay colours and starts WashSequence. That routine
 * awaits ScreenBlink and BrushApproach in turn, so its passes don't overlap. The targets and
 * colours must be filled before it starts, as its later steps build on them. A missing rig, brush
 * or GameManager costs its own effect, and the wash still runs to its end.
 */
#include "game/stations/WashStoreHandler.h"

#include "game/gameplay/CarController.h"
#include "game/gameplay/GameManager.h"
#include "game/stations/Blades.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Material.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/ui/Image.h"


namespace rs {

namespace {

constexpr const char* colorProperty = "_Color";

CarController* PlayerCar(GameManager* manager) {
    if (!manager || !manager->vehicleObj) return nullptr;
    return manager->vehicleObj->GetComponent<CarController>();
}

void StartSpinner(const Ref<Transform>& brush, const char* field) {
    if (!brush) {
        Log::Warning("WashStoreHandler: ", field, " is not set; no brush to spin");
        return;
    }
    if (Blades* spinner = brush->gameObject()->GetComponent<Blades>()) spinner->SetEnabled(true);
    else Log::Warning("WashStoreHandler: ", field, " has no Blades spinner");
}

} // namespace

void WashStoreHandler::OnEnable() {
    // The wash is played once; enabling the station again later must not wash twice.
    if (sequenceStarted_) return;
    // Raised before StartUp rather than at the end of the wash, so a second enabling halfway
    // through is turned away too.
    sequenceStarted_ = true;
    StartUp();
}

// Replaces a single coordinate, so the brush travels along one parent axis however the ray slants.
// A brush at local (1, 4, 2) whose ray hits at local (1.3, 2.5, 0) gets (1, 2.5, 2) for axis 1 and
// (1, 4, 0) for axis 2. When the ray meets nothing, the target is the brush's present place and
// BrushApproach leaves it there.
Vector3 WashStoreHandler::ApproachTarget(const Transform& brush, const Vector3& direction, int axis) {
    Vector3 target = brush.localPosition();
    RaycastHit hit;
    if (!Physics::Raycast(brush.position(), direction, hit)) return target;
    // The hit comes in world space but the target is in the parent's; for a brush without a parent
    // the two are the same.
    const Vector3 local = brush.parent() ? brush.parent()->InverseTransformPoint(hit.point) : hit.point;
    if (axis == 1) target.y = local.y;
    else target.z = local.z;
    return target;
}

void WashStoreHandler::StartUp() {
    if (cleaner1) cleaner1Pos = ApproachTarget(*cleaner1, cleaner1->right(), 2);
    if (cleaner2) cleaner2Pos = ApproachTarget(*cleaner2, -cleaner2->up(), 1);
    if (cleaner3) cleaner3Pos = ApproachTarget(*cleaner3, cleaner3->up(), 1);

    GameManager* manager = GameManager::instance;
    if (!manager) Log::Warning("WashStoreHandler: no GameManager; washing without overlays or a win");
    // The whole colour is copied because SetDirtAlpha later writes it back with a new alpha;
    // without the copy the overlay would take on whatever tint dirtColor held before.
    if (manager && manager->dirtMat) dirtColor = manager->dirtMat->GetColor(colorProperty);
    if (manager && manager->soapMat) soapColor = manager->soapMat->GetColor(colorProperty);
    // From here the station alone drives the overlays: a fade the vehicle still had going would
    // write its own alpha over ours every frame.
    if (CarController* car = PlayerCar(manager)) {
        car->isDirt = false;
        car->isSoap = false;
    }
    StartCoroutine(WashSequence());
}

Routine WashStoreHandler::WashSequence() {
    // 1. Blink in.
    fadeSteps_ = 0;
    ApplyFade();
    co_await ScreenBlink();
    co_await waitOneSec;

    // 2. Shower pass: the dirt comes off in four steps.
    Run(showerAnimator, true, "showerAnimator");
    Transform* shower = showerAnimator ? showerAnimator->transform() : nullptr;
    Activate(FirstChildOfChild(shower, 0), true);
    Activate(FirstChildOfChild(shower, 1), true);
    co_await waitOneSec;
    SetDirtAlpha(0.75f);
    co_await waitOneSec;
    SetDirtAlpha(0.5f);
    co_await waitOneSec;
    SetDirtAlpha(0.25f);
    co_await waitOneSec;
    SetDirtAlpha(0.0f);
    Run(showerAnimator, false, "showerAnimator");
    shower = showerAnimator ? showerAnimator->transform() : nullptr;
    Activate(FirstChildOfChild(shower, 0), false);
    Activate(FirstChildOfChild(shower, 1), false);

    // 3.
    co_await ScreenBlink();

    // 4. Foam pass, for the shine wash only.
    if (shineWash) {
        Run(waterAnimator, true, "waterAnimator");
        Transform* foam = waterAnimator ? waterAnimator->transform() : nullptr;
        Activate(FirstChildOfChild(foam, 0), true);
        co_await waitOneSec;
        SetSoapAlpha(0.25f);
        co_await waitOneSec;
        SetSoapAlpha(0.5f);
        co_await waitOneSec;
        SetSoapAlpha(0.75f);
        co_await waitOneSec;
        SetSoapAlpha(1.0f);
        Run(waterAnimator, false, "waterAnimator");
        foam = waterAnimator ? waterAnimator->transform() : nullptr;
        Activate(FirstChildOfChild(foam, 0), false);
        co_await ScreenBlink();
    }

    // 5.
    co_await BrushApproach();

    // 6. Brushes on.
    StartSpinner(cleaner1, "cleaner1");
    StartSpinner(cleaner2, "cleaner2");
    StartSpinner(cleaner3, "cleaner3");
    // cleaner1 carries its effect as a direct child, while the other two have it one level deeper,
    // hence the different lookups.
    Activate(FirstChild(cleaner1.get()), true);
    Activate(FirstChildOfChild(cleaner2.get(), 0), true);
    Activate(FirstChildOfChild(cleaner3.get(), 0), true);
    Run(cleanerAnimator, true, "cleanerAnimator");
    co_await waitOneSec;

    // 7. The brushes scrub the soap off.
    SetSoapAlpha(0.75f);
    co_await waitOneSec;
    SetSoapAlpha(0.5f);
    co_await waitOneSec;
    SetSoapAlpha(0.25f);
    co_await waitOneSec;
    SetSoapAlpha(0.0f);
    Run(cleanerAnimator, false, "cleanerAnimator");
    co_await waitOneSec;

    // 8.
    sequenceFinished_ = true;
    // The finished flag is already up and is set without a GameManager too, so it tells that the
    // wash ended, not that the win was reported.
    if (GameManager* manager = GameManager::instance) manager->MissionComplete();
    else Log::Warning("WashStoreHandler: wash finished without a GameManager; no win to report");
}

// Counts fadeSteps_ up by 50 and down by 50, one per frame, so it ends on the value it began with.
// From 0, alpha is 0.5 after 25 frames, 1 after 50 and 0 again after 100.
Routine WashStoreHandler::ScreenBlink() {
    for (int i = 0; i < blinkSteps; ++i) {
        co_await waitFrame;
        ++fadeSteps_;
        ApplyFade();
    }
    for (int i = 0; i < blinkSteps; ++i) {
        co_await waitFrame;
        --fadeSteps_;
        ApplyFade();
    }
}

// In 40 frames cleaner1 covers at most 40 x 0.03 = 1.2 units and the other two 40 x 0.01 = 0.4,
// measured in their parents' space. A brush with further to go stops short of its target; a nearer
// one waits on it.
Routine WashStoreHandler::BrushApproach() {
    for (int i = 0; i < approachSteps; ++i) {
        co_await NextFrame{};
        if (cleaner1) cleaner1->SetLocalPosition(Vector3::MoveTowards(cleaner1->localPosition(), cleaner1Pos, cleaner1Step));
        if (cleaner2) cleaner2->SetLocalPosition(Vector3::MoveTowards(cleaner2->localPosition(), cleaner2Pos, cleanerStep));
        if (cleaner3) cleaner3->SetLocalPosition(Vector3::MoveTowards(cleaner3->localPosition(), cleaner3Pos, cleanerStep));
    }
}

void WashStoreHandler::ApplyFade() {
    GameManager* manager = GameManager::instance;
    Image* screen = manager ? manager->blackScreen.get() : nullptr;
    if (!screen) return;
    // Both counts become floats first; an integer division would give 0 right up to the full step.
    const float alpha = float(fadeSteps_) / float(blinkSteps);
    screen->color = Color(blackScreenColor.r, blackScreenColor.g, blackScreenColor.b, alpha);
}

// The material receives the whole stored colour, while on the car's copy the alpha alone changes
// and its tint stays as it was.
void WashStoreHandler::SetDirtAlpha(float alpha) {
    dirtColor.a = alpha;
    GameManager* manager = GameManager::instance;
    if (manager && manager->dirtMat) manager->dirtMat->SetColor(colorProperty, dirtColor);
    // The vehicle keeps its own copy; keep it truthful for when it drives off a later level.
    if (CarController* car = PlayerCar(manager)) car->dirtColor.a = alpha;
}

void WashStoreHandler::SetSoapAlpha(float alpha) {
    soapColor.a = alpha;
    GameManager* manager = GameManager::instance;
    if (manager && manager->soapMat) manager->soapMat->SetColor(colorProperty, soapColor);
    if (CarController* car = PlayerCar(manager)) car->soapColor.a = alpha;
}

// Warns on switching on but not on switching off, so an unset rig is logged once per pass.
void WashStoreHandler::Run(const Ref<Animator>& animator, bool on, const char* field) {
    if (animator) animator->SetEnabled(on);
    else if (on) Log::Warning("WashStoreHandler: ", field, " is not set; that pass runs without its rig");
}

void WashStoreHandler::Activate(GameObject* effect, bool on) {
    if (effect) effect->SetActive(on);
}

GameObject* WashStoreHandler::FirstChild(Transform* of) {
    if (!of || of->childCount() == 0) return nullptr;
    return of->children().front()->gameObject();
}

// An index past the last child gives null, which Activate ignores, so a rig with fewer children
// just shows fewer effects.
GameObject* WashStoreHandler::FirstChildOfChild(Transform* of, std::size_t child) {
    if (!of || of->childCount() <= child) return nullptr;
    return FirstChild(of->children()[child]);
}

void WashStoreHandler::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("waterAnimator", waterAnimator);
    visitor.Field("showerAnimator", showerAnimator);
    visitor.Field("cleanerAnimator", cleanerAnimator);
    visitor.Field("cleaner1", cleaner1);
    visitor.Field("cleaner2", cleaner2);
    visitor.Field("cleaner3", cleaner3);
    visitor.Field("cleaner1Pos", cleaner1Pos);
    visitor.Field("cleaner2Pos", cleaner2Pos);
    visitor.Field("cleaner3Pos", cleaner3Pos);
    visitor.Field("shineWash", shineWash);
    visitor.ReadOnly("waitOneSec", waitOneSec.seconds);
    visitor.Field("blackScreenColor", blackScreenColor);
    visitor.Field("dirtColor", dirtColor);
    visitor.Field("soapColor", soapColor);
    // Read-only, since a write from outside would upset the step count of a running blink or the
    // guard in OnEnable.
    visitor.ReadOnly("fadeAlpha", fadeAlpha());
    visitor.ReadOnly("sequenceStarted", sequenceStarted_);
    visitor.ReadOnly("sequenceFinished", sequenceFinished_);
}

} // namespace rs
