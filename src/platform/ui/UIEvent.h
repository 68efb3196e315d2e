#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/Event.h"

namespace rs {

// The actions wired to a widget (a button's onClick, a slider's onValueChanged), run in the
// order they were added. One action throwing is logged and the rest still run, so a broken
// handler never eats the click sound or the analytics of the others.
template <class... Args> class UIEvent : public Event<Args...> {
public:
    using Action = typename Event<Args...>::Callback;

    // Returns a token for RemoveListener; an empty action is not added.
    uint64_t AddListener(Action action) { return action ? this->Add(std::move(action)) : 0; }
    void RemoveListener(uint64_t token) { this->Remove(token); }
    void RemoveAllListeners() { this->Clear(); }
};

} // namespace rs
