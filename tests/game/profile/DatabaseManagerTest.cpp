/*
 * Checks the player profile against the Prefs store behind it. The coin balance is read once at
 * creation and then written through on each change, while the level accessor reads Prefs on each
 * call, so a test must store its coins before it makes the profile. Balance changes are clamped to
 * the int range. A static instance is shared by all callers, and a later profile gives way to the
 * one already registered there.
 */
#include <limits>

#include "game/GameTestSupport.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/SceneManager.h"

namespace rs::test {
namespace {

using Profile = GameTest;

constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

TEST_F(Profile, AFreshInstallReadsAllDefaultsAndVehicleKeysAreNamedInDecimal) {
    DatabaseManager* db = Make<DatabaseManager>("Profile");
    ASSERT_EQ(DatabaseManager::instance.get(), db);
    EXPECT_EQ(db->GetCoins(), 0);
    EXPECT_EQ(db->GetLevelsUnlocked(), 0);
    EXPECT_EQ(db->GetCurrentLevel(), 0);
    EXPECT_EQ(db->GetCurrentVehicle(), 0);
    EXPECT_EQ(db->GetCurrentMode(), 0);
    EXPECT_EQ(db->GetVehicle(10), 0);
    EXPECT_TRUE(Prefs::Keys().empty()) << "reading defaults writes nothing";

    db->SetVehicle(10);
    // The whole key list is compared, so the call must write this one key and nothing else.
    EXPECT_EQ(Prefs::Keys(), (std::vector<std::string>{"Vehicle10"}));
    EXPECT_EQ(Prefs::GetInt("Vehicle10"), 1);
    EXPECT_EQ(db->GetVehicle(10), 1);

    // Accessors other than the balance read the store every time.
    Prefs::SetInt("CurrentLevel", 7);
    EXPECT_EQ(db->GetCurrentLevel(), 7);
}

TEST_F(Profile, CoinsAreLoadedOnceAndKeptEqualToTheStore) {
    Prefs::SetInt("Coins", 0);
    DatabaseManager* db = Make<DatabaseManager>("Profile");
    db->AddCoins(100);
    db->SubtractCoins(30);
    // 100 - 30 = 70, and the cached balance and the stored one must both show it.
    EXPECT_EQ(db->GetCoins(), 70);
    EXPECT_EQ(Prefs::GetInt("Coins"), 70);

    // Callers check the balance before spending; the profile itself does not refuse.
    db->SubtractCoins(100);
    EXPECT_EQ(db->GetCoins(), -30);
    EXPECT_EQ(Prefs::GetInt("Coins"), -30);
}

TEST_F(Profile, TheBalanceIsReadFromTheStoreWhenTheProfileIsCreated) {
    // Has to come before Make: a value stored later would not reach the cached balance.
    Prefs::SetInt("Coins", 2500);
    EXPECT_EQ(Make<DatabaseManager>("Profile")->GetCoins(), 2500);
}

TEST_F(Profile, CoinArithmeticSaturatesAtTheIntRangeWithAWarning) {
    struct Case {
        int start;
        bool add;
        int amount;
        int expected;
        bool saturates;
    };
    // Clamping and warning happen only when the exact result does not fit. Adding 5 to intMax - 5
    // lands on the limit without a warning, while adding 10 is cut back with one. Likewise -1 -
    // intMin is exactly intMax and fits, but 0 - intMin is one more and does not.
    const Case cases[] = {
        {intMax - 5, true, 10, intMax, true},
        {intMax - 5, true, 5, intMax, false},
        {intMin + 5, false, 10, intMin, true},
        {0, false, intMin, intMax, true},   // 0 - INT_MIN does not fit either
        {-1, false, intMin, intMax, false},
        {-1, true, intMin, intMin, true},
        {intMin, true, intMax, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << (c.add ? " + " : " - ") << c.amount);
        Prefs::SetInt("Coins", c.start);
        // Without this the profile from the previous pass would still be registered, and the new
        // one would remove itself as a duplicate.
        DatabaseManager::instance = nullptr;
        DatabaseManager* db = Make<DatabaseManager>("Profile");
        // Cleared after creation, so only warnings from the arithmetic are counted.
        Log::ClearCapture();
        if (c.add) db->AddCoins(c.amount);
        else db->SubtractCoins(c.amount);
        EXPECT_EQ(db->GetCoins(), c.expected);
        EXPECT_EQ(Prefs::GetInt("Coins"), c.expected);
        EXPECT_EQ(WarningsContaining("DatabaseManager"), c.saturates ? 1u : 0u);
    }
}

TEST_F(Profile, ASecondProfileRemovesItselfAndTheFirstSurvivesSceneLoads) {
    // The builder runs on each load of the scene, so the second load below creates a competing
    // profile.
    engine.scenes().Register("home", 1, [] {
        GameObject::Create("Profile")->AddComponent<DatabaseManager>()->moreGamesURL = "https://example.com/more";
    });
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(1);
    Ref<DatabaseManager> first = DatabaseManager::instance;
    ASSERT_TRUE(first);
    first->AddCoins(500);

    // The reloaded home scene brings a profile that reads the store, which holds 500 too; a
    // balance changed behind the cache shows which object answers.
    Prefs::SetInt("Coins", 9);
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(2);
    EXPECT_EQ(DatabaseManager::instance, first);
    EXPECT_EQ(FindObjectsOfType<DatabaseManager>(true).size(), 1u);
    // The survivor answers 500 from its cache; a newly created profile would have read the 9.
    EXPECT_EQ(DatabaseManager::instance->GetCoins(), 500);
    // Living in the persistent scene is what keeps the first profile alive when home is loaded
    // again.
    EXPECT_EQ(first->gameObject()->sceneHandle(), World::persistentScene);
}

} // namespace
} // namespace rs::test
