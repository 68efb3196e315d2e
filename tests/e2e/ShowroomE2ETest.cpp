// The showroom, the achievements panel and the language chooser, driven through the real binary
// with clicks only, from a profile that has accepted the policy.

#include <cmath>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

// Drives the home menus as a player would, with one new game process and one temporary profile for
// each test. The helpers turn a click, a frame step or a read into a JSON command, and the tests
// follow a path through the panels by chaining them. Results are checked on two sides: the live
// objects and labels, and the preferences that the profile stores. Most checks follow a click with
// no frame between, so they also require the menus to react within the click itself.
class ShowroomE2E : public ::testing::Test {
protected:
    // The policy preference is written before home loads, so the scene starts with it already
    // accepted. Daily rewards are put aside last, once the scene has run two frames.
    ShowroomE2E() : game(dir.path(), {}) {
        game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "PrivacyPolicy"}, {"type", "int"}, {"value", 1}});
        game.Ok({{"cmd", "load"}, {"scene", "home"}});
        Step(2);
        game.SetAsideDailyRewards();
    }
    void Step(int frames) { game.Ok({{"cmd", "step"}, {"frames", frames}}); }
    // Steps no frame, so a test that depends on per-frame work has to call Step itself.
    void Click(const std::string& path) { game.Ok({{"cmd", "click"}, {"path", "Canvas/" + path}}); }
    // The balance the profile holds, set the way a save would hold it.
    void SetCoins(int coins) { game.Ok({{"cmd", "set"}, {"target", "DatabaseManager.coins"}, {"value", coins}}); }
    // The live balance; Pref("Coins") reads the stored one, and the tests compare the two to show
    // that a change was saved.
    int Coins() { return game.Get("DatabaseManager.coins").get<int>(); }
    int Pref(const std::string& key) {
        return game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", key}, {"type", "int"}})["value"].get<int>();
    }
    // A reply without an "active" field counts as inactive.
    bool Active(const std::string& path) {
        return game.Ok({{"cmd", "find"}, {"path", "Canvas/" + path}}).value("active", false);
    }
    std::string Text(const std::string& path) { return game.Get("Canvas/" + path + ":Text.text").get<std::string>(); }
    // Must start from the main page. The single frame stepped here counts as the first frame of
    // the showroom's animations.
    void OpenShowroom(bool challenge) {
        Click("MainPanel/PlayButton");
        Click(challenge ? "ModePanel/Card/ChallengeButton" : "ModePanel/Card/FreeModeButton");
        Step(1);
    }

    // Declared before game because members are built in this order and game's initializer reads
    // dir.path(). Destruction runs in reverse, so the game goes before its directory.
    TempDir dir;
    Game game;
};

TEST_F(ShowroomE2E, BuyingTakesExactlyThePriceAndOneCoinShortShowsThePanel) {
    OpenShowroom(true);
    EXPECT_TRUE(Active("VehicleSelectionPanel/SelectButton")) << "vehicle 0 is owned on a fresh profile";
    EXPECT_FALSE(Active("VehicleSelectionPanel/BuyButton"));
    Click("VehicleSelectionPanel/NextButton");
    // Reading the price off the label keeps the test independent of the vehicle data. stoi stops
    // at the first non-digit, so the label must be plain digits: "1,500" would give 1.
    const int price = std::stoi(Text("VehicleSelectionPanel/BuyButton/PriceStrip/Price"));
    EXPECT_GT(price, 0);

    SetCoins(price);
    // Empties the events gathered so far, so the purchase must account for the single one counted
    // below.
    game.Ok({{"cmd", "drain"}, {"what", "analytics"}});
    Click("VehicleSelectionPanel/BuyButton");
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Pref("Coins"), 0);
    EXPECT_EQ(Pref("Vehicle1"), 1);
    EXPECT_TRUE(Active("VehicleSelectionPanel/SelectButton"));
    EXPECT_EQ(Text("VehicleSelectionPanel/CoinsBox/Coins"), "0");
    const json events = game.Ok({{"cmd", "drain"}, {"what", "analytics"}})["entries"];
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "purchase_Item");
    EXPECT_EQ(events[0]["params"]["item_price"], price);
    // The event carries the balance left after paying, not the one before.
    EXPECT_EQ(events[0]["params"]["current_amount"], 0);

    Click("VehicleSelectionPanel/NextButton");
    const int next = std::stoi(Text("VehicleSelectionPanel/BuyButton/PriceStrip/Price"));
    // The other side of the boundary: a balance equal to the price bought the last vehicle, and
    // one coin less must change neither coins nor ownership.
    SetCoins(next - 1);
    Click("VehicleSelectionPanel/BuyButton");
    EXPECT_TRUE(Active("NotEnoughCashPanel"));
    EXPECT_EQ(Coins(), next - 1);
    EXPECT_EQ(Pref("Vehicle2"), 0);
    Click("NotEnoughCashPanel/Card/CloseButton");
    EXPECT_FALSE(Active("NotEnoughCashPanel"));
    EXPECT_TRUE(Active("VehicleSelectionPanel/BuyButton"));
}

// Behind the other menus the room is a still picture (drawn once, then reused); the showroom
// turns the car.
TEST_F(ShowroomE2E, TheTurntableTurnsOnlyWhileTheShowroomIsOpen) {
    auto yaw = [&] {
        return game.Ok({{"cmd", "find"}, {"path", "Showroom/Turntable"}})["eulerAngles"][1].get<double>();
    };
    const double resting = yaw();
    Step(30);
    EXPECT_EQ(yaw(), resting) << "behind the main page";
    OpenShowroom(true);
    Step(30);
    const double turned = yaw();
    // OpenShowroom's frame plus 30 more at 60 a second turn the car about 6.2 degrees, well clear
    // of the 1 degree limit.
    EXPECT_GT(std::fabs(turned - resting), 1.0) << "half a second at 12 degrees a second";
    Click("VehicleSelectionPanel/BackButton");
    Step(30);
    // Exact equality holds because no frame runs between reading the angle and leaving the
    // showroom.
    EXPECT_EQ(yaw(), turned) << "back on the mode page";
}

TEST_F(ShowroomE2E, VehicleFourRaisesAchievementTwoWhichPaysOnceClaimed) {
    OpenShowroom(true);
    SetCoins(100000);
    // Four steps on from vehicle 0, which is shown first, reach vehicle 4.
    for (int i = 0; i < 4; ++i) Click("VehicleSelectionPanel/NextButton");
    Click("VehicleSelectionPanel/BuyButton");
    EXPECT_EQ(Pref("Achievement2Available"), 1);
    const int afterPurchase = Coins();

    Click("VehicleSelectionPanel/BackButton");
    Click("ModePanel/Card/BackButton");
    EXPECT_TRUE(Active("MainPanel/AchievementsButton/Notification")) << "the main page shows the waiting claim";
    Click("MainPanel/AchievementsButton");
    EXPECT_TRUE(Active("AchievementsPanel/Card/List/Achievement2/ClaimButton"));
    EXPECT_FALSE(Active("AchievementsPanel/Card/List/Achievement1/ClaimButton"));
    Click("AchievementsPanel/Card/List/Achievement2/ClaimButton");
    // Measured against the balance after the purchase, so the difference is the reward alone,
    // whatever its amount.
    const int reward = Coins() - afterPurchase;
    EXPECT_GT(reward, 0);
    EXPECT_EQ(Pref("Coins"), Coins());
    EXPECT_EQ(Text("MainPanel/CoinsBox/Value"), std::to_string(Coins()));
    EXPECT_EQ(Pref("Achievement2Claimed"), 1);
    EXPECT_EQ(Pref("Achievement2Available"), 0);
    EXPECT_TRUE(Active("AchievementsPanel/Card/List/Achievement2/ClaimedImage"));
    // A second claim must be impossible, so here the click command itself is expected to fail.
    game.Refused({{"cmd", "click"}, {"path", "Canvas/AchievementsPanel/Card/List/Achievement2/ClaimButton"}});
    Click("AchievementsPanel/Card/CloseButton");
    EXPECT_FALSE(Active("MainPanel/AchievementsButton/Notification"));
    EXPECT_EQ(Coins(), afterPurchase + reward) << "paid once";
}

TEST_F(ShowroomE2E, ContinueOpensTheLevelsInChallengeModeAndDrivesAtOnceInFreeMode) {
    OpenShowroom(true);
    Click("VehicleSelectionPanel/SelectButton");
    EXPECT_TRUE(Active("LevelSelectionPanel"));
    EXPECT_FALSE(Active("VehicleSelectionPanel"));
    EXPECT_EQ(Pref("CurrentVehicle"), 0);
    EXPECT_EQ(Pref("Mode"), 1);

    Click("LevelSelectionPanel/BackButton");
    EXPECT_TRUE(Active("VehicleSelectionPanel")) << "back to the same showroom";
    Click("VehicleSelectionPanel/BackButton");
    // The mode page is already showing, so OpenShowroom, which begins on the main page, can't be
    // used.
    Click("ModePanel/Card/FreeModeButton");
    Click("VehicleSelectionPanel/SelectButton");
    EXPECT_TRUE(Active("LoadingPanel"));
    EXPECT_EQ(Pref("Mode"), 0);
    std::string scene;
    // Loading takes an unstated number of frames, so the scene is polled after each one, for 60 at
    // most.
    for (int i = 0; i < 60 && scene != "game"; ++i) {
        Step(1);
        scene = game.Ok({{"cmd", "scene"}})["name"].get<std::string>();
    }
    EXPECT_EQ(scene, "game");
}

TEST_F(ShowroomE2E, BarsEaseTowardsTheShownVehicle) {
    OpenShowroom(true);
    // The showroom opened one frame ago; 19 more make 20.
    const double start = game.Ok({{"cmd", "find"}, {"path", "Canvas/VehicleSelectionPanel/StatsCard/SpeedBar/Fill"}})["state"]["fill"];
    Step(19);
    const double speed = game.Get("VehicleSelection.race.0").get<double>();
    const double fill = game.Ok({{"cmd", "find"}, {"path", "Canvas/VehicleSelectionPanel/StatsCard/SpeedBar/Fill"}})["state"]["fill"];
    // Each frame closes 5% of the remaining gap, so from empty the fill after n frames is speed *
    // (1 - 0.95^n). For a speed of 0.8 that is 0.04 after one frame and about 0.513 after 20.
    EXPECT_NEAR(start, speed * 0.05, 1e-4);
    EXPECT_NEAR(fill, speed * (1.0 - std::pow(0.95, 20)), 1e-3) << "about 0.64 of the way after 20 frames";
}

TEST_F(ShowroomE2E, GermanChangesShownLabelsAtOnceAndHiddenOnesWhenShown) {
    EXPECT_EQ(Text("MainPanel/PlayButton/Text"), "PLAY");
    Click("MainPanel/LanguageDropdown/OpenButton");
    Click("MainPanel/LanguageDropdown/List/Option4");
    EXPECT_EQ(game.Get("LocalizationManager.currentLanguage"), 4);
    EXPECT_EQ(Text("MainPanel/PlayButton/Text"), "SPIELEN") << "no frame needed";
    EXPECT_EQ(Text("MainPanel/LanguageDropdown/Label"), "Deutsch");
    EXPECT_EQ(Text("ModePanel/Card/Title"), "CHOOSE A MODE") << "hidden, not yet";
    // Showing the mode page is what translates its title, which was still English a moment ago.
    Click("MainPanel/PlayButton");
    EXPECT_EQ(Text("ModePanel/Card/Title"), "WÄHLE EINEN MODUS");
    Click("ModePanel/Card/ChallengeButton");
    EXPECT_EQ(Text("VehicleSelectionPanel/SelectButton/Text"), "WÄHLEN");

    // The level in German too, then home again: the choice holds for the run.
    Click("VehicleSelectionPanel/SelectButton");
    Click("LevelSelectionPanel/PlayButton");
    std::string scene;
    for (int i = 0; i < 60 && scene != "game"; ++i) {
        Step(1);
        scene = game.Ok({{"cmd", "scene"}})["name"].get<std::string>();
    }
    ASSERT_EQ(scene, "game");
    Step(2);
    EXPECT_EQ(Text("ObjectivePanel/Card/Title"), "AUFTRAG");
    // The choice has survived the change from the home scene to the game scene.
    EXPECT_EQ(game.Get("LocalizationManager.currentLanguage"), 4);
}

TEST_F(ShowroomE2E, ANewRunStartsInEnglish) {
    Click("MainPanel/LanguageDropdown/OpenButton");
    Click("MainPanel/LanguageDropdown/List/Option1");
    EXPECT_EQ(Text("MainPanel/PlayButton/Text"), "JOUER");
    EXPECT_EQ(game.QuitAndWait(), 0);
    // Uses the same directory, so the second run reads the first one's profile and still starts in
    // English. The first process has already quit, so the two never share the profile at once.
    Game again(dir.path(), {});
    again.Ok({{"cmd", "load"}, {"scene", "home"}});
    EXPECT_EQ(again.Get("Canvas/MainPanel/PlayButton/Text:Text.text"), "PLAY");
    EXPECT_EQ(again.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
