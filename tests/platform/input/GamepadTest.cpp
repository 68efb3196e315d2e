/*
 * Exercises the gamepad side of the static Input class without an engine or a device. Reports go
 * into a queue, BeginFrame applies them in order, and the getters then answer for that frame, with
 * down and up true only in the frame that applied the change. The state is static, so each test
 * starts and ends with a reset, and a pad has to be connected before its reports count.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <limits>

namespace rs {
namespace {

class GamepadTest : public ::testing::Test {
protected:
    // Input and the log are shared by the whole process, so both are put into a known state here.
    // Warnings provoked by the tests stay off stderr but can still be counted in the capture.
    void SetUp() override {
        Input::Reset();
        Log::SetStderr(false);
        Log::ClearCapture();
    }
    void TearDown() override {
        Input::Reset();
        Log::SetStderr(true);
    }
    // The connection takes effect through a frame of its own, so calling this also ends the edges
    // of the frame before.
    static void Connect() {
        Input::QueueGamepadConnected(true);
        Input::BeginFrame(0.016f);
    }
};

struct PadFrame {
    bool held, down, up;
};

// frame only labels a failure and advances nothing; down and up keep their value until the next
// BeginFrame.
void ExpectPad(GamepadButton b, PadFrame want, int frame) {
    SCOPED_TRACE(::testing::Message() << "frame " << frame);
    EXPECT_EQ(Input::GetGamepadButton(b), want.held);
    EXPECT_EQ(Input::GetGamepadButtonDown(b), want.down);
    EXPECT_EQ(Input::GetGamepadButtonUp(b), want.up);
}

TEST_F(GamepadTest, ButtonsFollowTheQueueFrameByFrame) {
    Connect();
    EXPECT_TRUE(Input::gamepadConnected());
    // Nothing applies before BeginFrame.
    Input::QueueGamepadButton(GamepadButton::A, true);
    ExpectPad(GamepadButton::A, {false, false, false}, 0);
    Input::BeginFrame(0.016f);
    ExpectPad(GamepadButton::A, {true, true, false}, 1);
    Input::BeginFrame(0.016f);
    ExpectPad(GamepadButton::A, {true, false, false}, 2);
    Input::QueueGamepadButton(GamepadButton::A, true);   // a repeat is not a second press
    Input::BeginFrame(0.016f);
    ExpectPad(GamepadButton::A, {true, false, false}, 3);
    Input::QueueGamepadButton(GamepadButton::A, false);
    Input::BeginFrame(0.016f);
    ExpectPad(GamepadButton::A, {false, false, true}, 4);
    // A tap between two frames is seen as down and up in one frame.
    Input::QueueGamepadButton(GamepadButton::B, true);
    Input::QueueGamepadButton(GamepadButton::B, false);
    Input::BeginFrame(0.016f);
    ExpectPad(GamepadButton::B, {false, true, true}, 5);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::X));
}

TEST_F(GamepadTest, AxesHaveADeadZoneAndFullTravel) {
    Connect();
    // The stick zone is 0.15 and the travel beyond it is stretched to the full range: (0.575 -
    // 0.15) / 0.85 = 0.5. Without the stretch a full push would read 0.85.
    const struct {
        GamepadAxis axis;
        float raw, expected;
    } cases[] = {
        {GamepadAxis::LeftX, 0.0f, 0.0f},
        {GamepadAxis::LeftX, 0.1f, 0.0f},     // resting off-centre
        {GamepadAxis::LeftX, -0.15f, 0.0f},
        {GamepadAxis::LeftX, 1.0f, 1.0f},
        {GamepadAxis::LeftX, -1.0f, -1.0f},
        {GamepadAxis::LeftY, 0.575f, 0.5f},   // halfway between the zone's edge and full
        {GamepadAxis::RightX, 3.0f, 1.0f},    // clamped
        {GamepadAxis::RightY, -7.0f, -1.0f},
        {GamepadAxis::LeftTrigger, 0.04f, 0.0f},
        {GamepadAxis::RightTrigger, 1.0f, 1.0f},
        {GamepadAxis::RightTrigger, -0.5f, 0.0f},   // triggers never go negative
    };
    for (const auto& c : cases) {
        Input::QueueGamepadAxis(c.axis, c.raw);
        Input::BeginFrame(0.016f);
        EXPECT_NEAR(Input::GetGamepadAxis(c.axis), c.expected, 1e-5f)
            << "axis " << static_cast<int>(c.axis) << " raw " << c.raw;
    }
    // Just past the edge the value starts small: no jump.
    Input::QueueGamepadAxis(GamepadAxis::LeftX, Input::gamepadStickDeadZone + 0.01f);
    // 0.01 / 0.85 is about 0.012, below the 0.02 limit; a value not shifted by the zone would read
    // 0.16.
    Input::BeginFrame(0.016f);
    EXPECT_GT(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    EXPECT_LT(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.02f);
}

TEST_F(GamepadTest, DisconnectReleasesAndIgnoresLateReports) {
    // Reports before the pad is there change nothing.
    Input::QueueGamepadButton(GamepadButton::Start, true);
    Input::QueueGamepadAxis(GamepadAxis::LeftX, 1.0f);
    Input::BeginFrame(0.016f);
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Start));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);

    Connect();
    Input::QueueGamepadButton(GamepadButton::RightShoulder, true);
    Input::QueueGamepadAxis(GamepadAxis::RightTrigger, 1.0f);
    Input::BeginFrame(0.016f);
    ASSERT_TRUE(Input::GetGamepadButton(GamepadButton::RightShoulder));

    // Queue order decides here: the unplug is applied first, so A arrives for a pad that is gone.
    // The held button gets an up edge, so code waiting for its release still sees one, and the
    // trigger falls to 0.
    Input::QueueGamepadConnected(false);
    Input::QueueGamepadButton(GamepadButton::A, true);   // stray report after the unplug
    Input::BeginFrame(0.016f);
    EXPECT_FALSE(Input::gamepadConnected());
    ExpectPad(GamepadButton::RightShoulder, {false, false, true}, 1);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);

    // Plugged back in, the trigger does not come back held from before.
    Connect();
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightTrigger), 0.0f);
}

TEST_F(GamepadTest, BadEventsAreDroppedWithAWarning) {
    Connect();
    Input::QueueGamepadAxis(GamepadAxis::LeftX, 0.8f);
    Input::BeginFrame(0.016f);
    // About (0.8 - 0.15) / 0.85 = 0.76. The bad reports below must leave exactly this value in
    // place.
    const float before = Input::GetGamepadAxis(GamepadAxis::LeftX);
    Input::QueueGamepadAxis(GamepadAxis::LeftX, std::numeric_limits<float>::quiet_NaN());
    Input::QueueGamepadAxis(GamepadAxis::LeftX, std::numeric_limits<float>::infinity());
    Input::QueueGamepadAxis(static_cast<GamepadAxis>(42), 1.0f);
    Input::QueueGamepadButton(static_cast<GamepadButton>(-1), true);
    Input::BeginFrame(0.016f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), before);
    EXPECT_EQ(Input::GetGamepadAxis(static_cast<GamepadAxis>(42)), 0.0f);
    EXPECT_FALSE(Input::GetGamepadButton(static_cast<GamepadButton>(99)));
    // Each of the four bad reports warns once. The two out-of-range reads above would be counted
    // as well, so 4 also shows that reading with a bad value is silent.
    int warnings = 0;
    for (const LogEntry& e : Log::Captured()) warnings += e.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 4);
}

TEST_F(GamepadTest, ResetForgetsThePad) {
    Connect();
    Input::QueueGamepadButton(GamepadButton::Y, true);
    Input::QueueGamepadAxis(GamepadAxis::LeftY, 1.0f);
    Input::QueueGamepadButton(GamepadButton::X, true);   // still queued at the reset
    Input::BeginFrame(0.016f);
    Input::QueueGamepadButton(GamepadButton::X, true);
    // Y is held at this point. Unlike an unplug, a reset gives no up edge: the next frame looks as
    // if Y had never been pressed.
    Input::Reset();
    Input::BeginFrame(0.016f);
    EXPECT_FALSE(Input::gamepadConnected());
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::Y));
    EXPECT_FALSE(Input::GetGamepadButtonUp(GamepadButton::Y));
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

} // namespace
} // namespace rs
