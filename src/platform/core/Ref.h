#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "platform/core/Object.h"

namespace rs {

// Thrown when code goes through an empty reference; the frame loop and the routine scheduler
// catch it per behaviour, so one broken reference costs a log line, not the game.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// A checked, non-owning handle to a scene object or component. It reads as empty once the
// target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.get());
    }

    void Reset(T* target = nullptr) {
        if (target) {
            const Object* o = target;
            slot_ = o->slot();
            generation_ = o->generation();
        } else {
            slot_ = 0;
            generation_ = 0;
        }
    }

    T* get() const {
        // The slot and generation match only the very object stored, so the downcast is exact.
        return static_cast<T*>(Object::Lookup(slot_, generation_));
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    T* Checked() const {
        T* p = get();
        if (!p) throw MissingReference("reference to a missing or destroyed object");
        return p;
    }
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace rs
