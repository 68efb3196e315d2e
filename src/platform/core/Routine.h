#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace rs {

// Handle of a started routine, returned by Behaviour::StartCoroutine. Stale once the routine
// ended or was stopped.
struct Coroutine {
    uint32_t slot = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

namespace detail {

struct PromiseBase {
    // The top-level routine this frame runs under; set when started or awaited.
    uint32_t slot = 0;
    uint32_t generation = 0;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            // A nested routine hands control straight back to the routine awaiting it.
            if (auto next = self.promise().continuation) return next;
            return std::noop_coroutine();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T> struct ValuePromise : PromiseBase {
    std::optional<T> value;
    template <class U> void return_value(U&& v) { value.emplace(std::forward<U>(v)); }
};
struct VoidPromise : PromiseBase {
    void return_void() noexcept {}
};

template <class P> PromiseBase& BaseOf(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<PromiseBase, P>, "only routines can await engine waits");
    return h.promise();
}

} // namespace detail

// A timed sequence: a coroutine that the engine resumes between frames. Lazily started: it
// runs when a behaviour starts it or another routine awaits it. Write routines as member
// functions (or free functions taking their inputs by value); never as capturing lambdas.
template <class T> class [[nodiscard]] BasicRoutine {
public:
    struct promise_type
        : std::conditional_t<std::is_void_v<T>, detail::VoidPromise, detail::ValuePromise<T>> {
        BasicRoutine get_return_object() {
            return BasicRoutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    BasicRoutine(BasicRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    BasicRoutine& operator=(BasicRoutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~BasicRoutine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine runs it to its end first; its result (or exception) comes back here.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P> std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) {
        detail::PromiseBase& up = detail::BaseOf(parent);
        promise_type& p = handle_.promise();
        p.continuation = parent;
        p.slot = up.slot;
        p.generation = up.generation;
        return handle_;
    }
    T await_resume() {
        if (!handle_) throw std::logic_error("awaited an empty routine");
        if (handle_.promise().error) std::rethrow_exception(handle_.promise().error);
        if constexpr (!std::is_void_v<T>) return std::move(*handle_.promise().value);
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit BasicRoutine(Handle h) : handle_(h) {}
    Handle handle_;
};

using Routine = BasicRoutine<void>;
template <class T> using RoutineOf = BasicRoutine<T>;

// What a suspended routine waits for.
enum class WaitKind : uint8_t { NextFrame, ScaledSeconds, RealtimeSeconds, Predicate, EndOfFrame };

// Registers the innermost waiting frame with the engine's scheduler (RoutineScheduler.cpp).
void ParkRoutine(std::coroutine_handle<> h, const detail::PromiseBase& p, WaitKind kind,
                 double seconds, bool (*predicate)(void*), void* context);

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::ScaledSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Unscaled: keeps counting while the game is paused.
struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::RealtimeSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::NextFrame, 0.0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) const {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::EndOfFrame, 0.0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Checked once when awaited and then once a frame, after the updates.
template <class F> struct WaitUntil {
    F condition;
    explicit WaitUntil(F f) : condition(std::move(f)) {}
    bool await_ready() { return bool(condition()); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::Predicate, 0.0, &Check, this);
    }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return bool(static_cast<WaitUntil*>(self)->condition()); }
};

template <class F> struct WaitWhile {
    F condition;
    explicit WaitWhile(F f) : condition(std::move(f)) {}
    bool await_ready() { return !bool(condition()); }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        ParkRoutine(h, detail::BaseOf(h), WaitKind::Predicate, 0.0, &Check, this);
    }
    void await_resume() const noexcept {}
    static bool Check(void* self) { return !bool(static_cast<WaitWhile*>(self)->condition()); }
};

} // namespace rs
