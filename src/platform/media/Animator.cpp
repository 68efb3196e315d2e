/*
 * Steps one object through its controller's states and writes the current clip's pose to the
 * transforms it animates. Update scales the frame time and hands it to Advance, which moves the
 * clock, takes at most one transition and then samples. A state is entered through EnterState
 * alone, which copies the state, sets the clock and rebinds, so bindings_ lines up index by index
 * with the clip's tracks. Parameter values are all stored as doubles, whatever their type, and
 * outlive both state and controller changes.
 */
#include "platform/media/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rs {
namespace {

const char* ParamTypeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Converting an out-of-range double to int is undefined, so the limits are checked first: 3e9
// gives 2147483647, NaN gives 0. The rest is cut toward zero, so 2.9 gives 2 and -2.9 gives -2.
int ToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return int(v);
}

bool IsTriggerLike(AnimatorParameterType t) { return t == AnimatorParameterType::Trigger; }

} // namespace

// The old state is cleared before the null check, so a null controller leaves no state behind.
// Parameters from an earlier controller stay in the list, and no transform is touched here.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    controller_ = std::move(controller);
    hasState_ = false;
    state_ = {};
    stateTime_ = 0;
    bindings_.clear();
    if (!controller_) return;
    for (const AnimatorParameterDefault& p : controller_->parameters()) {
        // An existing parameter keeps its type as well as its value: after SetFloat("x", 2), a
        // controller default of 1 for "x" changes nothing.
        if (FindParam(p.name)) continue;
        parameters_.push_back({p.name, p.type, double(p.value), false});
    }
    if (const AnimatorState* s = controller_->FindState(controller_->defaultState())) EnterState(*s, 0);
}

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
    for (const Parameter& p : parameters_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// The returned reference points into parameters_ and is valid only until another parameter is
// added, so callers use it within one statement. A mismatch never changes the stored type.
Animator::Parameter& Animator::Param(std::string_view name, AnimatorParameterType type) {
    for (Parameter& p : parameters_) {
        if (p.name != name) continue;
        // A trigger may be used as a bool without a warning, but a bool used as a trigger does
        // warn.
        const bool compatible = p.type == type || (p.type == AnimatorParameterType::Trigger &&
                                                   type == AnimatorParameterType::Bool);
        if (!compatible && !p.warned) {
            p.warned = true;
            Log::Warning("Animator '", this->name(), "': parameter '", name, "' is a ", ParamTypeName(p.type),
                         ", used as a ", ParamTypeName(type));
        }
        return p;
    }
    Log::Warning("Animator '", this->name(), "': parameter '", name, "' does not exist; created as a ",
                 ParamTypeName(type));
    parameters_.push_back({std::string(name), type, 0.0, false});
    return parameters_.back();
}

void Animator::SetBool(std::string_view name, bool value) { Param(name, AnimatorParameterType::Bool).value = value; }
bool Animator::GetBool(std::string_view name) { return Param(name, AnimatorParameterType::Bool).value != 0; }
void Animator::SetInteger(std::string_view name, int value) { Param(name, AnimatorParameterType::Int).value = value; }
// The parameter may hold a fraction when it was set as a float, so 2.7 reads as 2.
int Animator::GetInteger(std::string_view name) { return ToInt(Param(name, AnimatorParameterType::Int).value); }
void Animator::SetFloat(std::string_view name, float value) {
    // Refused before Param is called, so a bad value does not create the parameter either.
    if (!std::isfinite(value)) {
        Log::Warning("Animator '", this->name(), "': float '", name, "' = ", value, " ignored");
        return;
    }
    Param(name, AnimatorParameterType::Float).value = value;
}
float Animator::GetFloat(std::string_view name) { return float(Param(name, AnimatorParameterType::Float).value); }
void Animator::SetTrigger(std::string_view name) { Param(name, AnimatorParameterType::Trigger).value = 1; }
void Animator::ResetTrigger(std::string_view name) { Param(name, AnimatorParameterType::Trigger).value = 0; }

// Playing the state that is already current restarts it. Only the clock and bindings change here;
// the pose follows with the next Advance or Sample.
bool Animator::Play(std::string_view state, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(state) : nullptr;
    if (!s) {
        Log::Warning("Animator '", name(), "': no state '", state, "' to play");
        return false;
    }
    // Negative and non-finite times start at 0. A time of 0.5 in a 4 second clip puts the clock at
    // 2 seconds.
    EnterState(*s, std::isfinite(normalizedTime) && normalizedTime > 0 ? normalizedTime : 0);
    return true;
}

// The result is always above zero, even without a clip or with an empty one, so normalizedTime can
// divide by it.
float Animator::StateLength() const {
    const float len = state_.clip ? state_.clip->length() : 0.0f;
    return len > 0 ? len : 1.0f;
}

float Animator::normalizedTime() const { return hasState_ ? stateTime_ / StateLength() : 0.0f; }

void Animator::EnterState(const AnimatorState& state, float normalizedTime) {
    // The copy has to come first: StateLength and Bind both read state_, not the argument.
    state_ = state;
    hasState_ = true;
    stateTime_ = normalizedTime * StateLength();
    Bind();
}

// Pushes one entry per track, null where the path is not found, because Sample pairs tracks and
// bindings by index. An empty path means this object's own transform.
void Animator::Bind() {
    bindings_.clear();
    if (!state_.clip || !gameObject()) return;
    for (const AnimationClip::Track& track : state_.clip->tracks()) {
        Transform* target = track.path.empty() ? transform() : transform()->Find(track.path);
        // Bind runs on every state entry, so reported paths are remembered to keep a looping state
        // machine from repeating the warning.
        if (!target && std::find(warnedPaths_.begin(), warnedPaths_.end(), track.path) == warnedPaths_.end()) {
            warnedPaths_.push_back(track.path);
            Log::Warning("Animator '", name(), "': clip '", state_.clip->name(), "' animates '", track.path,
                         "', which is not below this object");
        }
        bindings_.push_back(target);
    }
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    // normalizedTime counts loops, so an exit time of 1 is met after the first pass and stays met
    // during later ones.
    if (t.hasExitTime && normalizedTime() < t.exitTime) return false;
    for (const AnimatorCondition& c : t.conditions) {
        const Parameter* p = FindParam(c.parameter);
        // An unknown parameter reads as 0 and is not created, so IfNot holds for it and If does
        // not.
        const double v = p ? p->value : 0.0;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
        case AnimatorConditionMode::Trigger: ok = v != 0; break;
        case AnimatorConditionMode::IfNot: ok = v == 0; break;
        // The threshold is rounded while the value is cut toward zero, so a value of 2.9 equals a
        // threshold of 2.
        case AnimatorConditionMode::Equals: ok = ToInt(v) == ToInt(std::round(c.threshold)); break;
        case AnimatorConditionMode::NotEqual: ok = ToInt(v) != ToInt(std::round(c.threshold)); break;
        case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
        case AnimatorConditionMode::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    // A transition with neither conditions nor exit time would fire every frame; it never does.
    return t.hasExitTime || !t.conditions.empty();
}

void Animator::TakeTransition(const AnimatorTransition& t) {
    // Triggers are spent by the transition that used them.
    for (const AnimatorCondition& c : t.conditions) {
        // The parameter's type decides, not the condition's mode: a trigger tested with If is
        // spent too, while a bool tested with Trigger keeps its value.
        for (Parameter& p : parameters_) {
            if (p.name == c.parameter && IsTriggerLike(p.type)) p.value = 0;
        }
    }
    if (const AnimatorState* s = controller_->FindState(t.to)) EnterState(*s, 0);
}

void Animator::Advance(float seconds) {
    // With no time to add, nothing is sampled either, so a paused game leaves the transforms as
    // they are.
    if (!controller_ || !hasState_ || !std::isfinite(seconds) || seconds <= 0) return;
    // A negative state speed runs the clock backwards until it stops at 0.
    stateTime_ = std::max(0.0f, stateTime_ + seconds * state_.speed);

    // Any-state transitions win over the current state's own; a transition into the state we
    // are already in would restart it every frame, so those are skipped.
    const AnimatorTransition* chosen = nullptr;
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        // Within a pass the earliest added transition that holds wins. A transition that names the
        // current state as both source and target is still allowed and restarts it.
        for (const AnimatorTransition& t : controller_->transitions()) {
            const bool any = t.from.empty();
            if (pass == 0 ? !any : (any || t.from != state_.name)) continue;
            if (any && t.to == state_.name) continue;
            if (ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen) TakeTransition(*chosen);
    // Sampling after the transition shows the new state's first pose in this same frame.
    Sample();
}

void Animator::Sample() {
    if (!hasState_ || !state_.clip) return;
    const auto& tracks = state_.clip->tracks();
    if (bindings_.size() != tracks.size()) Bind();   // the clip gained tracks since we entered
    // stateTime_ itself is left unwrapped, since normalizedTime needs the number of passes.
    const float t = state_.clip->WrapTime(stateTime_);
    // Both sizes are checked because Bind leaves the list empty when there is no game object.
    for (std::size_t i = 0; i < tracks.size() && i < bindings_.size(); ++i) {
        if (Transform* target = bindings_[i].get()) state_.clip->Apply(tracks[i], t, *target);
    }
}

void Animator::Awake() {
    // A state entered while there was no game object has no bindings yet, so they are looked up
    // again.
    if (controller_ && hasState_) Bind();
}

void Animator::OnEnable() {
    // The first enable keeps a state already entered through SetController or Play; only later
    // ones go back to the default.
    if (controller_ && (!hasState_ || (enabledOnce_ && !keepStateOnDisable))) {
        if (const AnimatorState* s = controller_->FindState(controller_->defaultState())) EnterState(*s, 0);
    }
    enabledOnce_ = true;
}

void Animator::Update() {
    // speed is a public field, so it is repaired each frame: below zero becomes 0, NaN and
    // positive infinity become 1.
    if (!std::isfinite(speed) || speed < 0) speed = speed < 0 ? 0.0f : 1.0f;
    Advance(Time::deltaTime() * speed);
}

void Animator::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("speed", speed);
    visitor.Field("keepStateOnDisable", keepStateOnDisable);
    visitor.ReadOnly("controller", controller_ ? controller_->name() : std::string());
    visitor.ReadOnly("state", state_.name);
    visitor.ReadOnly("normalizedTime", normalizedTime());
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        // The accessors below capture this pointer into parameters_, so they hold good only until
        // the vector grows.
        Parameter* p = &parameters_[i];
        switch (p->type) {
        case AnimatorParameterType::Bool:
        case AnimatorParameterType::Trigger:
            visitor.Property(p->name, [p] { return p->value != 0; }, [p](bool v) { p->value = v; });
            break;
        case AnimatorParameterType::Int:
            visitor.Property(p->name, [p] { return ToInt(p->value); }, [p](int v) { p->value = v; });
            break;
        case AnimatorParameterType::Float:
            visitor.Property(p->name, [p] { return float(p->value); },
                             [p](float v) { if (std::isfinite(v)) p->value = v; });
            break;
        }
    }
}

} // namespace rs
