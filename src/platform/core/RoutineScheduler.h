#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rs {

class Behaviour;

// Owns every started routine and resumes them at their points of the frame: frame and seconds
// waits after the updates, end-of-frame waits after rendering. Steady state allocates nothing.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current() { return current_; }

    Coroutine Start(Behaviour* owner, Routine routine);
    void Stop(Coroutine handle);
    bool IsRunning(Coroutine handle) const;
    bool OwnedBy(uint32_t slot, const Behaviour* owner) const;
    void StopOwned(uint32_t slot, const Behaviour* owner);
    // Slot 0 is reserved and never runs anything, so it is not counted.
    std::size_t RunningCount() const { return slots_.size() - 1 - freeSlots_.size(); }

    void Park(std::coroutine_handle<> h, const detail::PromiseBase& p, WaitKind kind,
              double seconds, bool (*predicate)(void*), void* context);

    // Called by the frame loop with the clocks of the current frame.
    void ResumeFrameWaits(uint64_t frame, double scaledTime, double unscaledTime);
    void ResumeEndOfFrame(uint64_t frame);

    // Destroys every routine; used when the engine shuts down.
    void StopAll();

private:
    struct Slot {
        std::coroutine_handle<> top;
        const detail::PromiseBase* promise = nullptr;
        Ref<Behaviour> owner;
        uint32_t generation = 1;
        bool running = false;
        bool stopPending = false;
    };
    struct Waiter {
        std::coroutine_handle<> handle;
        uint32_t slot;
        uint32_t generation;
        WaitKind kind;
        uint64_t frame;   // the frame it started waiting in; never resumed in that same frame
        double until;
        bool (*predicate)(void*);
        void* context;
    };

    void Resume(const Waiter& w);
    void Finish(uint32_t slot);   // the top frame ended or was stopped: free it
    bool Due(const Waiter& w, uint64_t frame, double scaledTime, double unscaledTime) const;
    bool Alive(const Waiter& w) const;

    static inline RoutineScheduler* current_ = nullptr;

    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Waiter> waiting_;        // frame, seconds and predicate waits
    std::vector<Waiter> endOfFrame_;
    std::vector<Waiter> incoming_;       // parked while a pass is running
    bool passRunning_ = false;
    uint64_t frame_ = 0;
    double scaledTime_ = 0;
    double unscaledTime_ = 0;
};

} // namespace rs
