/*
 * Tests the screenshot key and counter, the delayed scene switch, and the layout measures and
 * button toggling of AppController_QV. Screenshots go to a fake capturer that notes name and
 * scale, while key presses pass through the input queue and one engine frame at a time. The
 * capturer and the screen size are global state, so the fixture puts them back after each test.
 */
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/audio/AppController_QV.h"
#include "game/audio/SceneSwitch_QV.h"
#include "game/audio/ScreenShotTaker.h"
#include "platform/core/AppServices.h"
#include "platform/core/Screen.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"

namespace rs::test {
namespace {

class Utilities : public GameTest {
protected:
    ~Utilities() override {
        // The fake capturer holds a pointer to this fixture, so it must be gone before the fixture
        // is.
        AppServices::SetScreenCapturer(nullptr);
        Screen::SetSize(1280, 720);
    }
    // Records the captures instead of drawing them.
    void FakeWindow() {
        // Notes a capture of "4.png" at scale 2 as "4.png@2"; returning true reports success to
        // the caller.
        AppServices::SetScreenCapturer([this](const std::string& name, double scale, std::string&) {
            captures.push_back(name + "@" + std::to_string(int(scale)));
            return true;
        });
    }
    void Step() {
        // Input comes first, so the frame that follows sees the key change queued before it.
        Input::BeginFrame(1.0f / 60);
        engine.Frame(1.0f / 60);
    }
    // Press and release get a step each, leaving the key up again so that a later press would
    // count as new.
    void PressA() {
        Input::QueueKey(KeyCode::A, true);
        Step();
        Input::QueueKey(KeyCode::A, false);
        Step();
    }
    std::vector<std::string> captures;
};

// Starting from 4, the key captures 4.png and then stores 5. The direct call first raises 5 to 6
// and then captures 6.png, so no 5.png appears.
TEST_F(Utilities, TheKeyCapturesThenCountsAndTheCallCountsThenCaptures) {
    FakeWindow();
    Prefs::SetInt("ssNo", 4);
    ScreenShotTaker* taker = Make<ScreenShotTaker>("ScreenShotTaker");
    PressA();
    EXPECT_EQ(Prefs::GetInt("ssNo"), 5);
    taker->TakeScreenShot();
    EXPECT_EQ(Prefs::GetInt("ssNo"), 6);
    EXPECT_EQ(taker->ssNo, 6);
    EXPECT_EQ(captures, (std::vector<std::string>{"4.png@2", "6.png@2"})) << "twice the screen's size";
}

TEST_F(Utilities, WithoutAWindowTheKeySaysThereIsNothingToCaptureAndABadCounterStartsAtZero) {
    Prefs::SetInt("ssNo", -8);
    Make<ScreenShotTaker>("ScreenShotTaker");
    PressA();
    EXPECT_EQ(WarningsContaining("nothing to capture"), 1u);
    // The stored -8 is taken as 0, and the key press then counts to 1 even though nothing was
    // captured.
    EXPECT_EQ(Prefs::GetInt("ssNo"), 1);
}

TEST_F(Utilities, TheSwitchLoadsBuildIndexOneAfterItsDelay) {
    std::vector<std::string> built;
    engine.scenes().Register("first", 0, [] {
        BuildScope build;
        GameObject::Create("Switch")->AddComponent<SceneSwitch_QV>()->time = 2;
    });
    engine.scenes().Register("second", 1, [&] { built.push_back("second"); });
    SceneManager::LoadScene(0);
    Frames(1);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "first");
    // At 60 frames a second, 1 + 118 frames is about 1.98 s, just short of the 2 s delay; three
    // more pass it. The margin on both sides avoids depending on the exact frame.
    Frames(118);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "first");
    Frames(3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "second");
    // The extra frames after the switch must not load the scene again.
    EXPECT_EQ(built.size(), 1u);
}

TEST_F(Utilities, MeasuresScaleAgainstTheReferenceLayout) {
    Screen::SetSize(800, 600);
    // The reference is 1280 by 720. On an 800 by 600 screen, 640 * 800 / 1280 = 400 and 360 * 600
    // / 720 = 300; the getR calls go the other way.
    EXPECT_FLOAT_EQ(AppController_QV::getMWidth(640.0f), 400.0f);
    EXPECT_FLOAT_EQ(AppController_QV::getMHeight(360.0f), 300.0f);
    EXPECT_FLOAT_EQ(AppController_QV::getRWidth(400.0f), 640.0f);
    EXPECT_FLOAT_EQ(AppController_QV::getRHeight(300.0f), 360.0f);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // The null entry is skipped and b after it is still reached. The flag is the active state to
    // set, so false hides the buttons.
    AppController_QV::ButtonsOff({a, nullptr, b}, false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    AppController_QV::ButtonsOff({a, b}, true);
    EXPECT_TRUE(a->activeSelf() && b->activeSelf());
}

} // namespace
} // namespace rs::test
