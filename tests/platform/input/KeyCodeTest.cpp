/*
 * Checks the two-way mapping between key names and KeyCode values. Names go through
 * KeyCodeFromName, which gives an empty optional for text it does not know, and codes go through
 * KeyCodeName, which falls back to "None". The tests cover accepted aliases, rejected spellings,
 * and a loop over the whole code range that ties both directions together.
 */
#include "platform/input/KeyCode.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rs {
namespace {

TEST(KeyCodeTest, ParsesNamesAndAliasesIgnoringCase) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    const Case cases[] = {
        {"W", KeyCode::W},          {"w", KeyCode::W},           {"a", KeyCode::A},
        {"Z", KeyCode::Z},          {"Space", KeyCode::Space},   {"SPACE", KeyCode::Space},
        {"Up", KeyCode::UpArrow},   {"uparrow", KeyCode::UpArrow}, {"Down", KeyCode::DownArrow},
        {"Left", KeyCode::LeftArrow}, {"LeftArrow", KeyCode::LeftArrow},
        {"right", KeyCode::RightArrow}, {"Escape", KeyCode::Escape}, {"Esc", KeyCode::Escape},
        {"Enter", KeyCode::Return}, {"return", KeyCode::Return}, {"F11", KeyCode::F11},
        {"f1", KeyCode::F1},        {"F12", KeyCode::F12},       {"1", KeyCode::Alpha1},
        {"Alpha1", KeyCode::Alpha1}, {"0", KeyCode::Alpha0},     {"alpha9", KeyCode::Alpha9},
        {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab},
        {"LeftShift", KeyCode::LeftShift}, {"rshift", KeyCode::RightShift},
        {"Ctrl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
        {"Alt", KeyCode::LeftAlt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto key = KeyCodeFromName(c.name);
        // Stops here on an unknown name, because the next line dereferences the optional.
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(*key, c.key);
    }
}

TEST(KeyCodeTest, RejectsBadNames) {
    // "None" is refused even though KeyCodeName returns it, so that one name does not round trip.
    // Spaces are not trimmed, and numbers past the known keys fail instead of matching a shorter
    // name.
    for (const char* bad : {"", "None", "none", "F13", "F0", "Alpha10", "10", "W ", " W", "Up Arrow",
                            "Spacebar", "\xc3\xbc", "AA"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(KeyCodeFromName(bad).has_value());
    }
    // A string_view that is not NUL-terminated must be read only up to its length.
    const char buffer[] = {'F', '1', '1'};
    // Length 2 covers "F1"; reading one character further would give F11.
    EXPECT_EQ(KeyCodeFromName(std::string_view(buffer, 2)), KeyCode::F1);
}

TEST(KeyCodeTest, EveryKeyRoundTripsThroughAUniqueName) {
    std::set<std::string> seen;
    // Starts at 1 to leave out None, whose name does not parse back.
    for (int k = 1; k < keyCodeCount; ++k) {
        const KeyCode key = static_cast<KeyCode>(k);
        const std::string name = KeyCodeName(key);
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
        EXPECT_EQ(KeyCodeFromName(name), key) << name;
    }
    EXPECT_STREQ(KeyCodeName(KeyCode::None), "None");
    EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(-1)), "None");
    EXPECT_STREQ(KeyCodeName(static_cast<KeyCode>(keyCodeCount)), "None");
}

} // namespace
} // namespace rs
