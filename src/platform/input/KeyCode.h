#pragma once

#include <optional>
#include <string_view>

namespace rs {

// The keys the game can ask about. The values are dense from 0 so the input model can keep
// per-key state in plain arrays; None is "no key" (an unbound action), not a pressable key.
enum class KeyCode {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Space, Return, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
};

// Number of KeyCode values, None included.
inline constexpr int keyCodeCount = static_cast<int>(KeyCode::RightArrow) + 1;

// True for a real key (not None, not a value cast from outside the enum).
constexpr bool IsPressableKey(KeyCode key) {
    const int k = static_cast<int>(key);
    return k > 0 && k < keyCodeCount;
}

// Parses a key name from a settings file or an automation command, ignoring case.
// Accepts the canonical names KeyCodeName gives plus the short forms people type:
// "w", "1" (= Alpha1), "Up"/"Down"/"Left"/"Right", "Esc", "Enter", "Ctrl"/"Shift"/"Alt"
// (the left one), "LCtrl"/"RShift"... Gives nullopt for anything else, "None" included,
// because every caller wants a key it can press or watch.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

// Canonical name ("W", "Alpha1", "UpArrow", "Return"...); "None" for None and for values
// outside the enum, so it is always safe to print.
const char* KeyCodeName(KeyCode key);

} // namespace rs
