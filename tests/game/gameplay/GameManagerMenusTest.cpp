/*
 * Exercises the game manager's pause, restart, next, home and rating buttons, then its offers that
 * pay for a watched video. Tests begin with StartLevel and call the button methods directly,
 * letting time pass where a panel or a scene load comes with a delay. An offer works in two steps:
 * the offer method stores the requested reward in currentReward, and VideoWatched later reports
 * the finished video, which grants it. Outcomes are read from panels, coins and stored settings
 * and from the recorded events, addresses and toasts.
 */
#include "game/ads/Data_QV.h"
#include "game/gameplay/GameplayFixture.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/ui/Toast.h"
#include "platform/core/AppServices.h"
#include "platform/core/SceneManager.h"

namespace rs::test {
namespace {

using Menus = GameplayTest;

TEST_F(Menus, PauseFreezesTimeAndResumeGivesTheVelocityBack) {
    StartLevel(1, 0);
    Body()->SetVelocity(Vector3(0, 0, 12));
    gm->Pause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->isPaused);
    EXPECT_TRUE(Shown(gm->pausePanel));
    EXPECT_FALSE(Shown(gm->vehicleObj));
    // The vehicle's object is hidden while the game is paused, so the manager keeps the speed
    // itself and puts it back into the body on Resume.
    EXPECT_EQ(gm->velocity, Vector3(0, 0, 12));
    gm->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->isPaused);
    EXPECT_FALSE(Shown(gm->pausePanel));
    EXPECT_TRUE(Shown(gm->gameplayPanel));
    EXPECT_TRUE(Shown(gm->vehicleObj));
    EXPECT_EQ(Body()->velocity(), Vector3(0, 0, 12));
}

TEST_F(Menus, RestartFromAResultPanelReportsAndWaitsTwoSeconds) {
    // The scene is registered with an empty builder. Reloading it therefore leaves no GameManager,
    // and a null instance later proves that the load took place.
    engine.scenes().Register("game", 2, [] {});
    SceneManager::LoadScene("game");
    Frames(1);
    StartLevel(1, 3);
    // Ending the level first makes this a restart from a result panel, the case that is reported
    // and delayed.
    gm->MissionFail(1);
    gm->Restart();
    EXPECT_EQ(Events("level_restart").size(), 1u);
    // At 1.1 s the ad object is already shown but no load has been requested. The further second
    // brings the total to 2.1 s, just past the two-second wait.
    Seconds(1.1f);
    EXPECT_TRUE(Shown(gm->adsCallerEnd));
    EXPECT_FALSE(engine.scenes().loadPending());
    Seconds(1);
    EXPECT_EQ(GameManager::instance, nullptr) << "the scene was reloaded";
}

TEST_F(Menus, RestartFromThePauseMenuIsImmediateAndUnreported) {
    engine.scenes().Register("game", 2, [] {});
    SceneManager::LoadScene("game");
    Frames(1);
    StartLevel(1, 3);
    gm->Pause();
    // The level is only paused and not over, so the restart sends no event and a single frame is
    // enough for the reload.
    gm->Restart();
    EXPECT_TRUE(Events("level_restart").empty());
    Frames(1);
    EXPECT_EQ(GameManager::instance, nullptr);
}

TEST_F(Menus, NextStopsAtTheLastLevel) {
    for (int level : {3, 9}) {
        SCOPED_TRACE(level);
        StartLevel(1, level);
        gm->Next();
        // From level 3 the stored value moves on to 4; from 9, the last one, it stays at 9.
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), level == 9 ? 9 : 4);
        // Switches this round's manager off before the next StartLevel builds another.
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Menus, HomeWithoutAHomeSceneLogsAndStays) {
    StartLevel(1, 0);
    gm->Home();
    // Gives the delayed load time to be attempted. Since no scene named home is registered in this
    // test, it ends in the log line and the manager survives.
    Seconds(2.5f);
    EXPECT_TRUE(Log::Contains("Scene 'home' couldn't be loaded"));
    EXPECT_EQ(GameManager::instance, gm);
}

TEST_F(Menus, RatingOpensTheStorePageOnlyForFourStarsOrMore) {
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        Recorder::Clear();
        // The first round stores 1 here, so it is cleared to let the second begin unrated.
        Prefs::SetInt("IsRated", 0);
        StartLevel(1, 0);
        gm->RateStars(stars);
        // The images are counted from 0: three stars light indexes 0 to 2 and four stars reach
        // index 3, while index 4 stays grey in both rounds.
        EXPECT_EQ(gm->starsImage[2]->spriteName, gm->yellowStar);
        EXPECT_EQ(gm->starsImage[3]->spriteName, stars == 4 ? gm->yellowStar : gm->grayStar);
        EXPECT_EQ(gm->starsImage[4]->spriteName, gm->grayStar);
        gm->RateNow();
        // The rating is remembered and reported for three stars as well; only opening the store
        // page depends on the count.
        EXPECT_EQ(Prefs::GetInt("IsRated"), 1);
        auto urls = Recorder::Peek("urls");
        ASSERT_EQ(urls.size(), stars == 4 ? 1u : 0u);
        if (stars == 4) {
            EXPECT_EQ(urls[0]["url"], "market://details?id=" + AppServices::packageId());
        }
        EXPECT_EQ(Events("rate_us").at(0)["params"]["rate_result"], stars);
        gm->gameObject()->SetActive(false);
    }
}

// ---- rewarded offers ---------------------------------------------------------------------

class Offers : public GameplayTest {
protected:
    // Toast state is reached through static calls and outlasts a test, so it is reset on both
    // sides to keep one test's messages out of another.
    Offers() { Toast::Reset(); }
    ~Offers() override { Toast::Reset(); }

    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        for (const nlohmann::json& t : Recorder::Peek("toasts")) out.push_back(t["text"].get<std::string>());
        return out;
    }
    // The ad layer reporting a video watched to the end.
    static void VideoWatched() { ASSERT_EQ(Data_QV::RewardedAdWatched(), Data_QV::Receiver::Gameplay); }
};

TEST_F(Offers, EachOfferReportsItsRequestAndWithoutAVideoGrantsNothing) {
    struct Case {
        // A pointer to the member function lets one loop press all four offer buttons.
        void (GameManager::*offer)();
        int reward;
        const char* text;
    };
    StartLevel(1, 0, 300);
    for (const Case& c : {Case{&GameManager::AddTime, 1, "add_time"}, Case{&GameManager::DoubleReward, 2, "double_reward"},
                          Case{&GameManager::FreeStickers, 3, "free_stickers"},
                          Case{&GameManager::RewardCoinPack, 4, "coins_watch_video"}}) {
        SCOPED_TRACE(c.text);
        Recorder::Clear();
        (gm->*c.offer)();
        // The request is remembered even though no video could be shown.
        EXPECT_EQ(gm->currentReward, c.reward);
        const auto events = Events("rewarded_video_ads");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["params"]["ad_type"], "rewarded_ad");
        EXPECT_EQ(events[0]["params"]["placement"], "gameplay");
        EXPECT_EQ(events[0]["params"]["reward"], c.text);
        EXPECT_EQ(events[0]["params"]["status"], false);
        EXPECT_EQ(Toasts(), std::vector<std::string>{"Video ad not available at this time"});
    }
    EXPECT_EQ(Coins(), 300);
}

TEST_F(Offers, RevivalGivesAtLeastSixtySecondsAndAFreshClock) {
    // 20 seconds left are raised to 60, while 90 are more than that and stay as they are.
    for (auto [left, after] : {std::pair{20, 60}, std::pair{90, 90}}) {
        SCOPED_TRACE(left);
        StartLevel(1, 0);
        gm->StartGame();
        gm->timeLeft = left;
        gm->MissionFail(0);
        Seconds(2);
        ASSERT_TRUE(Shown(gm->missionFailPanel));
        gm->AddTime();
        VideoWatched();
        EXPECT_FALSE(gm->isGameOver);
        EXPECT_EQ(gm->timeLeft, after);
        EXPECT_TRUE(Shown(gm->gameplayPanel));
        EXPECT_FALSE(Shown(gm->missionFailPanel));
        EXPECT_TRUE(Shown(gm->vehicleObj));
        EXPECT_TRUE(gm->followCamera->enabled());
        Seconds(3.05f);
        // If the clock from before the failure were still running beside the new one, about twice
        // as much time would be gone.
        EXPECT_EQ(gm->timeLeft, after - 2) << "one clock, ticking once a second";
        gm->MissionFail(1);
        EXPECT_TRUE(gm->isGameOver) << "the level can end again";
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Offers, TripleCoinsPaysTheLevelsFiguresTwiceMore) {
    levels[0].reward = 500;
    StartLevel(1, 0, 1000);
    // Two pickups of 100 each. With the level reward of 500 they make 700 earned, and 1000 + 700 =
    // 1700 in the bank.
    for (int i = 0; i < 2; ++i) gm->CoinPick();   // 200 picked up
    gm->MissionComplete();
    Seconds(10);   // the win panel has counted its figures up
    ASSERT_EQ(gm->coinsEarned, 700) << "pickups and the level reward";
    ASSERT_EQ(Coins(), 1700);
    gm->DoubleReward();
    VideoWatched();
    // Each figure is paid twice more: 2 * 700 + 2 * 500 = 2400. The level reward is already part
    // of the 700 and so counts in both. The panel then shows the tripled figures, 3 * 700 = 2100
    // and 3 * 500 = 1500.
    EXPECT_EQ(Coins(), 1700 + 2400);
    EXPECT_EQ(gm->coinsEarnedText->text(), "Coins Earned: 2100");
    EXPECT_EQ(gm->levelCompleteRewardText->text(), "Level Complete Reward: 1500");
    EXPECT_EQ(gm->coinsTextGameComplete->text(), "Total Coins: 4100");
    EXPECT_FALSE(Shown(gm->doubleRewardButton));
    VideoWatched();
    EXPECT_EQ(Coins(), 4100 + 2400) << "the offer is kept: a further video grants it again";
}

TEST_F(Offers, TheFreeStickerUnlocksItsToolForGood) {
    StartLevel(1, 0);
    GameObject* tool = GameObject::Create("Sticker2");
    GameObject* lock = GameObject::Create("Lock", tool->transform());
    tool->AddComponent<Button>();
    auto* paint = tool->AddComponent<PaintToolButton>();
    paint->Lock();
    // The position in this list is the sticker's number: OpenStickerPanel(2) refers to the third
    // entry, the locked tool.
    gm->paintToolButtons = {Panel("Sticker0"), Panel("Sticker1"), tool};
    gm->OpenStickerPanel(2);
    gm->FreeStickers();
    VideoWatched();
    Frames(1);
    EXPECT_TRUE(paint->enabled());
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_EQ(tool->GetComponent<Button>(), nullptr) << "the offer no longer opens";
    EXPECT_FALSE(Shown(gm->freeStickerPanel));
}

TEST_F(Offers, TheCoinPackPaysAThousandAndNothingIsGrantedBeforeAnOffer) {
    StartLevel(1, 0, 40);
    // No offer has been made yet, so the watched video has no reward to grant and the balance
    // stays at 40.
    VideoWatched();
    EXPECT_EQ(Coins(), 40);
    gm->RewardCoinPack();
    VideoWatched();
    EXPECT_EQ(Coins(), 1040);
    EXPECT_EQ(gm->coinsTextGameplay->text(), "1040");
}

TEST_F(Offers, AGameplayRewardLeavesAPendingDailyDoublingAlone) {
    StartLevel(1, 0);
    // Marks a daily reward as waiting to be doubled. The gameplay video must pay only its own 1000
    // coins and leave this flag set for its own video.
    Prefs::SetInt("IsDailyReward", 1);
    gm->RewardCoinPack();
    VideoWatched();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_EQ(Prefs::GetInt("IsDailyReward"), 1);
}

} // namespace
} // namespace rs::test
