#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace rs {

// The actions wired to a widget (a button's onClick, a slider's onValueChanged), run in the
// order they were added. One action throwing is logged and the rest still run, so a broken
// handler never eats the click sound or the analytics of the others.
template <class... Args> class UIEvent {
public:
    using Action = std::function<void(Args...)>;

    // Returns a token for RemoveListener.
    uint64_t AddListener(Action action) {
        if (!action) return 0;
        listeners_.push_back({++nextId_, std::move(action), false});
        return nextId_;
    }
    void RemoveListener(uint64_t token) {
        for (Listener& l : listeners_) {
            if (l.id == token) l.removed = true;
        }
        Compact();
    }
    void RemoveAllListeners() {
        for (Listener& l : listeners_) l.removed = true;
        Compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_) n += !l.removed;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        // Actions added while running wait for the next time; removed ones are skipped.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed) continue;
            // A copy: the action may clear the list or add to it while it runs.
            Action action = listeners_[i].action;
            try {
                action(args...);
            } catch (const std::exception& e) {
                Log::Error("UI action ", i, " failed: ", e.what());
            } catch (...) {
                Log::Error("UI action ", i, " failed with an unknown exception");
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Listener {
        uint64_t id;
        Action action;
        bool removed;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
};

} // namespace rs
