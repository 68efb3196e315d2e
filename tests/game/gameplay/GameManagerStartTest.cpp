/*
 * Checks what the controller sets up when it wakes from the stored mode, level, vehicle and
 * control scheme, and how the level runs from there. Challenge mode waits behind the objective
 * panel until StartGame, while free mode drives and starts its clock at once. The clock, the
 * repair hold and the arrow scroll are followed over simulated frames. Developer keys go through
 * queued input, and developer mode is a global switch that the tests turn off again.
 */
#include "game/gameplay/GameplayFixture.h"
#include "platform/core/AppServices.h"
#include "platform/input/Input.h"
#include "platform/kits/DriverInput.h"

namespace rs::test {
namespace {

class LevelStart : public GameplayTest {
protected:
    // The bare engine has no input device system, so the test moves the input frame itself.
    void Press(KeyCode key) {
        // The key goes down and one frame runs so the controller can see it; the release gets an
        // input frame of its own, so that the next Press counts as a new key press.
        Input::QueueKey(key, true);
        Input::BeginFrame(1.0f / 60);
        Frames(1);
        Input::QueueKey(key, false);
        Input::BeginFrame(1.0f / 60);
    }
};

TEST_F(LevelStart, TheClockShowsItsStartTwiceAndFailsAtTheTickThatWouldReachZero) {
    struct Case {
        int mode;
        int time;
        std::vector<std::string> shown;   // once a second, from the start
        float failsAfter;                 // seconds after the clock starts
    };
    // The first tick repeats the starting value, now with padded seconds, so 65 shows "1 : 5", "1
    // : 05", then "1 : 04". Tick n shows 65 - (n - 1), which would be zero at tick 66, and that
    // tick fails the level instead. A level of 0 seconds fails at the first tick.
    const Case cases[] = {
        {0, 500, {"8 : 20", "8 : 20", "8 : 19", "8 : 18"}, 501},
        {1, 65, {"1 : 5", "1 : 05", "1 : 04"}, 66},
        {1, 0, {"0 : 0"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        levels[0].time = c.time;
        StartLevel(c.mode, 0);
        // Free mode has its clock running already; a challenge level needs the start button.
        if (c.mode == 1) gm->StartGame();
        Recorder::Clear();
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            if (i > 0) Seconds(1);
            EXPECT_EQ(gm->timerText->text(), c.shown[i]);
        }
        // The loop above has used one second less than the number of texts. For 65 that is 2
        // seconds, so this waits 66 - 2 - 0.1 = 63.9 and stops a tenth of a second before the
        // failing tick; the next 0.2 seconds carry it across.
        Seconds(c.failsAfter - float(c.shown.size() - 1) - 0.1f);
        EXPECT_FALSE(gm->isGameOver);
        Seconds(0.2f);
        EXPECT_TRUE(gm->isGameOver);
        // The label keeps its last text, because the failing tick does not write a zero.
        EXPECT_NE(gm->timerText->text(), "0 : 00");
        auto fails = Events("level_fail");
        ASSERT_EQ(fails.size(), 1u);
        EXPECT_EQ(fails[0]["params"]["reason"], c.mode == 0 ? "free_mode_time_up" : "time_up");
        gm->gameObject()->SetActive(false);   // the next case's controller takes over
    }
}

TEST_F(LevelStart, AChallengeLevelWaitsOnTheObjectiveTypedOneCharacterAFrame) {
    levels[3].objective = "Go";
    levels[3].time = 90;
    StartLevel(1, 3, 250);
    EXPECT_EQ(GameManager::instance, gm);
    ASSERT_TRUE(gm->levelInfo);
    // Level i starts at x = i, so this position proves that template 3 was loaded.
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(3, 0, 5));
    EXPECT_EQ(gm->followCamera->target, gm->vehicleTransform);
    EXPECT_EQ(gm->startCoins, 250);
    EXPECT_EQ(gm->coinsTextGameplay->text(), "250");
    EXPECT_EQ(gm->hitText->text(), "0 / 2");
    EXPECT_EQ(gm->levelInfoText->text(), "Level 3");
    EXPECT_TRUE(Shown(gm->objectivePanel));
    EXPECT_FALSE(Shown(gm->gameplayPanel));
    EXPECT_EQ(gm->objectiveText->text(), "");
    Frames(1);
    EXPECT_EQ(gm->objectiveText->text(), "G");
    Frames(1);
    EXPECT_EQ(gm->objectiveText->text(), "Go");

    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level_no"], 3);
    EXPECT_EQ(starts[0]["params"]["game_mode"], "challenge_mode");
    // The level asks for its banner.
    bool bannerLoad = false;
    // The defaults passed to value() let records without these keys go by without an exception.
    for (const auto& e : Recorder::Peek("ads")) bannerLoad |= e.value("format", "") == "banner" && e.value("call", "") == "load";
    EXPECT_TRUE(bannerLoad);

    Seconds(3);   // the clock does not run before the start button
    EXPECT_EQ(gm->timeLeft, 90);
    gm->StartGame();
    EXPECT_TRUE(Shown(gm->gameplayPanel));
    EXPECT_FALSE(Shown(gm->objectivePanel));
    Seconds(2.5f);
    // The ticks at 1 and 2 seconds show 90 and then 89.
    EXPECT_EQ(gm->timeLeft, 89);
}

TEST_F(LevelStart, FreeModeDrivesAtOnceFromItsOwnPose) {
    StartLevel(0, 6);
    EXPECT_FALSE(gm->levelInfo);
    // The fixture's free mode pose, not the start of stored level 6.
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(-7, 0, -7));
    EXPECT_FALSE(Shown(gm->objectivePanel));
    EXPECT_TRUE(Shown(gm->gameplayPanel));
    EXPECT_FALSE(ParentShown(gm->levelInfoText));
    EXPECT_TRUE(ParentShown(gm->timerText));
    auto starts = Events("level_start");
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"]["level_no"], -1);
    EXPECT_EQ(starts[0]["params"]["game_mode"], "free_mode");
    // Developer key P snaps only in challenge mode, and free mode has no level to snap to.
    AppServices::SetDeveloperMode(true);
    Press(KeyCode::P);
    AppServices::SetDeveloperMode(false);
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(-7, 0, -7));
}

TEST_F(LevelStart, AStoredIndexWithoutATemplateFallsBackToTheFirst) {
    // The fixture has ten level templates and one vehicle template, so both 42 and 9 are out of
    // range.
    StartLevel(1, 42, 0, 9);
    ASSERT_TRUE(gm->vehicleObj);
    ASSERT_TRUE(gm->levelInfo);
    EXPECT_EQ(gm->levelInfo->shortDescription, "Level 0");
    EXPECT_TRUE(Log::Contains("levelTemplates has no entry 42"));
    EXPECT_TRUE(Log::Contains("vehicleTemplates has no entry 9"));
    // The rest of the level speaks of what was loaded, not of the bad stored index.
    EXPECT_EQ(gm->currentLevel, 0);
    EXPECT_EQ(gm->currentVehicle, 0);
    EXPECT_EQ(Events("level_start").at(0)["params"]["level_no"], 0);
}

TEST_F(LevelStart, TheStoredControlSchemeIsAppliedAndWrittenBack) {
    struct Case {
        int stored;
        MobileControllerMode mode;
        int written;
        const char* marked;
    };
    // An unknown stored value such as 7 ends up as the steering wheel, and 2 is written over it so
    // that the next start reads a valid scheme.
    const Case cases[] = {
        {0, MobileControllerMode::TouchScreenButtons, 0, "ButtonsImage"},
        {1, MobileControllerMode::Tilt, 1, "TiltImage"},
        {2, MobileControllerMode::SteeringWheel, 2, "SteeringImage"},
        {7, MobileControllerMode::SteeringWheel, 2, "SteeringImage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        Prefs::SetInt("Controls", c.stored);
        StartLevel(1, 0);
        EXPECT_EQ(DriverInput::mode(), c.mode);
        EXPECT_EQ(Prefs::GetInt("Controls"), c.written);
        for (Image* image : {gm->buttonsImage.get(), gm->tiltImage.get(), gm->steeringImage.get()}) {
            // Exactly one of the three images carries the selected sprite; the case names it by
            // its object name.
            EXPECT_EQ(image->spriteName, image->gameObject()->name() == c.marked ? gm->selected : gm->notSelected);
        }
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(LevelStart, OnlyTheFirstFiveLevelsHaveNoTraffic) {
    // Levels 4 and 5 are the two sides of the limit.
    for (int level : {0, 4, 5, 9}) {
        SCOPED_TRACE(level);
        StartLevel(1, level);
        EXPECT_EQ(gm->aIContoller->maxVehicles, level <= 4 ? 0 : 10);
        gm->gameObject()->SetActive(false);
    }
}

TEST_F(LevelStart, ARepairLevelHoldsTheVehicleUnderTheRigForOneSecond) {
    // Set before StartLevel, because the templates copy the level list when the scene is wired.
    levels[2].type = LevelType::Repair;
    StartLevel(1, 2);
    auto* kit = gm->vehicleObj->GetComponent<VehicleController>();
    EXPECT_TRUE(kit->useDamage);
    EXPECT_TRUE(Body()->isKinematic());
    EXPECT_TRUE(Shown(gm->damageObj));
    EXPECT_EQ(gm->damageObj->transform()->position(), gm->vehicleTransform->position());
    // The checks at 0.9 and 1.1 seconds enclose the one-second hold. When it ends, the body, the
    // rig and the damage flag are all released together.
    Seconds(0.9f);
    EXPECT_TRUE(Body()->isKinematic());
    Seconds(0.2f);
    EXPECT_FALSE(Body()->isKinematic());
    EXPECT_FALSE(Shown(gm->damageObj));
    EXPECT_FALSE(kit->useDamage);
}

TEST_F(LevelStart, GuideArrowsScrollWithGameTime) {
    StartLevel(1, 0);
    Seconds(2);
    // The offset grows by half a unit a second along x, so two seconds give 1.0.
    EXPECT_NEAR(gm->arrowsMat->mainTextureOffset.x, 1.0f, 1e-3f);
    EXPECT_EQ(gm->arrowsMat->mainTextureOffset.y, 0.0f);
}

TEST_F(LevelStart, DeveloperKeysWorkOnlyInDeveloperMode) {
    StartLevel(1, 1);
    const Vector3 start = gm->vehicleTransform->position();
    // P snaps the car to the parking end and O fails the level by time; with developer mode off
    // neither may have an effect.
    Press(KeyCode::P);
    Press(KeyCode::O);
    EXPECT_EQ(gm->vehicleTransform->position(), start);
    EXPECT_FALSE(gm->isGameOver);

    AppServices::SetDeveloperMode(true);
    Press(KeyCode::P);
    EXPECT_EQ(gm->vehicleTransform->position(), Vector3(1, 0, 50));
    Press(KeyCode::O);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_EQ(Events("level_fail").at(0)["params"]["reason"], "time_up");
    // The switch outlives the controller, so leaving it on would change the tests that run after
    // this one.
    AppServices::SetDeveloperMode(false);
}

TEST_F(LevelStart, TheControllerLetsGoOfInstanceWhenDestroyed) {
    StartLevel(1, 0);
    Destroy(gm->gameObject());
    // The check waits until a frame has run after the request to destroy the object.
    Frames(1);
    EXPECT_EQ(GameManager::instance, nullptr);
}

} // namespace
} // namespace rs::test
