#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AnimatorController.h"

namespace rs {

class Transform;

// Runs an AnimatorController on this object: holds the parameters, the current state and its
// time, takes transitions and poses the transforms the current clip animates. Advances with
// scaled time, so it freezes while the game is paused; a disabled animator holds its pose.
// Enabling it again restarts the default state (the station rigs play from the top each time)
// unless keepStateOnDisable is set; parameter values always survive.
class Animator final : public Behaviour {
public:
    float speed = 1.0f;
    bool keepStateOnDisable = false;

    const std::shared_ptr<AnimatorController>& controller() const { return controller_; }
    // Adds the controller's parameters that are not set yet (values already set are kept) and
    // enters its default state. Null clears the state.
    void SetController(std::shared_ptr<AnimatorController> controller);

    // Parameters. A name the animator does not know is created on first use (a warning once);
    // using a parameter as another type converts the value (a warning once).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Jumps to a state at a normalized time; unknown states are refused with a warning.
    bool Play(std::string_view state, float normalizedTime = 0);
    // Empty when there is no controller.
    const std::string& currentStateName() const { return state_.name; }
    bool IsInState(std::string_view state) const { return hasState_ && state_.name == state; }
    // Seconds in the current state over its clip's length, counting loops (1.5 = half way
    // through the second pass). A state without a clip counts one second as 1.
    float normalizedTime() const;
    float stateTime() const { return stateTime_; }

    // Moves the current state on by `seconds` (already scaled), takes at most one transition and
    // poses the animated transforms. Update does this with the scaled frame time times speed.
    void Advance(float seconds);
    // Poses the animated transforms for the current state and time without advancing.
    void Sample();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    struct Parameter {
        std::string name;
        AnimatorParameterType type;
        double value = 0;
        bool warned = false;
    };

    Parameter& Param(std::string_view name, AnimatorParameterType type);
    const Parameter* FindParam(std::string_view name) const;
    void EnterState(const AnimatorState& state, float normalizedTime);
    bool ConditionsHold(const AnimatorTransition& t) const;
    void TakeTransition(const AnimatorTransition& t);
    float StateLength() const;
    void Bind();

    std::shared_ptr<AnimatorController> controller_;
    std::vector<Parameter> parameters_;
    AnimatorState state_;   // a copy, so a controller edit cannot pull the clip from under us
    bool hasState_ = false;
    float stateTime_ = 0;
    std::vector<Ref<Transform>> bindings_;   // per track of the current clip
    std::vector<std::string> warnedPaths_;
    bool enabledOnce_ = false;
};

} // namespace rs
