/*
 * Keeps started routines in numbered slots and resumes their suspended frames from wait lists.
 * Start takes over a coroutine frame and runs it to its first wait; a wait that suspends goes
 * through ParkRoutine, which files a Waiter with the slot and generation of the top-level routine.
 * The two frame passes drop waiters whose generation no longer matches their slot and resume those
 * that are due. Ending or stopping a routine raises the generation, so old handles and waiters go
 * stale without a search, and Finish frees the slot for reuse.
 */
#include "platform/core/RoutineScheduler.h"

#include <cassert>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

namespace {
// Float clocks drift by a few ulps over a long run; a wait of 1 s at a fixed 60 fps must still
// end on frame 60, not 61.
constexpr double timeSlack = 1e-6;

// Rethrowing is how the message of a stored exception is read; one not derived from std::exception
// keeps the default text. The owner may already be destroyed, hence the second form of the log
// line.
void LogRoutineError(const Ref<Behaviour>& owner, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (Behaviour* b = owner.get()) {
        Log::Error("Routine of ", b->TypeName(), " on '", b->name(), "' ended by an error: ", what);
    } else {
        Log::Error("Routine ended by an error: ", what);
    }
}
} // namespace

void ParkRoutine(std::coroutine_handle<> h, const detail::PromiseBase& p, WaitKind kind,
                 double seconds, bool (*predicate)(void*), void* context) {
    RoutineScheduler* s = RoutineScheduler::Current();
    // Thrown out of await_suspend, this surfaces at the co_await inside the routine, which would
    // otherwise stay suspended with nothing to resume it.
    if (!s) throw std::logic_error("a routine waited with no engine running");
    s->Park(h, p, kind, seconds, predicate, context);
}

RoutineScheduler::RoutineScheduler() {
    current_ = this;
    slots_.reserve(256);
    waiting_.reserve(256);
    incoming_.reserve(256);
    endOfFrame_.reserve(64);
    // Slot 0 stays unused so that a zeroed promise never names a live routine.
    slots_.push_back({});
}

RoutineScheduler::~RoutineScheduler() {
    StopAll();
    if (current_ == this) current_ = nullptr;
}

Coroutine RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.top = handle;
    slot.promise = &handle.promise();
    slot.owner = owner;
    slot.running = false;
    slot.stopPending = false;
    // Set before the first resume, because Park copies these from the promise and nested routines
    // inherit them from the routine awaiting them.
    handle.promise().slot = index;
    handle.promise().generation = slot.generation;
    // Taken before Resume: the routine may end in its first run, which makes this handle stale at
    // once, and another Start may move slots_ under the slot reference.
    Coroutine result{index, slot.generation};

    // Runs at once up to the first wait, as a started routine is expected to.
    Waiter first{handle, index, slot.generation, WaitKind::NextFrame, 0, 0, nullptr, nullptr};
    Resume(first);
    return result;
}

void RoutineScheduler::Stop(Coroutine handle) {
    if (handle.slot == 0 || handle.slot >= slots_.size()) return;
    Slot& slot = slots_[handle.slot];
    if (slot.generation != handle.generation || !slot.top) return;
    // Waits that name the old generation become stale at once.
    if (++slot.generation == 0) slot.generation = 1;
    if (slot.running) {
        slot.stopPending = true;   // a routine stopping itself: destroyed once it suspends
    } else {
        Finish(handle.slot);
    }
}

bool RoutineScheduler::IsRunning(Coroutine handle) const {
    if (handle.slot == 0 || handle.slot >= slots_.size()) return false;
    const Slot& slot = slots_[handle.slot];
    return slot.generation == handle.generation && slot.top;
}

bool RoutineScheduler::OwnedBy(uint32_t slot, const Behaviour* owner) const {
    return slot != 0 && slot < slots_.size() && slots_[slot].top && slots_[slot].owner.get() == owner;
}

// Takes just a slot number and fills in the current generation; the owner check spares a slot
// since reused by another behaviour.
void RoutineScheduler::StopOwned(uint32_t slot, const Behaviour* owner) {
    if (OwnedBy(slot, owner)) Stop({slot, slots_[slot].generation});
}

void RoutineScheduler::Park(std::coroutine_handle<> h, const detail::PromiseBase& p,
                            WaitKind kind, double seconds, bool (*predicate)(void*),
                            void* context) {
    double until = 0;
    // A wait of 1.5 s parked at time 12.0 gets until 13.5. A zero wait is already past, yet Due
    // still holds it for a later frame.
    if (kind == WaitKind::ScaledSeconds) until = Time::timeAsDouble() + seconds;
    if (kind == WaitKind::RealtimeSeconds) until = Time::unscaledTimeAsDouble() + seconds;
    Waiter w{h, p.slot, p.generation, kind, Time::frameCount(), until, predicate, context};
    if (kind == WaitKind::EndOfFrame) {
        endOfFrame_.push_back(w);
    } else if (passRunning_) {
        // The running pass compacts waiting_ in place and then truncates it, so an entry appended
        // there would be lost.
        incoming_.push_back(w);
    } else {
        waiting_.push_back(w);
    }
}

// Check this before resuming the handle or calling the predicate: both reach into a coroutine
// frame that is gone once the routine has finished.
bool RoutineScheduler::Alive(const Waiter& w) const {
    return w.slot < slots_.size() && slots_[w.slot].generation == w.generation &&
           slots_[w.slot].top;
}

bool RoutineScheduler::Due(const Waiter& w, uint64_t frame, double scaledTime,
                           double unscaledTime) const {
    if (w.frame >= frame) return false;
    switch (w.kind) {
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return scaledTime + timeSlack >= w.until;
    case WaitKind::RealtimeSeconds: return unscaledTime + timeSlack >= w.until;
    case WaitKind::Predicate: return w.predicate(w.context);
    case WaitKind::EndOfFrame: return true;
    }
    return false;
}

void RoutineScheduler::Resume(const Waiter& w) {
    Slot& slot = slots_[w.slot];
    const bool wasRunning = slot.running;
    slot.running = true;
    // This may be a nested frame, which hands control to its awaiting routine when it ends and may
    // be destroyed by the time resume returns. The code below therefore looks at top, not at
    // w.handle.
    w.handle.resume();
    // The slot vector may have grown while the routine ran.
    Slot& after = slots_[w.slot];
    after.running = wasRunning;
    if (wasRunning) return;
    if (after.top.done()) {
        if (after.promise->error) LogRoutineError(after.owner, after.promise->error);
        // A routine that stopped itself had its generation raised in Stop already. Wrap-around
        // skips 0, which marks an empty Coroutine.
        if (after.generation == w.generation && ++after.generation == 0) after.generation = 1;
        Finish(w.slot);
    } else if (after.stopPending) {
        Finish(w.slot);
    }
}

void RoutineScheduler::Finish(uint32_t index) {
    Slot& slot = slots_[index];
    auto top = std::exchange(slot.top, {});
    slot.promise = nullptr;
    slot.owner = nullptr;
    slot.stopPending = false;
    // The slot is cleared and freed before the frame is destroyed, since destructors of the
    // routine's locals may call back into the scheduler, reuse this slot or move slots_.
    freeSlots_.push_back(index);
    // Destroying the top frame destroys the nested routines it is awaiting.
    if (top) top.destroy();
}

void RoutineScheduler::ResumeFrameWaits(uint64_t frame, double scaledTime, double unscaledTime) {
    passRunning_ = true;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        Waiter w = waiting_[i];
        if (!Alive(w)) continue;
        bool due = false;
        try {
            due = Due(w, frame, scaledTime, unscaledTime);
        } catch (...) {
            LogRoutineError(slots_[w.slot].owner, std::current_exception());
            Stop({w.slot, w.generation});
            continue;
        }
        if (due) {
            Resume(w);
        } else {
            waiting_[kept++] = w;
        }
    }
    waiting_.resize(kept);
    passRunning_ = false;
    waiting_.insert(waiting_.end(), incoming_.begin(), incoming_.end());
    incoming_.clear();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frame) {
    // Routines that wait for the end of the frame again from here go to the next frame's pass.
    std::size_t count = endOfFrame_.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Waiter w = endOfFrame_[i];
        if (!Alive(w)) continue;
        // A wait parked earlier in this same frame is resumed here, unlike in Due, which asks for
        // a later frame.
        if (w.frame > frame) {
            endOfFrame_[kept++] = w;
            continue;
        }
        Resume(w);
    }
    // With 3 old entries, 1 kept and 2 parked during the pass, this erases indices 1 and 2,
    // leaving the kept one followed by the new two.
    endOfFrame_.erase(endOfFrame_.begin() + std::ptrdiff_t(kept), endOfFrame_.begin() + std::ptrdiff_t(count));
}

void RoutineScheduler::StopAll() {
    for (uint32_t i = 1; i < slots_.size(); ++i) {
        // A coroutine may be destroyed only while suspended, so one that is running during this
        // call is passed over.
        if (slots_[i].top && !slots_[i].running) {
            if (++slots_[i].generation == 0) slots_[i].generation = 1;
            Finish(i);
        }
    }
    waiting_.clear();
    incoming_.clear();
    endOfFrame_.clear();
}

} // namespace rs
