/*
 * Builds the table of states, transitions and parameters that animators run, and looks states up
 * by name. The Add methods return the controller so that calls can be chained. States have to be
 * added before the transitions or the default that name them, because both are checked with
 * FindState.
 */
#include "platform/media/AnimatorController.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rs {

AnimatorController& AnimatorController::AddState(std::string_view name, std::shared_ptr<AnimationClip> clip,
                                                 float speed) {
    if (name.empty()) {
        Log::Warning("AnimatorController '", name_, "': a state needs a name");
        return *this;
    }
    AnimatorState state{std::string(name), std::move(clip), std::isfinite(speed) ? speed : 1.0f};
    for (AnimatorState& s : states_) {
        if (s.name == name) {
            // Replaced in place: transitions and the default refer to states by name, so they
            // carry on with the new one. An animator already in this state keeps its own copy
            // until it enters again.
            s = std::move(state);
            return *this;
        }
    }
    states_.push_back(std::move(state));
    if (defaultState_.empty()) defaultState_ = name;
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    if (!FindState(transition.to) || (!transition.from.empty() && !FindState(transition.from))) {
        Log::Warning("AnimatorController '", name_, "': transition '", transition.from, "' -> '", transition.to,
                     "' names an unknown state; ignored");
        return *this;
    }
    transitions_.push_back(std::move(transition));
    return *this;
}

AnimatorController& AnimatorController::AddParameter(std::string_view name, AnimatorParameterType type,
                                                     float defaultValue) {
    // Adding a known name overwrites its type and default. Animators copy these in SetController,
    // so one that already holds the parameter does not see the change.
    for (AnimatorParameterDefault& p : parameters_) {
        if (p.name == name) {
            p.type = type;
            p.value = defaultValue;
            return *this;
        }
    }
    parameters_.push_back({std::string(name), type, defaultValue});
    return *this;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    if (!FindState(name)) {
        Log::Warning("AnimatorController '", name_, "': no state '", name, "' to make the default");
        return false;
    }
    defaultState_ = name;
    return true;
}

// The pointer goes stale when a later AddState makes states_ grow, so use it at once or copy the
// state.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
    for (const AnimatorState& s : states_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

} // namespace rs
