/*
 * Pins down the rules of a typed key-value store using its in-memory version: one type per key,
 * defaults for anything absent or of another type, and a pending state that only real changes set.
 * Setters change what getters see at once, and Commit then clears the pending state. The last test
 * covers Prefs, a static front that forwards to whichever store was installed with Use, or to a
 * fallback when given null.
 */
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace rs {
namespace {

enum class Setter { Int, Float, String };

// Writes a distinct value for each type, so a getter that returns it can't be confused with one
// that returns its default. 2.5 is exact in binary, which allows plain equality checks.
void SetAs(SettingsStore& store, Setter setter, std::string_view key) {
    switch (setter) {
    case Setter::Int: store.SetInt(key, 7); break;
    case Setter::Float: store.SetFloat(key, 2.5f); break;
    case Setter::String: store.SetString(key, "seven"); break;
    }
}

TEST(SettingsStoreTest, EachKeyHasOneTypeAndOtherGettersSeeTheDefault) {
    struct Case {
        Setter setter;
        PrefType type;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // -1 / -1.0f / "dflt" are the caller's defaults: what a read as the wrong type must return.
    const Case cases[] = {
        {Setter::Int, PrefType::Int, 7, -1.0f, "dflt"},
        {Setter::Float, PrefType::Float, -1, 2.5f, "dflt"},
        {Setter::String, PrefType::String, -1, -1.0f, "seven"},
    };
    // Nine combinations, including a type set over itself. For example, a string and then an int
    // under "k" leaves GetInt at 7, while GetFloat and GetString give -1.0f and "dflt": values are
    // never converted between types.
    for (const Case& c : cases) {
        // Set fresh, and set over each other type: the newest setter decides the type.
        for (Setter before : {Setter::Int, Setter::Float, Setter::String}) {
            SCOPED_TRACE(testing::Message() << "setter " << static_cast<int>(c.setter) << " over "
                                            << static_cast<int>(before));
            MemorySettingsStore store;
            SetAs(store, before, "k");
            SetAs(store, c.setter, "k");
            EXPECT_EQ(store.TypeOf("k"), c.type);
            EXPECT_EQ(store.GetInt("k", -1), c.asInt);
            EXPECT_EQ(store.GetFloat("k", -1.0f), c.asFloat);
            EXPECT_EQ(store.GetString("k", "dflt"), c.asString);
            // Changing the type replaces the entry; the key must not be listed once per type.
            EXPECT_EQ(store.Keys(), std::vector<std::string>{"k"});
        }
    }
}

TEST(SettingsStoreTest, AbsentAndDeletedKeysGiveDefaults) {
    MemorySettingsStore store;
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetInt("missing", 42), 42);
    EXPECT_EQ(store.GetFloat("missing", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("missing", "fallback"), "fallback");
    EXPECT_EQ(store.GetString("missing"), "");
    // Comes after several reads with defaults, so it also shows that reading doesn't create the
    // key.
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_EQ(store.TypeOf("missing"), std::nullopt);

    store.SetInt("a", 1);
    store.SetString("b", "x");
    store.SetFloat("c", 3.0f);
    store.DeleteKey("a");
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("a", 9), 9);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"b", "c"}));
    store.DeleteAll();
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.GetString("b", "gone"), "gone");
}

TEST(SettingsStoreTest, QueueTracksOnlyRealChanges) {
    MemorySettingsStore store;
    EXPECT_FALSE(store.HasPendingWrites());
    store.SetInt("a", 1);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasPendingWrites());

    // Rewriting the same value, or deleting what isn't there, leaves nothing to commit.
    store.SetInt("a", 1);
    store.DeleteKey("nope");
    EXPECT_FALSE(store.HasPendingWrites());
    // Same bits matter for floats: -0 is a change from +0.
    store.SetFloat("f", 0.0f);
    EXPECT_TRUE(store.Commit());
    // -0.0f == 0.0f is true, so a store that compared with == would drop this write. The signbit
    // check reads with a default of 1.0f, so a missing value would fail it too.
    store.SetFloat("f", -0.0f);
    EXPECT_TRUE(store.HasPendingWrites());
    EXPECT_TRUE(std::signbit(store.GetFloat("f", 1.0f)));
}

TEST(SettingsStoreTest, RefusesValuesThatCouldNeverBeSaved) {
    MemorySettingsStore store;
    store.SetFloat("f", 1.25f);
    // Leaves nothing pending, so the check after the refused writes can tell whether any of them
    // was queued.
    ASSERT_TRUE(store.Commit());
    Log::ClearCapture();
    store.SetFloat("f", std::numeric_limits<float>::quiet_NaN());
    // A refused write keeps the previous value instead of removing the key or storing a default.
    EXPECT_EQ(store.GetFloat("f"), 1.25f);
    EXPECT_TRUE(Log::Contains("NaN"));

    // One byte over each limit, for the value here and for the key below. Both are refused whole,
    // not shortened, so "f" stays the only key.
    store.SetString("s", std::string(SettingsStore::maxStringBytes + 1, 'x'));
    store.SetInt(std::string(SettingsStore::maxKeyBytes + 1, 'k'), 1);
    EXPECT_FALSE(store.HasKey("s"));
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"f"});
    EXPECT_FALSE(store.HasPendingWrites());

    // Infinity is a real value and stays.
    store.SetFloat("f", std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("f"), std::numeric_limits<float>::infinity());
}

TEST(PrefsTest, ForwardsToTheInstalledStoreAndFallsBackToMemory) {
    // Prefs keeps this object's address, as the Current check shows, so it has to be uninstalled
    // before the object goes out of scope.
    MemorySettingsStore mine;
    Prefs::Use(&mine);
    Prefs::SetInt("Coins", 120);
    Prefs::SetString("Name", "Ada");
    EXPECT_EQ(&Prefs::Current(), &mine);
    EXPECT_EQ(mine.GetInt("Coins"), 120);
    EXPECT_EQ(Prefs::TypeOf("Name"), PrefType::String);
    EXPECT_TRUE(Prefs::HasPendingWrites());
    EXPECT_TRUE(Prefs::Commit());
    // Committing through Prefs must clear the pending state of the installed store itself.
    EXPECT_FALSE(mine.HasPendingWrites());

    // Null selects the fallback, a separate store: "Coins" isn't carried over, and "Volume" set
    // afterwards doesn't reach the earlier one.
    Prefs::Use(nullptr);
    EXPECT_NE(&Prefs::Current(), &mine);
    EXPECT_FALSE(Prefs::HasKey("Coins"));
    Prefs::SetFloat("Volume", 0.5f);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_FALSE(mine.HasKey("Volume"));
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::Keys().empty());
}

} // namespace
} // namespace rs
