/*
 * Translates between key codes and their text names from two tables. The canonical table is
 * indexed by the enum's numeric value, so turning a key into text is a bounds check and one array
 * read, while parsing is a linear, case-insensitive scan of that table and then of the alias list.
 * Both tables are compile-time constants, and the lookups change no state.
 */
#include "platform/input/KeyCode.h"

#include <array>

namespace rs {

namespace {

// Indexed by KeyCode value; the static_assert below keeps it in step with the enum.
constexpr std::array<const char*, keyCodeCount> canonicalNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
    "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
};
// An array with too few initialisers still compiles and leaves null pointers at its end, so a
// non-null last entry shows that no slot was left unfilled.
static_assert(canonicalNames.back() != nullptr);
// These checks pin the last name and the first name of several groups, so an added or dropped name
// that shifts a group stops the build.
static_assert(std::string_view(canonicalNames[static_cast<int>(KeyCode::RightArrow)]) ==
              "RightArrow");
static_assert(std::string_view(canonicalNames[static_cast<int>(KeyCode::Alpha0)]) == "Alpha0");
static_assert(std::string_view(canonicalNames[static_cast<int>(KeyCode::F1)]) == "F1");
static_assert(std::string_view(canonicalNames[static_cast<int>(KeyCode::Space)]) == "Space");

struct Alias {
    std::string_view name;
    KeyCode key;
};

constexpr Alias aliases[] = {
    {"0", KeyCode::Alpha0}, {"1", KeyCode::Alpha1}, {"2", KeyCode::Alpha2},
    {"3", KeyCode::Alpha3}, {"4", KeyCode::Alpha4}, {"5", KeyCode::Alpha5},
    {"6", KeyCode::Alpha6}, {"7", KeyCode::Alpha7}, {"8", KeyCode::Alpha8},
    {"9", KeyCode::Alpha9},
    {"Up", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow},
    {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
    {"Esc", KeyCode::Escape}, {"Enter", KeyCode::Return},
    {"Shift", KeyCode::LeftShift}, {"Ctrl", KeyCode::LeftControl},
    {"Control", KeyCode::LeftControl}, {"Alt", KeyCode::LeftAlt},
    {"LShift", KeyCode::LeftShift}, {"RShift", KeyCode::RightShift},
    {"LCtrl", KeyCode::LeftControl}, {"RCtrl", KeyCode::RightControl},
    {"LeftCtrl", KeyCode::LeftControl}, {"RightCtrl", KeyCode::RightControl},
    {"LAlt", KeyCode::LeftAlt}, {"RAlt", KeyCode::RightAlt},
};

// ASCII only and independent of the locale: 'W' (87) becomes 87 - 65 + 97 = 119, 'w'; digits and
// other characters pass through unchanged.
constexpr char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The size check also keeps b[i] in range, since the loop is bounded by a alone.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // Start at 1: None is deliberately not a parseable key.
    for (int k = 1; k < keyCodeCount; ++k) {
        if (EqualsIgnoreCase(name, canonicalNames[k])) return static_cast<KeyCode>(k);
    }
    // Reached only when no canonical name matched: "1" equals no entry above, because "Alpha1"
    // must match in full, and resolves here.
    for (const Alias& alias : aliases) {
        if (EqualsIgnoreCase(name, alias.name)) return alias.key;
    }
    return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
    const int k = static_cast<int>(key);
    if (k < 0 || k >= keyCodeCount) return canonicalNames[0];
    // Points at a string literal, so the result stays valid for the whole run and must not be
    // freed.
    return canonicalNames[k];
}

} // namespace rs
