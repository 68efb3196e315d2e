#include "game/gameplay/GameplayFixture.h"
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
    engine.scenes().Register("game", 2, [] {});
    SceneManager::LoadScene("game");
    Frames(1);
    StartLevel(1, 3);
    gm->MissionFail(1);
    gm->Restart();
    EXPECT_EQ(Events("level_restart").size(), 1u);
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
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), level == 9 ? 9 : 4);
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(Menus, HomeWithoutAHomeSceneLogsAndStays) {
    StartLevel(1, 0);
    gm->Home();
    Seconds(2.5f);
    EXPECT_TRUE(Log::Contains("Scene 'home' couldn't be loaded"));
    EXPECT_EQ(GameManager::instance, gm);
}

TEST_F(Menus, RatingOpensTheStorePageOnlyForFourStarsOrMore) {
    for (int stars : {3, 4}) {
        SCOPED_TRACE(stars);
        Recorder::Clear();
        Prefs::SetInt("IsRated", 0);
        StartLevel(1, 0);
        gm->RateStars(stars);
        EXPECT_EQ(gm->starsImage[2]->spriteName, gm->yellowStar);
        EXPECT_EQ(gm->starsImage[3]->spriteName, stars == 4 ? gm->yellowStar : gm->grayStar);
        EXPECT_EQ(gm->starsImage[4]->spriteName, gm->grayStar);
        gm->RateNow();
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

TEST_F(Menus, OffersAreNotAvailableYet) {
    StartLevel(1, 0);
    gm->AddTime();
    gm->RewardUser();
    EXPECT_TRUE(Log::Contains("AddTime is not available yet"));
    EXPECT_TRUE(Log::Contains("RewardUser is not available yet"));
}

} // namespace
} // namespace rs::test
