#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace rs {

class Collider;
struct Collision;

// A component with a life cycle: the world calls its hooks as its object is created, shown,
// updated, hidden and destroyed. Routines and delayed calls started by a behaviour belong to it.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Life cycle, in the order the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Physics notifications, delivered to every behaviour of the body's object.
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Runs the routine at once up to its first wait; it then belongs to this behaviour and stops
    // when the behaviour's object is hidden or destroyed (disabling the behaviour alone does not).
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine& routine);
    void StopAllCoroutines();
    bool IsRunning(const Coroutine& routine) const;

    // Delayed calls of a member function, in scaled seconds: Invoke<&GameManager::Next>(2).
    template <auto Method> void Invoke(float seconds);
    template <auto Method> void InvokeRepeating(float seconds, float repeatRate);
    template <auto Method> void CancelInvoke();
    template <auto Method> bool IsInvoking() const;
    void CancelInvoke();   // every delayed call of this behaviour
    bool IsInvoking() const;

    void Reflect(FieldVisitor& visitor) override;

protected:
    Behaviour() = default;

private:
    friend class World;
    friend class RoutineScheduler;
    using InvokeThunk = void (*)(Behaviour&);
    void ScheduleInvoke(InvokeThunk thunk, const char* name, float seconds, float repeatRate);
    void CancelInvokeThunk(InvokeThunk thunk);
    bool IsInvokingThunk(InvokeThunk thunk) const;
    template <auto Method> static void InvokeTrampoline(Behaviour& self);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;   // OnEnable ran and OnDisable has not yet
    bool pendingBuild_ = false;    // made inside an open build: hooks wait for its end
    std::size_t worldIndex_ = 0;
    std::vector<uint32_t> routineSlots_;
};

template <class M> struct MemberOf;
template <class T> struct MemberOf<void (T::*)()> { using Type = T; };

template <auto Method> void Behaviour::InvokeTrampoline(Behaviour& self) {
    using T = typename MemberOf<decltype(Method)>::Type;
    (static_cast<T&>(self).*Method)();
}

template <auto Method> void Behaviour::Invoke(float seconds) {
    ScheduleInvoke(&InvokeTrampoline<Method>, "", seconds, -1.0f);
}
template <auto Method> void Behaviour::InvokeRepeating(float seconds, float repeatRate) {
    ScheduleInvoke(&InvokeTrampoline<Method>, "", seconds, repeatRate);
}
template <auto Method> void Behaviour::CancelInvoke() {
    CancelInvokeThunk(&InvokeTrampoline<Method>);
}
template <auto Method> bool Behaviour::IsInvoking() const {
    return IsInvokingThunk(&InvokeTrampoline<Method>);
}

} // namespace rs
