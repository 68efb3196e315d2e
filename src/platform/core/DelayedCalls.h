#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Ref.h"

namespace rs {

class Behaviour;

// Delayed calls of named member functions (Behaviour::Invoke). They run in scaled time, so they
// freeze while the game is paused, and die with their behaviour.
class DelayedCalls {
public:
    using Thunk = void (*)(Behaviour&);

    DelayedCalls();
    ~DelayedCalls();
    static DelayedCalls* Current() { return current_; }

    void Schedule(Behaviour* owner, Thunk thunk, double due, float repeatRate);
    void Cancel(const Behaviour* owner, Thunk thunk);   // thunk null: every call of the owner
    bool Pending(const Behaviour* owner, Thunk thunk) const;
    std::size_t pendingCount() const { return calls_.size(); }

    void RunDue(uint64_t frame, double scaledTime);
    void Clear() { calls_.clear(); }

private:
    struct Call {
        Ref<Behaviour> owner;
        const Behaviour* ownerAddress;   // for cancelling while the owner is being destroyed
        Thunk thunk;
        double due;
        float repeatRate;   // < 0: once
        uint64_t frame;
        bool cancelled;
    };
    static inline DelayedCalls* current_ = nullptr;
    std::vector<Call> calls_;
    std::vector<Call> incoming_;
    bool running_ = false;
};

} // namespace rs
