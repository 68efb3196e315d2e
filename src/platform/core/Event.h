#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace rs {

// A static game event (a claim, a language change...). Listeners are functions or member
// functions of objects; a listener whose object was destroyed is dropped instead of called.
// Adding or removing listeners while the event is being raised is safe.
template <class... Args> class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Returns a token for Remove(token).
    uint64_t Add(Callback fn) { return Push(std::move(fn), nullptr, nullptr, {}); }

    template <auto Method, class T> void Add(T* owner) {
        Ref<Object> life;
        if constexpr (std::is_base_of_v<Object, T>) life = owner;
        Push([owner](Args... args) { (owner->*Method)(std::forward<Args>(args)...); }, owner,
             &keyOf<Method, T>, life);
    }
    template <auto Method, class T> void Remove(T* owner) {
        const void* key = &keyOf<Method, T>;
        for (Listener& l : listeners_) {
            if (l.owner == owner && l.key == key) l.removed = true;
        }
        Compact();
    }
    void Remove(uint64_t token) {
        for (Listener& l : listeners_) {
            if (l.id == token) l.removed = true;
        }
        Compact();
    }
    void Clear() {
        for (Listener& l : listeners_) l.removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++depth_;
        // Listeners added while raising wait for the next time.
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (listeners_[i].removed) continue;
            if (listeners_[i].tracksLife && !listeners_[i].life) {
                listeners_[i].removed = true;
                continue;
            }
            Callback fn = listeners_[i].fn;   // the vector may grow inside the call
            // A failing listener costs a log line; the others still hear the event.
            try {
                fn(args...);
            } catch (const std::exception& e) {
                Log::Error("Event listener failed: ", e.what());
            } catch (...) {
                Log::Error("Event listener failed: unknown exception");
            }
        }
        --depth_;
        Compact();
    }

    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const Listener& l : listeners_) n += !l.removed && (!l.tracksLife || l.life);
        return n;
    }

private:
    struct Listener {
        uint64_t id;
        Callback fn;
        const void* owner;
        const void* key;
        Ref<Object> life;
        bool tracksLife;
        bool removed;
    };
    // One distinct object per listener method: its address identifies the method for Remove.
    template <auto Method, class T> static inline const char keyOf = 0;

    uint64_t Push(Callback fn, const void* owner, const void* key, Ref<Object> life) {
        const uint64_t id = ++nextId_;
        const bool tracks = bool(life);
        listeners_.push_back({id, std::move(fn), owner, key, life, tracks, false});
        return id;
    }
    void Compact() {
        if (depth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    }

    std::vector<Listener> listeners_;
    uint64_t nextId_ = 0;
    int depth_ = 0;
};

} // namespace rs
