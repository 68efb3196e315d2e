#pragma once

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

namespace rs {

// Wires a button to an operation of a home-screen controller. The operation runs on the live
// controller only, so a click that outlives it does nothing; the operations play their own
// click where they have one.
template <class T, class F> void OnClick(Button* button, T& controller, F operation) {
    if (!button) return;
    Ref<T> target(&controller);
    button->onClick.AddListener([target, operation] {
        if (T* c = target.get()) operation(*c);
    });
}

} // namespace rs
