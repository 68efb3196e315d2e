/*
 * Runs the main menu on bare panels and labels and checks its start-up, its buttons and the
 * payment of daily prizes. MakeMenu builds the profile and the sound manager before the menu, so
 * saved keys have to be written before it is called. Results are read from the panels, from Prefs
 * and from recorded sounds and opened addresses. Prizes reach the menu through the static event
 * DailyRewards::onClaimPrize, which tests invoke directly in place of a calendar. Volume, time
 * scale and quality are static too, so the fixture puts them back after each test.
 */
#include <string>
#include <vector>

#include "game/menus/DailyRewards.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenusFixture.h"
#include "platform/core/AppServices.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Time.h"
#include "platform/media/AudioListener.h"

namespace rs::test {
namespace {

class MainMenuTest : public MenusTest {
protected:
    // The volume outlives any one test, so it is reset before the menu exists as well as in the
    // destructor.
    MainMenuTest() { AudioListener::Reset(); }
    // These settings belong to no object in the scene. Without the reset, a volume of 0.25 or a
    // quality of 1 from one test would carry over into the next.
    ~MainMenuTest() override {
        AudioListener::Reset();
        Time::SetTimeScale(1.0f);
        QualitySettings::SetQualityLevel(QualitySettings::maxLevel);
    }

    // The balance is a parameter because MakeLongLived writes the "Coins" key itself and would
    // overwrite a value the test had stored earlier. Only the main panel starts visible.
    MainMenu* MakeMenu(int coins = 0) {
        MakeLongLived(coins);
        return Make<MainMenu>("MainMenu", [](MainMenu& m) {
            m.policyPanel = Panel("Policy");
            m.mainPanel = Panel("Main", true);
            m.modePanel = Panel("Mode");
            m.vehicleSelectionPanel = Panel("Showroom");
            m.storePanel = Panel("Store");
            m.settingsPanel = Panel("Settings");
            m.quitPanel = Panel("Quit");
            m.coinsText = Label("Coins");
            m.xpText = Label("XP");
        });
    }
};

TEST_F(MainMenuTest, FirstLaunchShowsTheConsentAndWritesTheDefaults) {
    Time::SetTimeScale(0.0f);   // left paused by the level
    MainMenu* m = MakeMenu();
    EXPECT_TRUE(m->policyPanel->activeSelf());
    // The fallback of -1 tells a written 0 from a key that is absent.
    EXPECT_EQ(Prefs::GetInt("Controls", -1), 0);
    EXPECT_EQ(Prefs::GetFloat("Sound", -1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetInt("QualityLevel", -1), 3);
    EXPECT_EQ(m->xpText->text(), "0");
    EXPECT_EQ(m->coinsText->text(), "0");
    // The menu has to undo the pause that a level left behind, or time would stay stopped on the
    // home screen.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // Showing the consent records nothing; the key appears only after AcceptPolicy.
    EXPECT_FALSE(Prefs::HasKey("PrivacyPolicy"));

    m->AcceptPolicy();
    EXPECT_FALSE(m->policyPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("PrivacyPolicy"), 1);
    // Nothing has emptied the recording earlier in this test, so the zero covers building the menu
    // as well.
    EXPECT_EQ(Clicks(), 0) << "the consent buttons play no click";
}

TEST_F(MainMenuTest, StoredChoicesAreKeptAndAppliedAtOnce) {
    Prefs::SetInt("PrivacyPolicy", 7);   // any stored value counts as accepted
    Prefs::SetInt("Controls", 2);
    Prefs::SetFloat("Sound", 0.25f);
    Prefs::SetInt("QualityLevel", 1);
    Prefs::SetInt("XPPoints", 340);
    MainMenu* m = MakeMenu(1250);
    EXPECT_FALSE(m->policyPanel->activeSelf());
    EXPECT_EQ(Prefs::GetInt("Controls"), 2);
    EXPECT_EQ(Prefs::GetFloat("Sound"), 0.25f);
    // The volume is already in force here although no settings panel has been opened.
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_EQ(Prefs::GetInt("QualityLevel"), 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1) << "the stored quality holds from the start";
    EXPECT_EQ(m->xpText->text(), "340");
    EXPECT_EQ(m->coinsText->text(), "1250");
}

TEST_F(MainMenuTest, BrokenStoredValuesGiveASoundStateWithAnErrorLine) {
    Prefs::SetInt("QualityLevel", 9);
    MainMenu* m = MakeMenu(-500);
    // A negative balance is shown as 0 and an out-of-range quality of 9 is applied as 3, while the
    // checks below find both keys still holding their bad values.
    EXPECT_EQ(m->coinsText->text(), "0");
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_EQ(Prefs::GetInt("QualityLevel"), 9) << "nothing is silently rewritten";
    EXPECT_EQ(Prefs::GetInt("Coins"), -500);
    int errors = 0;
    for (const LogEntry& e : Log::Captured()) errors += e.level == LogLevel::Error;
    // Two bad values were stored, and exactly two error lines are expected.
    EXPECT_EQ(errors, 2);
}

TEST_F(MainMenuTest, ButtonsSwitchPanelsAndClick) {
    MainMenu* m = MakeMenu();
    Clicks();
    // Steps run in order on one menu, so each expected row includes what earlier steps left open.
    // Clicks are counted per step because reading them empties the recording.
    struct Step {
        void (*press)(MainMenu&);
        std::vector<bool> shown;   // main, mode, showroom, store, settings, quit
        int clicks;
        int mode;
    };
    // Store, settings and quit open on top of what is visible: after OpenStore the showroom is
    // still shown, and CloseSettings takes away only the settings. Quit and QuitNo are the two
    // silent steps. The mode stays 0 until SelectMode(1) stores it.
    const std::vector<Step> steps{
        {[](MainMenu& c) { c.Play(); }, {false, true, false, false, false, false}, 1, 0},
        {[](MainMenu& c) { c.BackFromModeSelection(); }, {true, false, false, false, false, false}, 1, 0},
        {[](MainMenu& c) { c.Play(); }, {false, true, false, false, false, false}, 1, 0},
        {[](MainMenu& c) { c.SelectMode(1); }, {false, false, true, false, false, false}, 1, 1},
        {[](MainMenu& c) { c.OpenStore(); }, {false, false, true, true, false, false}, 1, 1},
        {[](MainMenu& c) { c.OpenSettings(); }, {false, false, true, true, true, false}, 1, 1},
        {[](MainMenu& c) { c.CloseSettings(); }, {false, false, true, true, false, false}, 1, 1},
        {[](MainMenu& c) { c.Quit(); }, {false, false, true, true, false, true}, 0, 1},
        {[](MainMenu& c) { c.QuitNo(); }, {false, false, true, true, false, false}, 0, 1},
        // Any number is stored; the showroom reads everything but 1 as free mode.
        {[](MainMenu& c) { c.SelectMode(5); }, {false, false, true, true, false, false}, 1, 5},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i].press(*m);
        // The order here must match the order of the flags in Step::shown, since the two vectors
        // are compared position by position.
        const std::vector<bool> shown{m->mainPanel->activeSelf(),  m->modePanel->activeSelf(),
                                      m->vehicleSelectionPanel->activeSelf(), m->storePanel->activeSelf(),
                                      m->settingsPanel->activeSelf(), m->quitPanel->activeSelf()};
        EXPECT_EQ(shown, steps[i].shown) << "step " << i;
        EXPECT_EQ(Clicks(), steps[i].clicks) << "step " << i;
        EXPECT_EQ(Prefs::GetInt("Mode"), steps[i].mode) << "step " << i;
    }
}

TEST_F(MainMenuTest, OutsidePagesOpenTheirAddresses) {
    MainMenu* m = MakeMenu();
    // The addresses are set after the menu is built, so the test passes only if they are looked up
    // when the button is pressed.
    DatabaseManager::instance->moreGamesURL = "https://example.org/more";
    DatabaseManager::instance->privacyPolicyURL = "https://example.org/privacy";
    Recorder::Drain("urls");
    m->RateUs();
    m->MoreGame();
    m->OpenPrivacyPolicy();
    std::vector<std::string> urls;
    for (const auto& e : Recorder::Drain("urls")) urls.push_back(e["url"]);
    // The rating address is built from the package id; the other two come from the profile. The
    // comparison also fixes the order of opening.
    EXPECT_EQ(urls, (std::vector<std::string>{"market://details?id=" + AppServices::packageId(),
                                              "https://example.org/more", "https://example.org/privacy"}));
    EXPECT_EQ(Clicks(), 3);
}

struct Prize {
    int day;
    int coins;                 // balance after the claim, from 100
    std::vector<int> owned;    // vehicles owned after the claim, from vehicles 0..3 owned
};

TEST_F(MainMenuTest, TheCalendarsClaimPaysTheDaysPrize) {
    // Days 1, 2, 4 and 6 pay 5000, 10000, 20000 and 50000 on top of the starting 100. Days 3 and 5
    // give vehicle 4 here, and day 7 gives vehicle 14. Days 0, 8 and -1 lie outside the calendar
    // and change nothing.
    const std::vector<Prize> table{
        {0, 100, {0, 1, 2, 3}},       {1, 5100, {0, 1, 2, 3}},  {2, 10100, {0, 1, 2, 3}},
        {3, 100, {0, 1, 2, 3, 4}},    {4, 20100, {0, 1, 2, 3}}, {5, 100, {0, 1, 2, 3, 4}},
        {6, 50100, {0, 1, 2, 3}},     {7, 100, {0, 1, 2, 3, 14}}, {8, 100, {0, 1, 2, 3}},
        {-1, 100, {0, 1, 2, 3}},
    };
    for (const Prize& p : table) {
        Prefs::DeleteAll();
        // Owning vehicles 0 to 3 makes vehicle 4 the first free one, which is what day 5 hands
        // out.
        for (int v = 0; v < 4; ++v) Prefs::SetInt(DatabaseManager::VehicleKey(v), 1);
        MainMenu* m = MakeMenu(100);
        DailyRewards::onClaimPrize.Invoke(p.day);
        std::vector<int> owned;
        for (int v = 0; v < MainMenu::kVehicleCount; ++v) {
            // Any value other than 0 counts as owned.
            if (Prefs::GetInt(DatabaseManager::VehicleKey(v)) != 0) owned.push_back(v);
        }
        EXPECT_EQ(DatabaseManager::instance->GetCoins(), p.coins) << "day " << p.day;
        EXPECT_EQ(m->coinsText->text(), std::to_string(p.coins)) << "day " << p.day;
        EXPECT_EQ(owned, p.owned) << "day " << p.day;
        EXPECT_EQ(Clicks(), 0) << "the prize plays no sound";
        // The event is static and outlasts the menu, so a menu left alive could answer the next
        // row's claim too and pay it twice.
        Destroy(m->gameObject());
        Destroy(DatabaseManager::instance->gameObject());
        Destroy(SoundManager::instance->gameObject());
        Frames(1);
    }
}

TEST_F(MainMenuTest, DayFivePassesOverTheFreeVehicleAndStopsWhenAllAreOwned) {
    MainMenu* m = MakeMenu();
    DailyRewards::onClaimPrize.Invoke(5);
    EXPECT_EQ(Prefs::GetInt("Vehicle1"), 1) << "vehicle 0 is always owned, so the prize is vehicle 1";
    // Vehicle 0 counts as owned without a key, and the claim does not create one for it.
    EXPECT_FALSE(Prefs::HasKey("Vehicle0"));
    for (int v = 0; v < MainMenu::kVehicleCount; ++v) Prefs::SetInt(DatabaseManager::VehicleKey(v), 1);
    const auto before = Prefs::Keys();
    DailyRewards::onClaimPrize.Invoke(5);
    // With every vehicle owned there is nothing left to give, and the claim adds no key.
    EXPECT_EQ(Prefs::Keys(), before);
    (void)m;
}

TEST_F(MainMenuTest, PrizesArePaidOnlyWhileTheMenuIsActiveAndOncePerClaim) {
    MainMenu* m = MakeMenu();
    m->gameObject()->SetActive(false);
    DailyRewards::onClaimPrize.Invoke(1);
    // A claim made while the menu is hidden is lost, not kept for later: the final balance is
    // 5000, not 10000.
    EXPECT_EQ(DatabaseManager::instance->GetCoins(), 0);
    m->gameObject()->SetActive(true);
    // Switching off and on again would expose a listener added on each showing but not removed on
    // hiding, because one claim would then pay 10000.
    m->gameObject()->SetActive(false);
    m->gameObject()->SetActive(true);
    DailyRewards::onClaimPrize.Invoke(1);
    EXPECT_EQ(DatabaseManager::instance->GetCoins(), 5000) << "re-enabling never registers twice";
}

} // namespace
} // namespace rs::test
