/*
 * Plays through the daily rewards calendar as a player would, loading real scenes and clicking
 * widgets by path. At finds an object from its root's name, and Press clicks it and returns a
 * string that the tests compare. The first test follows one calendar from home to a level and
 * back, with the consent already given; the second starts without the consent and checks that it
 * has to be accepted before a reward can be claimed.
 */
#include "content/ContentTestSupport.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/MainMenu.h"
#include "game/menus/DailyRewardsInterface.h"
#include "game/profile/DatabaseManager.h"
#include "platform/ui/Text.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

class DailyRewardsScene : public GameSceneContentTest {
protected:
    // Hidden objects too: from their root, which stays shown.
    static GameObject* At(const std::string& path) {
        // "DailyRewards/RewardPopup/Card" splits into the root "DailyRewards" and the child path
        // "RewardPopup/Card"; a path without a slash is the root itself.
        const std::size_t cut = path.find('/');
        GameObject* root = GameObject::Find(path.substr(0, cut));
        if (!root || cut == std::string::npos) return root;
        Transform* t = root->transform()->Find(path.substr(cut + 1));
        return t ? t->gameObject() : nullptr;
    }
    static std::string Press(const char* path) {
        // Objects shown or hidden since the last frame need a fresh layout before the click is
        // aimed.
        Canvas::LayoutAll();
        GameObject* o = At(path);
        // A missing object gives "no " and its path, so a failed expectation names what was not
        // found.
        return o ? ClickAsPlayer(*o) : std::string("no ") + path;
    }
};

// The calendar a player meets: over the home screen at start, claimed with the buttons shown,
// gone during a level, the same one back home and opened from the main page.
TEST_F(DailyRewardsScene, OneCalendarFollowsThePlayerHomeAndNeverOverALevel) {
    // Set before the scene loads, so that the consent panel does not cover the calendar's buttons.
    Prefs::SetInt("PrivacyPolicy", 1);
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(3);
    // Kept to compare after each scene load: the same address shows that the calendar was carried
    // over and not made anew.
    DailyRewards* calendar = DailyRewards::instance.get();
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(At("DailyRewards/DailyRewardsPanel"), nullptr);
    EXPECT_TRUE(calendar->isInitialized);
    EXPECT_EQ(calendar->rewards.size(), 7u);
    ASSERT_TRUE(At("DailyRewards/DailyRewardsPanel")->activeSelf()) << "day 1 waits";
    EXPECT_NE(Press("Canvas/MainPanel/PlayButton"), "") << "the calendar covers the main page";

    EXPECT_EQ(Press("DailyRewards/DailyRewardsPanel/Card/ClaimButton"), "");
    Frames(1);
    // The claim has to arrive in three places: the saved reward day, the coin balance and the
    // label on the main page.
    EXPECT_EQ(Prefs::GetInt("LastReward"), 1);
    EXPECT_EQ(DatabaseManager::instance->GetCoins(), 5000);
    EXPECT_EQ(GameObject::Find("MainMenu")->GetComponent<MainMenu>()->coinsText->text(), "5000");
    EXPECT_EQ(Press("DailyRewards/RewardPopup/Card/CloseButton"), "");
    EXPECT_EQ(Press("DailyRewards/DailyRewardsPanel/Card/CloseButton"), "");
    Frames(1);
    EXPECT_FALSE(At("DailyRewards/DailyRewardsPanel")->activeSelf());
    EXPECT_EQ(Press("Canvas/MainPanel/DailyRewardsButton"), "");
    EXPECT_TRUE(At("DailyRewards/DailyRewardsPanel")->activeSelf()) << "the main page's button opens it";

    ASSERT_TRUE(SceneManager::LoadScene("game"));
    Frames(2);
    EXPECT_EQ(DailyRewards::instance.get(), calendar);
    EXPECT_FALSE(calendar->GetComponent<Canvas>()->enabled()) << "nothing of it over the level";
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(2);
    EXPECT_EQ(DailyRewards::instance.get(), calendar);
    // Home has now been loaded twice, and the second load must not leave another calendar behind.
    EXPECT_EQ(FindObjectsOfType<DailyRewards>(true).size(), 1u);
    EXPECT_TRUE(calendar->GetComponent<Canvas>()->enabled());
    EXPECT_FALSE(At("DailyRewards/DailyRewardsPanel")->activeSelf()) << "set up once a run: no second pop-up";
    EXPECT_EQ(Press("Canvas/MainPanel/DailyRewardsButton"), "");
    EXPECT_TRUE(At("DailyRewards/DailyRewardsPanel")->activeSelf());
    EXPECT_EQ(ErrorsContaining(""), 0u) << AllLog();
}

// The same claim button is pressed twice, before and after accepting the policy, so the consent
// panel is what makes the difference.
TEST_F(DailyRewardsScene, TheConsentComesFirst) {
    ASSERT_TRUE(SceneManager::LoadScene("home"));
    Frames(3);
    EXPECT_EQ(Press("DailyRewards/DailyRewardsPanel/Card/ClaimButton").empty(), false) << "under the consent";
    EXPECT_EQ(Press("Canvas/PolicyPanel/Card/AcceptButton"), "");
    Frames(1);
    EXPECT_EQ(Press("DailyRewards/DailyRewardsPanel/Card/ClaimButton"), "");
}

} // namespace
} // namespace rs::test
