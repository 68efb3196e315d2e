/*
 * Ties a component's routines and delayed calls to the current scheduler, delayed-call list and
 * world. These are looked up on each use and may be absent: starting work then logs an error,
 * while stopping or asking does nothing or answers false. For routines the behaviour keeps only
 * slot numbers, so it passes itself along for the scheduler to match the owner.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/DelayedCalls.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

namespace rs {

// The scheduler and the delayed-call list were given this pointer as owner, so their entries must
// go before it dangles.
Behaviour::~Behaviour() {
    StopAllCoroutines();
    CancelInvoke();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the world is told, so hooks it runs already read the new value.
    enabled_ = enabled;
    if (World* world = World::Current()) world->OnEnabledChanged(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (!scheduler) {
        Log::Error("StartCoroutine on '", name(), "' with no engine running");
        return {};
    }
    if (!gameObject()->activeInHierarchy()) {
        // A hidden object cannot run routines; the caller gets an empty handle.
        Log::Warning("Coroutine couldn't be started because '", name(), "' is inactive");
        return {};
    }
    // From 16 entries on, slots the scheduler no longer ties to this behaviour are dropped before
    // another is added. If all are still owned, the list simply grows.
    if (routineSlots_.size() >= 16) {
        std::erase_if(routineSlots_, [&](uint32_t slot) { return !scheduler->OwnedBy(slot, this); });
    }
    Coroutine handle = scheduler->Start(this, std::move(routine));
    // The routine has already run to its first wait and may be over, in which case there is
    // nothing to remember.
    if (handle && scheduler->IsRunning(handle)) routineSlots_.push_back(handle.slot);
    return handle;
}

void Behaviour::StopCoroutine(Coroutine& routine) {
    if (RoutineScheduler* scheduler = RoutineScheduler::Current()) scheduler->Stop(routine);
    routine = {};
}

void Behaviour::StopAllCoroutines() {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    if (!scheduler) {
        routineSlots_.clear();
        return;
    }
    // Looping over a detached list keeps the iteration valid even if a stop leads to code that
    // changes routineSlots_.
    std::vector<uint32_t> slots;
    slots.swap(routineSlots_);
    for (uint32_t slot : slots) scheduler->StopOwned(slot, this);
}

bool Behaviour::IsRunning(const Coroutine& routine) const {
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(routine);
}

void Behaviour::ScheduleInvoke(InvokeThunk thunk, const char*, float seconds, float repeatRate) {
    DelayedCalls* calls = DelayedCalls::Current();
    if (!calls) {
        Log::Error("Invoke on '", name(), "' with no engine running");
        return;
    }
    // The due time is absolute: a 2 second delay asked for at time 10 is due at 12. Plain Invoke
    // passes a repeat rate of -1.
    calls->Schedule(this, thunk, Time::timeAsDouble() + double(seconds), repeatRate);
}

void Behaviour::CancelInvokeThunk(InvokeThunk thunk) {
    if (DelayedCalls* calls = DelayedCalls::Current()) calls->Cancel(this, thunk);
}

bool Behaviour::IsInvokingThunk(InvokeThunk thunk) const {
    DelayedCalls* calls = DelayedCalls::Current();
    return calls && calls->Pending(this, thunk);
}

// A null thunk stands for every method.
void Behaviour::CancelInvoke() { CancelInvokeThunk(nullptr); }
bool Behaviour::IsInvoking() const { return IsInvokingThunk(nullptr); }

void Behaviour::Reflect(FieldVisitor& visitor) {
    Component::Reflect(visitor);
    visitor.Property(
        "enabled", [this] { return enabled_; }, [this](bool v) { SetEnabled(v); });
}

} // namespace rs
