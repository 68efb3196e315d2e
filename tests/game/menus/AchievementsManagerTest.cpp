/*
 * Drives the achievements panel through the preference store: a test writes the Available and
 * Claimed keys, shows the panel so that it rereads them, then checks the buttons, images,
 * notification mark and coin balance. The panel starts inactive, so the order is Build, then the
 * keys, then Show. A claim updates its own entry, the store and the profile at once, but whether
 * other entries still wait is worked out again at the next showing.
 */
#include "game/menus/AchievementsManager.h"
#include "game/menus/MenusFixture.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// Seven entries like the shipped panel (entry 0 without a condition), each paying 100 × index.
class AchievementsPanel : public MenusTest {
protected:
    void Build(int coins = 0) {
        MakeLongLived(coins);
        BuildScope build;
        GameObject* root = GameObject::Create("Achievements");
        root->SetActive(false);
        manager = root->AddComponent<AchievementsManager>();
        manager->notification = Panel("Notification", true);
        manager->coinsText = GameObject::Create("MainCoins")->AddComponent<Text>();
        for (int i = 0; i < 7; ++i) {
            Achievements entry;
            entry.claimButton = Panel("Claim" + std::to_string(i), true);
            entry.claimedImage = Panel("Claimed" + std::to_string(i), true);
            // Entry 2 pays 200 and entry 0 pays nothing.
            entry.reward = 100 * i;
            manager->achievements.push_back(entry);
        }
    }
    // Switching off first forces a real change to active, and with it a refresh, even when the
    // panel is already showing.
    void Show() {
        manager->gameObject()->SetActive(false);
        manager->gameObject()->SetActive(true);
    }
    bool Claimable(int i) const { return manager->achievements[std::size_t(i)].claimButton->activeSelf(); }
    bool Claimed(int i) const { return manager->achievements[std::size_t(i)].claimedImage->activeSelf(); }
    bool Marked() const { return manager->notification->activeSelf(); }

    AchievementsManager* manager = nullptr;
};

TEST_F(AchievementsPanel, EachEntryShowsWhatTheStoreSays) {
    Build();
    // Available counts when it is exactly 1, and Claimed wins over it. Entry 2 can be claimed,
    // entry 3 with its value of 2 shows nothing, and entry 4 shows as claimed although it is also
    // available.
    Prefs::SetInt("Achievement2Available", 1);
    Prefs::SetInt("Achievement3Available", 2);   // not a claim
    Prefs::SetInt("Achievement4Claimed", 1);
    Prefs::SetInt("Achievement4Available", 1);   // raised again after the claim
    Show();
    EXPECT_TRUE(Claimable(2));
    EXPECT_FALSE(Claimed(2));
    EXPECT_FALSE(Claimable(3));
    EXPECT_FALSE(Claimed(3));
    EXPECT_FALSE(Claimable(4));
    EXPECT_TRUE(Claimed(4));
    for (int i : {0, 1, 5, 6}) {
        EXPECT_FALSE(Claimable(i)) << i;
        EXPECT_FALSE(Claimed(i)) << i;
    }
    EXPECT_TRUE(Marked());
    EXPECT_FALSE(manager->canNotify) << "cleared after every refresh";

    // Entry 4 still has Available at 1 here, so the mark going out also shows that a claimed entry
    // does not count as waiting.
    Prefs::SetInt("Achievement2Available", 0);
    Show();
    EXPECT_FALSE(Marked()) << "nothing waits any more";
}

TEST_F(AchievementsPanel, ClaimingPaysOnceAndTheBalanceStaysOneWithTheStore) {
    Build(300);
    Prefs::SetInt("Achievement2Available", 1);
    Show();
    // Entry 2 pays 200 on top of the 300 from Build, which gives 500 in the profile, the store and
    // the text.
    manager->ClaimAchievement(2);
    EXPECT_EQ(profile->GetCoins(), 500);
    EXPECT_EQ(Prefs::GetInt("Coins"), 500);
    EXPECT_EQ(manager->coinsText->text(), "500");
    EXPECT_EQ(Prefs::GetInt("Achievement2Claimed"), 1);
    EXPECT_EQ(Prefs::GetInt("Achievement2Available"), 0);
    EXPECT_FALSE(Claimable(2));
    EXPECT_TRUE(Claimed(2));
    EXPECT_TRUE(Clips().empty()) << "the panel plays no sound";

    manager->ClaimAchievement(2);
    EXPECT_EQ(profile->GetCoins(), 500) << "a second claim pays nothing";
    Prefs::SetInt("Achievement2Available", 1);
    Show();
    EXPECT_TRUE(Claimed(2)) << "claimed for good";
    EXPECT_FALSE(Claimable(2));

    // The purchase is larger than the 300 coins before the claim, so it can leave 50 only if the
    // profile itself holds the 500.
    profile->SubtractCoins(450);   // a later purchase takes from the new total
    EXPECT_EQ(Prefs::GetInt("Coins"), 50);
}

TEST_F(AchievementsPanel, ClaimingOneOfTwoHidesTheMarkUntilTheNextShowing) {
    Build();
    Prefs::SetInt("Achievement1Available", 1);
    Prefs::SetInt("Achievement6Available", 1);
    Show();
    EXPECT_TRUE(Marked());
    manager->ClaimAchievement(6);
    EXPECT_FALSE(Marked());
    EXPECT_TRUE(Claimable(1));
    Show();
    EXPECT_TRUE(Marked());
}

TEST_F(AchievementsPanel, AnIndexOutsideThePanelIsRefused) {
    Build(10);
    Show();
    // With seven entries the valid indexes are 0 to 6, so 7 is the first one past the end. The
    // missing Achievement7Claimed key shows that nothing was stored for it.
    for (int i : {-1, 7, 1000}) manager->ClaimAchievement(i);
    EXPECT_EQ(profile->GetCoins(), 10);
    EXPECT_FALSE(Prefs::HasKey("Achievement7Claimed"));
}

} // namespace
} // namespace rs::test
