#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/AnimationClip.h"

namespace rs {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };

enum class AnimatorConditionMode {
    If,        // bool (or trigger) is true
    IfNot,     // bool is false
    Equals,    // int equals threshold
    NotEqual,  // int differs from threshold
    Greater,   // int or float above threshold
    Less,      // int or float below threshold
    Trigger,   // trigger is set; consumed when the transition is taken
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;   // may be empty: a state that holds the pose
    float speed = 1.0f;
};

// From `from` ("" for any state) to `to` when every condition holds and, with an exit time,
// once the state's normalized time has reached `exitTime`.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

struct AnimatorParameterDefault {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float value = 0;
};

// The state machine an animator runs: states with their clips, the transitions between them and
// the parameters they test. Shared (one controller for every highlight of a menu); the per-object
// state lives in the Animator.
class AnimatorController {
public:
    explicit AnimatorController(std::string_view name = "Controller") : name_(name) {}

    const std::string& name() const { return name_; }

    // The first state added is the default. A duplicate name replaces the earlier state.
    AnimatorController& AddState(std::string_view name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f);
    AnimatorController& AddTransition(AnimatorTransition transition);
    AnimatorController& AddParameter(std::string_view name, AnimatorParameterType type, float defaultValue = 0);
    // Unknown names are refused with a warning; the default stays.
    bool SetDefaultState(std::string_view name);

    const std::string& defaultState() const { return defaultState_; }
    const AnimatorState* FindState(std::string_view name) const;
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<AnimatorParameterDefault>& parameters() const { return parameters_; }

private:
    std::string name_;
    std::string defaultState_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<AnimatorParameterDefault> parameters_;
};

} // namespace rs
