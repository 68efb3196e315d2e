/*
 * Tests how on-screen buttons, a steering wheel, tilt, keyboard and gamepad are merged into one
 * DriverCommand. Each test puts the sources into a state, either directly or through queued Input
 * events, runs a frame where the events need it, and then checks DriverInput::Read or the control
 * itself. The controller mode, the tilt settings and the registered controls live in static
 * DriverInput state, so the fixture resets it on both sides of every test. Queued events become
 * visible only after Input::BeginFrame or a Step.
 */
#include <string>

#include "platform/kits/DriveButton.h"
#include "platform/kits/DriverInput.h"
#include "platform/kits/SteeringWheel.h"
#include "platform/ui/UiTestSupport.h"

namespace rs::test {
namespace {

// A driving screen: the five buttons along the bottom and a wheel on the left.
class KitsDriverInput : public UiTest {
protected:
    // The reset comes before the controls are created, so that the counts of registered controls
    // start from nothing and no mode is left over from an earlier test.
    KitsDriverInput() {
        DriverInput::Reset();
        canvas = MakeCanvas("Canvas");
        // This order must match the numeric values of DriveButtonRole, because Of() uses the role
        // as an index into buttons.
        const DriveButtonRole roles[] = {DriveButtonRole::Race, DriveButtonRole::Brake, DriveButtonRole::Left,
                                         DriveButtonRole::Right, DriveButtonRole::Nitro};
        for (int i = 0; i < 5; ++i) {
            // Centres are at x = 700, 820, 940, 1060 and 1180. With a width of 100 that leaves
            // gaps of 20, so a pointer at one centre touches no other button.
            UIRect* r = MakeRect("Button" + std::to_string(i), canvas->transform(), {700.0f + 120.0f * float(i), 100.0f}, {100, 100});
            r->gameObject()->AddComponent<Image>();
            buttons[i] = r->gameObject()->AddComponent<DriveButton>();
            buttons[i]->role = roles[i];
        }
        UIRect* w = MakeRect("Wheel", canvas->transform(), wheelCentre, {240, 240});
        w->gameObject()->AddComponent<Image>();
        wheel = w->gameObject()->AddComponent<SteeringWheel>();
        Step();
    }
    ~KitsDriverInput() override { DriverInput::Reset(); }

    static Vector2 Centre(DriveButton* b) { return b->GetComponent<UIRect>()->screenRect().center(); }
    DriveButton* Of(DriveButtonRole role) { return buttons[int(role)]; }
    // Brings every source back to rest between table cases, with a frame begun so the cleared
    // input is current. The controller mode is left alone; the caller sets it.
    void ReleaseAll() {
        for (DriveButton* b : buttons) b->pressed = false;
        wheel->SetAngle(0);
        Input::Reset();
        Input::BeginFrame(0);
    }

    // Used both to place the wheel and to compute drag points. The wheel is 240 wide, so the drags
    // at radius 100 start inside it.
    static constexpr Vector2 wheelCentre{300, 250};
    Canvas* canvas = nullptr;
    DriveButton* buttons[5] = {};
    SteeringWheel* wheel = nullptr;
};

TEST_F(KitsDriverInput, EachModeReadsItsOwnSteeringAndTheSharedSources) {
    EXPECT_EQ(DriverInput::registeredButtons(), 5);
    EXPECT_EQ(DriverInput::registeredWheels(), 1);
    using M = MobileControllerMode;
    enum Source { LeftButton, RightButton, TiltRight, WheelHalfLeft, KeyA, KeyD, Stick, RaceButton, BrakeButton, NitroButton, KeyW, KeyS, KeyF, KeySpace, PadRT, PadLT, PadA, PadB };
    // Each row turns on one source in one mode. The values in want are throttle, brake, steer,
    // nitro and handbrake, and an empty {} means the mode must ignore that source.
    const struct {
        M mode;
        Source source;
        DriverCommand want;
    } cases[] = {
        // Steering that belongs to one mode only.
        {M::TouchScreenButtons, LeftButton, {0, 0, -1, false, false}},
        {M::TouchScreenButtons, RightButton, {0, 0, 1, false, false}},
        {M::TouchScreenButtons, TiltRight, {}},
        {M::TouchScreenButtons, WheelHalfLeft, {}},
        {M::Tilt, TiltRight, {0, 0, 0.5f, false, false}},   // (0.25 - 0.05) x 2.5
        {M::Tilt, LeftButton, {}},
        {M::Tilt, WheelHalfLeft, {}},
        {M::SteeringWheel, WheelHalfLeft, {0, 0, -0.5f, false, false}},
        {M::SteeringWheel, RightButton, {}},
        {M::SteeringWheel, TiltRight, {}},
        // Pedals and nitro on screen count in every mode.
        {M::Tilt, RaceButton, {1, 0, 0, false, false}},
        {M::SteeringWheel, BrakeButton, {0, 1, 0, false, false}},
        {M::Tilt, NitroButton, {0, 0, 0, true, false}},
        // Keyboard and gamepad in every mode.
        {M::TouchScreenButtons, KeyA, {0, 0, -1, false, false}},
        {M::Tilt, KeyA, {0, 0, -1, false, false}},
        {M::SteeringWheel, KeyD, {0, 0, 1, false, false}},
        {M::Tilt, KeyW, {1, 0, 0, false, false}},
        {M::SteeringWheel, KeyS, {0, 1, 0, false, false}},
        {M::TouchScreenButtons, KeyF, {0, 0, 0, true, false}},
        {M::Tilt, KeySpace, {0, 0, 0, false, true}},
        {M::TouchScreenButtons, Stick, {0, 0, 1, false, false}},
        {M::Tilt, Stick, {0, 0, 1, false, false}},
        {M::SteeringWheel, Stick, {0, 0, 1, false, false}},
        {M::SteeringWheel, PadRT, {1, 0, 0, false, false}},
        {M::Tilt, PadLT, {0, 1, 0, false, false}},
        {M::TouchScreenButtons, PadA, {0, 0, 0, true, false}},
        {M::SteeringWheel, PadB, {0, 0, 0, false, true}},
    };
    for (const auto& c : cases) {
        // Without this, a button or key from the previous row would still be held and add to this
        // row's command.
        ReleaseAll();
        DriverInput::SetMode(c.mode);
        auto key = [](KeyCode k) { Input::QueueKey(k, true); };
        auto pad = [](auto fn) {
            // The pad is reported as connected before its axis or button event, in the same queue,
            // since ReleaseAll has reset Input.
            Input::QueueGamepadConnected(true);
            fn();
        };
        switch (c.source) {
        case LeftButton: Of(DriveButtonRole::Left)->pressed = true; break;
        case RightButton: Of(DriveButtonRole::Right)->pressed = true; break;
        case RaceButton: Of(DriveButtonRole::Race)->pressed = true; break;
        case BrakeButton: Of(DriveButtonRole::Brake)->pressed = true; break;
        case NitroButton: Of(DriveButtonRole::Nitro)->pressed = true; break;
        case TiltRight: Input::SetAcceleration({0.25f, -0.97f, 0}); break;
        // Half of the 180 degree limit to the left, hence a steer of -0.5.
        case WheelHalfLeft: wheel->SetAngle(-90); break;
        case KeyA: key(KeyCode::A); break;
        // KeyD and KeyW press the arrow keys while KeyA and KeyS press the letters, so the table
        // touches both key layouts.
        case KeyD: key(KeyCode::RightArrow); break;
        case KeyW: key(KeyCode::UpArrow); break;
        case KeyS: key(KeyCode::S); break;
        case KeyF: key(KeyCode::F); break;
        case KeySpace: key(KeyCode::Space); break;
        case Stick: pad([] { Input::QueueGamepadAxis(GamepadAxis::LeftX, 1.0f); }); break;
        case PadRT: pad([] { Input::QueueGamepadAxis(GamepadAxis::RightTrigger, 1.0f); }); break;
        case PadLT: pad([] { Input::QueueGamepadAxis(GamepadAxis::LeftTrigger, 1.0f); }); break;
        case PadA: pad([] { Input::QueueGamepadButton(GamepadButton::A, true); }); break;
        case PadB: pad([] { Input::QueueGamepadButton(GamepadButton::B, true); }); break;
        }
        // Makes the queued key and pad events current; Read would not see them before this.
        Input::BeginFrame(0);
        const DriverCommand got = DriverInput::Read();
        SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " source " << int(c.source));
        EXPECT_FLOAT_EQ(got.throttle, c.want.throttle);
        EXPECT_FLOAT_EQ(got.brake, c.want.brake);
        EXPECT_NEAR(got.steer, c.want.steer, 1e-5f);
        EXPECT_EQ(got.nitro, c.want.nitro);
        EXPECT_EQ(got.handbrake, c.want.handbrake);
    }
}

TEST_F(KitsDriverInput, SourcesThatAddUpAreClampedAndNothingCountsTwice) {
    // The keyboard mirror sets the button flag for the key the player holds: still full, not double.
    Input::QueueKey(KeyCode::D, true);
    Input::QueueKey(KeyCode::W, true);
    Input::QueueGamepadConnected(true);
    Input::QueueGamepadAxis(GamepadAxis::LeftX, 1.0f);
    Input::QueueGamepadAxis(GamepadAxis::RightTrigger, 0.5f);
    Input::BeginFrame(0);
    Of(DriveButtonRole::Right)->pressed = true;
    Of(DriveButtonRole::Race)->pressed = true;
    DriverCommand c = DriverInput::Read();
    // Key and stick both ask for full right, which would add up to 2 without the clamp. For the
    // throttle, W and the half-pulled trigger would give 1.5.
    EXPECT_EQ(c.steer, 1.0f);
    EXPECT_EQ(c.throttle, 1.0f);

    // Wheel full left against the key right: they cancel; the wheel alone is clamped at -1.
    DriverInput::SetMode(MobileControllerMode::SteeringWheel);
    // Only the stick is let go. D is still held from above, and it supplies the +1 that cancels
    // the wheel's -1.
    Input::QueueGamepadAxis(GamepadAxis::LeftX, 0.0f);
    Input::BeginFrame(0);
    wheel->SetAngle(-1000);
    EXPECT_EQ(wheel->angle(), -wheel->maxAngle);
    EXPECT_NEAR(DriverInput::Read().steer, 0.0f, 1e-6f);
    Input::QueueKey(KeyCode::D, false);
    Input::QueueKey(KeyCode::A, true);
    Input::BeginFrame(0);
    // Wheel and key now both pull left, so the sum of -2 has to be clamped.
    EXPECT_EQ(DriverInput::Read().steer, -1.0f);

    // Tilt past full plus a key the same way.
    DriverInput::SetMode(MobileControllerMode::Tilt);
    Input::SetAcceleration({-0.9f, -0.4f, 0});
    // With a dead zone of 0.05 and a sensitivity of 2.5, (0.9 - 0.05) x 2.5 = 2.125, which is cut
    // to 1 with the sign of the tilt kept. The acceleration is set directly, so it needs no new
    // frame.
    EXPECT_EQ(DriverInput::TiltSteer(), -1.0f);
    EXPECT_EQ(DriverInput::Read().steer, -1.0f);
    // Inside the dead zone the phone held a little crooked steers straight.
    Input::QueueKey(KeyCode::A, false);
    Input::BeginFrame(0);
    Input::SetAcceleration({0.04f, -1.0f, 0});
    EXPECT_EQ(DriverInput::Read().steer, 0.0f);
}

TEST_F(KitsDriverInput, BadSettingsAreRefused) {
    DriverInput::SetMode(MobileControllerMode::Tilt);
    // A value outside the enum must leave the earlier mode in place and write a log message.
    DriverInput::SetMode(static_cast<MobileControllerMode>(7));
    EXPECT_EQ(DriverInput::mode(), MobileControllerMode::Tilt);
    DriverInput::SetTiltDeadZone(-1);
    DriverInput::SetTiltSensitivity(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(DriverInput::tiltDeadZone(), DriverInput::defaultTiltDeadZone);
    // This also catches a stored NaN, since NaN never compares equal to anything.
    EXPECT_EQ(DriverInput::tiltSensitivity(), DriverInput::defaultTiltSensitivity);
    EXPECT_TRUE(Log::Contains("unknown controller mode"));
}

TEST_F(KitsDriverInput, HiddenOrDestroyedControlsStopCounting) {
    DriveButton* race = Of(DriveButtonRole::Race);
    race->pressed = true;
    race->gameObject()->SetActive(false);
    // Hiding takes effect at once: the count and the throttle are checked without running a frame.
    EXPECT_EQ(DriverInput::registeredButtons(), 4);
    EXPECT_EQ(DriverInput::Read().throttle, 0.0f);
    race->gameObject()->SetActive(true);
    EXPECT_FALSE(race->pressed) << "shown again, it must not come back held";
    EXPECT_EQ(DriverInput::registeredButtons(), 5);

    Of(DriveButtonRole::Brake)->pressed = true;
    Destroy(Of(DriveButtonRole::Brake)->gameObject());
    // The wheel steers only in this mode. In another one the zero steer below would prove nothing,
    // whereas here a wheel still counted at 90 degrees would give 0.5.
    DriverInput::SetMode(MobileControllerMode::SteeringWheel);
    wheel->SetAngle(90);
    Destroy(wheel->gameObject());
    Step();
    // Race is back and Brake is gone, so four of the five remain.
    EXPECT_EQ(DriverInput::registeredButtons(), 4);
    EXPECT_EQ(DriverInput::registeredWheels(), 0);
    const DriverCommand c = DriverInput::Read();
    EXPECT_EQ(c.brake, 0.0f);
    EXPECT_EQ(c.steer, 0.0f);
}

TEST_F(KitsDriverInput, PointerHoldsAButtonOnlyWhileOverIt) {
    DriveButton* race = Of(DriveButtonRole::Race);
    const Vector2 at = Centre(race);
    Input::QueuePointerButton(0, true, at);
    Step();
    EXPECT_TRUE(race->pressed);
    Step();
    EXPECT_TRUE(race->pressed) << "held across frames";
    // The button reaches only 50 above its centre, and the point is clear of the wheel too. The
    // pointer stays down, which is why moving back presses the button again without a new click.
    Input::QueuePointerMove({at.x, at.y + 300});   // slid off the pedal
    Step();
    EXPECT_FALSE(race->pressed);
    Input::QueuePointerMove(at);   // and back on
    Step();
    EXPECT_TRUE(race->pressed);
    Input::QueuePointerButton(0, false, at);
    Step();
    EXPECT_FALSE(race->pressed);

    // Set directly (the keyboard mirror), the flag stays: pointers only change it at their edges.
    race->pressed = true;
    // Frames with no pointer activity must not clear a flag that something else has set.
    Step();
    Step();
    EXPECT_TRUE(race->pressed);
}

TEST_F(KitsDriverInput, TwoThumbsHoldTheGasAndTurnTheWheel) {
    // In this mode the Left button can be pressed without steering, so the final steer comes from
    // the wheel alone.
    DriverInput::SetMode(MobileControllerMode::SteeringWheel);
    DriveButton* race = Of(DriveButtonRole::Race);
    DriveButton* left = Of(DriveButtonRole::Left);
    Input::QueueTouch(0, TouchPhase::Began, Centre(race));   // the primary finger
    Step();
    Input::QueueTouch(1, TouchPhase::Began, Centre(left));
    Step();
    EXPECT_TRUE(race->pressed);
    EXPECT_TRUE(left->pressed) << "a second finger counts too";
    Input::QueueTouch(1, TouchPhase::Ended, Centre(left));
    Step();
    EXPECT_FALSE(left->pressed);
    EXPECT_TRUE(race->pressed);

    // Second finger on the wheel, a quarter turn clockwise round its centre.
    const Vector2 c = wheelCentre;
    Input::QueueTouch(2, TouchPhase::Began, {c.x + 100, c.y});
    Step();
    // Screen y grows upwards, so subtracting the sine moves the finger down from the right-hand
    // side, which is clockwise. The turn is fed in steps of 15 degrees, one per frame, and the
    // wheel adds them up.
    for (int deg = 15; deg <= 90; deg += 15) {
        const float r = float(deg) * Mathf::Deg2Rad;
        Input::QueueTouch(2, TouchPhase::Moved, {c.x + 100 * std::cos(r), c.y - 100 * std::sin(r)});
        Step();
    }
    EXPECT_NEAR(wheel->angle(), 90.0f, 0.01f);
    const DriverCommand cmd = DriverInput::Read();
    // The first finger has sent no event since it went down, yet it still holds the gas. The
    // wheel's 90 of 180 degrees gives the 0.5.
    EXPECT_EQ(cmd.throttle, 1.0f);
    EXPECT_NEAR(cmd.steer, 0.5f, 1e-4f);
}

TEST_F(KitsDriverInput, WheelFollowsTheDragAndSpringsBack) {
    const Vector2 c = wheelCentre;
    Input::QueuePointerButton(0, true, {c.x, c.y + 100});   // top of the wheel
    Step();
    // Round to the right and down past the bottom: more than half a turn, stopped at the limit.
    for (int deg = 10; deg <= 240; deg += 10) {
        // The grab point at the top is 90 degrees, and subtracting deg runs clockwise from there.
        // The drag ends at -150 degrees after 240 of travel, of which the wheel keeps 180.
        const float r = (90.0f - float(deg)) * Mathf::Deg2Rad;
        Input::QueuePointerMove({c.x + 100 * std::cos(r), c.y + 100 * std::sin(r)});
        Step();
    }
    EXPECT_EQ(wheel->angle(), wheel->maxAngle);
    EXPECT_EQ(wheel->steer(), 1.0f);
    // Back a little: it turns back at once, no wind-up past the stop to undo.
    Input::QueuePointerMove({c.x + 100 * std::cos(-140 * Mathf::Deg2Rad), c.y + 100 * std::sin(-140 * Mathf::Deg2Rad)});
    Step();
    // The pointer went from -150 to -140 degrees, so the wheel goes from 180 to 170. Had it stored
    // the full 240, it would now be at 230 and still sit at the stop.
    EXPECT_NEAR(wheel->angle(), wheel->maxAngle - 10.0f, 0.01f);
    // A pass through the hub does not flip it.
    Input::QueuePointerMove({c.x + 2, c.y - 1});
    // This point is about 2 units from the centre, where a tiny move swings the direction widely:
    // here by some 113 degrees, which must not reach the wheel.
    Step();
    EXPECT_NEAR(wheel->angle(), wheel->maxAngle - 10.0f, 0.01f);
    Step(0.2f);
    EXPECT_NEAR(wheel->angle(), wheel->maxAngle - 10.0f, 0.01f) << "held: no spring";

    Input::QueuePointerButton(0, false, {c.x + 2, c.y - 1});
    Step(0.1f);
    EXPECT_FALSE(wheel->held());
    // The spring already works in the frame of the release, starting from the 170 degrees the
    // wheel was held at and moving at returnSpeed degrees per second.
    EXPECT_NEAR(wheel->angle(), 170.0f - 0.1f * wheel->returnSpeed, 0.01f);
    // Two more seconds are ample for the way back. The exact zero afterwards shows that the last
    // step stops at the centre instead of swinging past it.
    for (int i = 0; i < 20; ++i) Step(0.1f);
    EXPECT_EQ(wheel->angle(), 0.0f) << "settles exactly, no overshoot";
    EXPECT_EQ(wheel->steer(), 0.0f);
}

} // namespace
} // namespace rs::test
