#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class GameObject;
class Text;

// Short system messages ("Not Enough Coins") shown over every screen, one after another, each
// for `duration` seconds of unscaled time, so a paused game still shows and clears them. Every
// message is recorded on the "toasts" channel when it is queued. The messages live on a
// persistent object of their own, made on first use.
class Toast final : public Behaviour {
public:
    static constexpr float duration = 2.0f;
    static constexpr int sortingOrder = 32767;

    static void Show(std::string_view text);
    static bool showing() { return showing_; }
    // The message on screen now; empty when none.
    static const std::string& current() { return current_; }
    static std::size_t queued() { return queue_.size(); }
    // Forgets every message (tests, a fresh engine).
    static void Reset();

    void Update() override;

private:
    static void EnsureView();
    static void Advance(float seconds);
    static void ShowNext();
    static void Present();

    static inline std::deque<std::string> queue_;
    static inline std::string current_;
    static inline bool showing_ = false;
    static inline float remaining_ = 0.0f;
    static inline Ref<Toast> view_;
    static inline Ref<GameObject> panel_;
    static inline Ref<Text> label_;
};

} // namespace rs
