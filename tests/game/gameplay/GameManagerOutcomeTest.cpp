/*
 * Drives a loaded level to a win or a failure and checks what the player sees, what is stored in
 * Prefs and which analytics events are recorded. Each test starts a scene with StartLevel, calls
 * MissionComplete or MissionFail directly, then advances frames so that delayed panels and
 * count-ups can play out. Table-driven tests build a new controller per case and deactivate it at
 * the end, so its pending work does not run into the next case. Prefs values carry over between
 * cases unless a case sets them again or calls store.DeleteAll.
 */
#include "game/gameplay/GameplayFixture.h"

namespace rs::test {
namespace {

using Outcome = GameplayTest;

// The win panel's count-up: every figure a label showed, in order.
class LabelTrail : public Behaviour {
public:
    Ref<Text> label;
    std::vector<std::string> seen;
    void LateUpdate() override {
        // Comparing with the last entry stores a figure once however many frames it stays up, so
        // the size of seen counts distinct consecutive texts, not frames.
        if (label && (seen.empty() || seen.back() != label->text())) seen.push_back(label->text());
    }
};

TEST_F(Outcome, TheFirstWinOfAFreshProfilePaysUnlocksAndCountsUp) {
    StartLevel(1, 0);
    gm->StartGame();
    // Cleared after the level has started, so the events counted below come from the win.
    Recorder::Clear();
    LabelTrail* trail = Make<LabelTrail>("Trail", [this](LabelTrail& t) { t.label = gm->coinsEarnedText; });
    gm->MissionComplete();

    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), 1);
    EXPECT_EQ(Prefs::GetInt("XPPoints"), 100);
    EXPECT_EQ(Prefs::GetInt("RateUsCount"), 1);
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(0, 0, 50));
    ASSERT_EQ(Events("content_unlock").size(), 1u);
    EXPECT_EQ(Events("content_unlock")[0]["params"]["LevelsUnlocked"], 1);
    ASSERT_EQ(Events("level_finish").size(), 1u);
    EXPECT_FALSE(Shown(gm->rateUsPanel));

    // The clock was started by StartGame, so 1.1 seconds is long enough for a tick to show if the
    // win had left it running.
    const int shownTime = gm->timeLeft;
    Seconds(1.1f);
    EXPECT_TRUE(Shown(gm->missionCompletePanel));
    EXPECT_FALSE(Shown(gm->gameplayPanel));
    EXPECT_FALSE(Shown(gm->vehicleObj));
    EXPECT_EQ(gm->timeLeft, shownTime) << "the win stops the clock";
    Seconds(10);
    EXPECT_EQ(gm->coinsEarnedText->text(), "Coins Earned: 500");
    EXPECT_EQ(gm->levelCompleteRewardText->text(), "Level Complete Reward: 500");
    EXPECT_EQ(gm->coinsTextGameComplete->text(), "Total Coins: 500");
    // The two figures shown above add up to this: 500 coins earned plus the 500 reward.
    EXPECT_EQ(Prefs::GetInt("GameEarnings"), 1000);
    // 50 steps of 10, each shown for a frame at least.
    ASSERT_GE(trail->seen.size(), 50u);
    // The last 50 entries are 10, 20 and so on up to 500, so size - 50 is the first step and size
    // - 2 the one before the final figure. Counting from the end ignores whatever the label held
    // before.
    EXPECT_EQ(trail->seen[trail->seen.size() - 50], "Coins Earned: 10");
    EXPECT_EQ(trail->seen[trail->seen.size() - 2], "Coins Earned: 490");
}

TEST_F(Outcome, TheCountUpStepsByAFiftiethAndEndsOnTheExactFigure) {
    struct Case {
        int target;
        int steps;
        const char* lastStep;   // before the exact figure
    };
    // 1234 / 50 is 24 in whole numbers, so 50 steps reach 1200 and one more write gives 1234. For
    // 30 the division gives 0, yet the label still moves by 1 and arrives in 30 steps. Zero and
    // negative targets have no steps.
    const Case cases[] = {{1234, 50, "x1200"}, {30, 30, "x30"}, {-70, 0, nullptr}, {0, 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StartLevel(1, 0);
        LabelTrail* trail = Make<LabelTrail>("Trail", [this](LabelTrail& t) { t.label = gm->coinsEarnedText; });
        gm->coinsEarnedText->SetText("");
        gm->StartCoroutine(gm->CountUp(gm->coinsEarnedText, "x", c.target));
        // Checked before a frame has run: with nothing to count, the coroutine must write the
        // figure as soon as it is started.
        if (c.steps == 0) {
            EXPECT_EQ(gm->coinsEarnedText->text(), "x" + std::to_string(c.target)) << "at once";
        }
        Seconds(3);
        ASSERT_FALSE(trail->seen.empty());
        EXPECT_EQ(trail->seen.back(), "x" + std::to_string(c.target));
        if (c.lastStep) {
            // The exact figure adds one entry unless the last step already landed on it: 51
            // entries for 1234, but 30 for 30. The std::string on the right makes this a
            // comparison of text, not of pointers.
            EXPECT_EQ(trail->seen.size(), std::size_t(c.steps) + (c.lastStep == "x" + std::to_string(c.target) ? 0 : 1));
            EXPECT_EQ(trail->seen[std::size_t(c.steps) - 1], c.lastStep);
        }
        gm->gameObject()->SetActive(false);
        trail->gameObject()->SetActive(false);
    }
}

TEST_F(Outcome, UnlockingNeverSkipsAheadNorPassesTheLastLevel) {
    struct Case {
        int level;
        int unlockedBefore;
        int unlockedAfter;
        bool reported;
    };
    // A win adds one unlock when the level is at or beyond the unlocked count, up to 34. Replaying
    // level 5 with 9 unlocked changes nothing, and winning level 40 with 33 unlocked gives 34, not
    // 41.
    const Case cases[] = {{0, 0, 1, true}, {5, 9, 9, false}, {9, 9, 10, true}, {34, 34, 34, false}, {40, 33, 34, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Level 40 needs a template of its own; without one the controller would fall back to
        // level 0 and the last case would test something else.
        levels.resize(41);
        Prefs::SetInt("LevelsUnlocked", c.unlockedBefore);
        Prefs::SetInt("XPPoints", 0);
        StartLevel(1, c.level, 0);
        Recorder::Clear();
        gm->MissionComplete();
        EXPECT_EQ(Prefs::GetInt("LevelsUnlocked"), c.unlockedAfter);
        EXPECT_EQ(Events("content_unlock").size(), c.reported ? 1u : 0u);
        EXPECT_EQ(Coins(), 500) << "the reward is paid either way";
        EXPECT_EQ(Prefs::GetInt("XPPoints"), 100);
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Outcome, AchievementsRiseOnlyWhileUnclaimed) {
    levels.resize(35);   // the fourteenth unlock is won on level 13
    struct Case {
        const char* what;
        int unlockedBefore;
        int gameTime;
        int gameEarnings;
        int claimed;   // achievement already claimed, 0 for none
        std::vector<int> raised;
    };
    // A win unlocks one more level, so 3 becomes 4 and 13 becomes 14. The row for 14 raises 6 but
    // not 4, so passing the fourth unlock later does not raise it again. A win also adds 1000 to
    // the earnings, which takes 49000 to 50000, just past 49999.
    const Case cases[] = {
        {"fourth unlock", 3, 0, 0, 0, {4}},
        {"fourteenth unlock", 13, 0, 0, 0, {6}},
        {"fourteenth, already claimed", 13, 0, 0, 6, {}},
        {"ten minutes played", 0, 600, 0, 0, {1}},
        {"twenty minutes played", 0, 1200, 0, 0, {1, 3}},
        {"earnings pass 49999", 0, 0, 49000, 0, {5}},
        {"earnings claimed: not even summed", 0, 0, 49000, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wipes the Available and Claimed flags of the previous case, which would otherwise still
        // read 1 here.
        store.DeleteAll();
        Prefs::SetInt("LevelsUnlocked", c.unlockedBefore);
        Prefs::SetInt("GameTime", c.gameTime);
        Prefs::SetInt("GameEarnings", c.gameEarnings);
        if (c.claimed) Prefs::SetInt("Achievement" + std::to_string(c.claimed) + "Claimed", 1);
        StartLevel(1, c.unlockedBefore, 0);
        gm->MissionComplete();
        // Long enough for the win panel and its count-up to finish, since the earnings are summed
        // with them.
        Seconds(12);
        for (int n = 1; n <= 6; ++n) {
            const bool want = std::find(c.raised.begin(), c.raised.end(), n) != c.raised.end();
            EXPECT_EQ(Prefs::GetInt("Achievement" + std::to_string(n) + "Available"), want ? 1 : 0) << n;
        }
        if (c.claimed == 5) {
            // An unclaimed run would have stored 50000 here.
            EXPECT_EQ(Prefs::GetInt("GameEarnings"), c.gameEarnings);
        }
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Outcome, TheRatingPromptComesEveryFourthWinUntilRated) {
    struct Case {
        int isRated;
        int count;
        bool prompt;
        int countAfter;
    };
    // The count goes up first and the prompt follows when the new value divides by four: 3 becomes
    // 4 and prompts, 4 becomes 5 and does not. Once IsRated is 1 the count itself stands still.
    const Case cases[] = {{0, 0, false, 1}, {0, 3, true, 4}, {0, 7, true, 8}, {0, 4, false, 5}, {1, 3, false, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Prefs::SetInt("IsRated", c.isRated);
        Prefs::SetInt("RateUsCount", c.count);
        StartLevel(1, 0);
        gm->MissionComplete();
        EXPECT_EQ(Shown(gm->rateUsPanel), c.prompt);
        EXPECT_EQ(Prefs::GetInt("RateUsCount"), c.countAfter);
        Seconds(2);
        EXPECT_EQ(Shown(gm->missionCompletePanel), !c.prompt) << "the win panel waits for the answer";
        if (c.prompt) {
            gm->RateLater();
            gm->RateLater();   // a second tap must not count the figures up twice
            Seconds(10);
            EXPECT_TRUE(Shown(gm->missionCompletePanel));
            // A second count-up would have added another 1000.
            EXPECT_EQ(Prefs::GetInt("GameEarnings"), 1000);
        }
        store.DeleteAll();
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Outcome, TheFirstOutcomeIsFinal) {
    StartLevel(1, 0);
    gm->MissionFail(0);
    gm->MissionComplete();
    gm->MissionFail(1);
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(Events("level_fail").size(), 1u);
    EXPECT_TRUE(Events("level_finish").empty());

    // A new controller starts undecided, so the same rule can be tried with the win coming first.
    StartLevel(1, 1);
    gm->MissionComplete();
    gm->MissionComplete();
    gm->MissionFail(0);
    EXPECT_EQ(Coins(), 500);
    EXPECT_EQ(Events("level_finish").size(), 1u);
    // The recorder is not cleared between the halves, so this one event is the failure from the
    // first half.
    EXPECT_EQ(Events("level_fail").size(), 1u);
}

TEST_F(Outcome, AFailureCountsDownTheContinueOfferAndLeavesItOff) {
    StartLevel(1, 2, 300);
    DatabaseManager::instance->AddCoins(200);
    gm->notEnoughCoinsPanel->SetActive(true);
    gm->MissionFail(0);
    EXPECT_EQ(gm->coinsTextGameover->text(), "Coins: 500");
    EXPECT_FALSE(Shown(gm->gameplayPanel));
    EXPECT_FALSE(Shown(gm->notEnoughCoinsPanel));
    // Earnings are the balance minus the coins held at the start: 500 - 300.
    EXPECT_EQ(Prefs::GetInt("GameEarnings"), 200);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["levelNo"], 2);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["reason"], "crash");

    Seconds(1.1f);
    EXPECT_TRUE(Shown(gm->missionFailPanel));
    EXPECT_FALSE(Shown(gm->vehicleObj));
    Seconds(1.1f);
    EXPECT_EQ(gm->continueTextFail->text(), "5");
    Seconds(2);
    EXPECT_EQ(gm->continueTextFail->text(), "3");
    // About 2.1 seconds of a five-second offer have gone, and 1 - 2.1 / 5 is 0.58. The tolerance
    // of 0.03 allows about 0.15 seconds either way.
    EXPECT_NEAR(gm->continueFillImage->fillAmount(), 0.58f, 0.03f);
    EXPECT_TRUE(gm->continueButtonFail->interactable());
    Seconds(3.1f);
    EXPECT_EQ(gm->continueTextFail->text(), "0");
    EXPECT_FALSE(gm->continueButtonFail->interactable());
    DatabaseManager::instance->AddCoins(1000);
    EXPECT_EQ(gm->coinsTextGameover->text(), "Coins: 500") << "written at the moment of failure";
}

TEST_F(Outcome, AFreeModeFailureIsReportedAsFreeModeTimeUp) {
    StartLevel(0, 7);
    // The same argument is reported as "crash" in challenge mode; in free mode the mode decides
    // the reason, and -1 replaces the stored level 7.
    gm->MissionFail(0);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["levelNo"], -1);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["reason"], "free_mode_time_up");
}

TEST_F(Outcome, AWinWithoutALoadedLevelIsIgnored) {
    StartLevel(0, 0);
    gm->MissionComplete();
    // Free mode has no LevelInfo to take a reward from, so the call must leave the game running.
    EXPECT_FALSE(gm->isGameOver);
    EXPECT_TRUE(Log::Contains("MissionComplete ignored"));
}

} // namespace
} // namespace rs::test
