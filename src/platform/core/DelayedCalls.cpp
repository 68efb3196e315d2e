/*
 * Keeps a list of calls with due times and runs those that have come due once per frame. Schedule
 * appends to calls_, or to incoming_ while RunDue is walking calls_, and RunDue merges the two at
 * its end. Cancelling during a run only sets a flag, and the entries are erased afterwards, so the
 * walk never sees the vector move.
 */
#include "platform/core/DelayedCalls.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

namespace {
// Lets a call fire on its frame when rounding leaves the clock just short, such as 0.2999999 for a
// due time of 0.3.
constexpr double timeSlack = 1e-6;
}

DelayedCalls::DelayedCalls() {
    current_ = this;
    calls_.reserve(64);
    incoming_.reserve(16);
}

DelayedCalls::~DelayedCalls() {
    if (current_ == this) current_ = nullptr;
}

void DelayedCalls::Schedule(Behaviour* owner, Thunk thunk, double due, float repeatRate) {
    // The current frame number is stored so that RunDue skips the call in the frame that scheduled
    // it, even with no delay.
    Call call{owner, owner, thunk, due, repeatRate, Time::frameCount(), false};
    (running_ ? incoming_ : calls_).push_back(call);
}

void DelayedCalls::Cancel(const Behaviour* owner, Thunk thunk) {
    // Compares the raw address rather than the Ref, so it does not depend on the owner still
    // counting as alive.
    auto match = [&](const Call& c) {
        return c.ownerAddress == owner && (!thunk || c.thunk == thunk);
    };
    for (Call& c : calls_) {
        if (match(c)) c.cancelled = true;
    }
    for (Call& c : incoming_) {
        if (match(c)) c.cancelled = true;
    }
    if (!running_) std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

bool DelayedCalls::Pending(const Behaviour* owner, Thunk thunk) const {
    auto match = [&](const Call& c) {
        return !c.cancelled && c.ownerAddress == owner && (!thunk || c.thunk == thunk) && c.owner;
    };
    for (const Call& c : calls_) {
        if (match(c)) return true;
    }
    for (const Call& c : incoming_) {
        if (match(c)) return true;
    }
    return false;
}

void DelayedCalls::RunDue(uint64_t frame, double scaledTime) {
    running_ = true;
    // Index loop: calls made from a call land in incoming_, not in the vector being walked.
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        Call& c = calls_[i];
        if (c.cancelled || c.frame >= frame || scaledTime + timeSlack < c.due) continue;
        Behaviour* owner = c.owner.get();
        if (!owner) {
            c.cancelled = true;
            continue;
        }
        // Settled before the call, so a one-shot is no longer pending inside its own thunk. A
        // repeat counts from its due time, not from now: due at 1.0 with a rate of 0.5 and run at
        // 1.2, it is next due at 1.5.
        if (c.repeatRate >= 0) {
            c.due += c.repeatRate > 0 ? c.repeatRate : Time::deltaTime();
        } else {
            c.cancelled = true;
        }
        Thunk thunk = c.thunk;
        try {
            thunk(*owner);
        } catch (const std::exception& e) {
            Log::Error("Delayed call on '", owner->name(), "' (", owner->TypeName(), ") failed: ", e.what());
        } catch (...) {
            // Anything else must not escape the frame either, or running_ stays stuck on.
            Log::Error("Delayed call on '", owner->name(), "' (", owner->TypeName(), ") failed: unknown exception");
        }
    }
    running_ = false;
    std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.owner; });
    for (Call& c : incoming_) {
        if (!c.cancelled) calls_.push_back(c);
    }
    incoming_.clear();
}

} // namespace rs
