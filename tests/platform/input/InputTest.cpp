/*
 * Covers keys, mouse, touch, axes and acceleration of the static Input class, and the queue that
 * feeds it. Events may be queued at any time, also from another thread; BeginFrame drains them and
 * settles what the getters report until the next one. Held state carries over between frames,
 * while edges and movement are worked out anew. Touch feeds the mouse as well: one finger at a
 * time acts as button 0 and moves the pointer. Each test begins with clean shared state and an
 * empty log, then alternates queueing, frames and reads.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>
#include <thread>

namespace rs {
namespace {

// Frame length in seconds. A smoothed key axis moves by its sensitivity times this in one frame.
constexpr float dt = 0.1f;
// Ordered comparisons with NaN are false, so a check such as value < 0 does not catch it. That is
// why it is tried alongside negative values.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

class InputTest : public ::testing::Test {
protected:
    // Clearing the log here makes the warning counts hold for one test alone.
    void SetUp() override {
        Input::Reset();
        Log::ClearCapture();
    }
    void TearDown() override { Input::Reset(); }

    // Counts the warnings whose text contains the fragment, so a test can tell one warning from a
    // repeated one. Entries of other levels are passed over.
    static int Warnings(std::string_view fragment) {
        int n = 0;
        for (const LogEntry& e : Log::Captured()) {
            if (e.level == LogLevel::Warning && e.text.find(fragment) != std::string::npos) ++n;
        }
        return n;
    }
};

// held / went down / went up, as read after each BeginFrame
struct KeyFrame {
    bool held, down, up;
};

// The key name and frame only label a failure; the caller runs BeginFrame itself.
void ExpectKey(KeyCode key, KeyFrame want, int frame) {
    SCOPED_TRACE(::testing::Message() << KeyCodeName(key) << " frame " << frame);
    EXPECT_EQ(Input::GetKey(key), want.held);
    EXPECT_EQ(Input::GetKeyDown(key), want.down);
    EXPECT_EQ(Input::GetKeyUp(key), want.up);
}

TEST_F(InputTest, KeyGoesDownStaysHeldAndGoesUpAcrossFrames) {
    Input::QueueKey(KeyCode::W, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::W)) << "queued events wait for the frame";
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::W, {true, true, false}, 1);
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());

    // With nothing queued the key stays held, but its down edge lasts a single frame.
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::W, {true, false, false}, 2);
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());

    Input::QueueKey(KeyCode::W, true); // auto-repeat while held is not a new press
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::W, {true, false, false}, 3);

    Input::QueueKey(KeyCode::W, false);
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::W, {false, false, true}, 4);
    EXPECT_FALSE(Input::anyKey());

    Input::BeginFrame(dt);
    ExpectKey(KeyCode::W, {false, false, false}, 5);
    ExpectKey(KeyCode::S, {false, false, false}, 5);
}

TEST_F(InputTest, TapBetweenFramesReportsDownAndUpInOneFrame) {
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::Space, {false, true, true}, 1);
    EXPECT_TRUE(Input::anyKeyDown());

    Input::BeginFrame(dt);
    ExpectKey(KeyCode::Space, {false, false, false}, 2);

    // Release then press again in one frame: held at the end, both edges seen.
    Input::QueueKey(KeyCode::Return, true);
    Input::BeginFrame(dt);
    Input::QueueKey(KeyCode::Return, false);
    // Return was already held, so the up edge comes from the first event and the down edge from
    // the second. Comparing the held state at the frame borders alone would show neither.
    Input::QueueKey(KeyCode::Return, true);
    Input::BeginFrame(dt);
    ExpectKey(KeyCode::Return, {true, true, true}, 4);
}

TEST_F(InputTest, InvalidKeysAreSafe) {
    Input::QueueKey(KeyCode::None, true);
    Input::QueueKey(static_cast<KeyCode>(500), true);
    Input::QueueKey(static_cast<KeyCode>(-3), true);
    Input::BeginFrame(dt);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_EQ(Warnings("invalid key"), 3);
    // keyCodeCount is the first value past the valid range and catches a bound that is off by one;
    // -1 catches a check of the upper bound alone.
    for (KeyCode bad : {KeyCode::None, static_cast<KeyCode>(keyCodeCount), static_cast<KeyCode>(-1),
                        static_cast<KeyCode>(INT_MAX)}) {
        EXPECT_FALSE(Input::GetKey(bad));
        EXPECT_FALSE(Input::GetKeyDown(bad));
        EXPECT_FALSE(Input::GetKeyUp(bad));
    }
}

TEST_F(InputTest, MouseButtonsAndPosition) {
    Input::QueuePointerMove({100, 50});
    // Clicks carry a position too, and the last event wins: the pointer ends at (120, 60), not at
    // the (100, 50) of the move.
    Input::QueuePointerButton(0, true, {120, 60});
    Input::QueuePointerButton(1, true, {120, 60});
    Input::BeginFrame(dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButton(2));
    EXPECT_EQ(Input::mousePosition(), Vector3(120, 60, 0));
    EXPECT_TRUE(Input::anyKeyDown()) << "a click counts for \"press any key\"";

    Input::QueuePointerButton(0, false, {130, 70});
    Input::BeginFrame(dt);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 70, 0));

    Input::BeginFrame(dt);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(130, 70, 0)) << "position persists";

    // Pressed everything valid (plus an extra mouse button the game ignores); out-of-range
    // queries still read false.
    Input::QueuePointerButton(2, true, {0, 0});
    // Button 4 is accepted without a warning although it cannot be read back, so the two warnings
    // counted below belong to button -1 and the NaN position.
    Input::QueuePointerButton(4, true, {0, 0});
    Input::QueuePointerButton(-1, true, {0, 0});
    Input::QueuePointerButton(0, true, {nan, 0});
    Input::BeginFrame(dt);
    EXPECT_EQ(Warnings("bad pointer button"), 2);
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the NaN event was dropped";
    for (int bad : {-1, 3, 4, 100, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(Input::GetMouseButton(bad)) << bad;
        EXPECT_FALSE(Input::GetMouseButtonDown(bad)) << bad;
        EXPECT_FALSE(Input::GetMouseButtonUp(bad)) << bad;
    }
}

TEST_F(InputTest, PointerAxesAreMovementThisFrameTimesSensitivity) {
    Input::QueuePointerMove({100, 100}); // first position ever: no movement from (0,0)
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::pointerDelta(), Vector2::zero());
    EXPECT_EQ(Input::GetAxis("Mouse X New"), 0.0f);

    Input::QueuePointerMove({110, 96});
    Input::QueuePointerMove({115, 90}); // movement sums over the frame's moves
    Input::BeginFrame(dt);
    // x is (110 - 100) + (115 - 110) = 15 and y is (96 - 100) + (90 - 96) = -10. The default
    // factor of 0.1 turns them into 1.5 and -1.
    EXPECT_EQ(Input::pointerDelta(), Vector2(15, -10));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X New"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y New"), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -1.0f);

    // Sensitivity is applied when the axis is read, so the new factor counts for movement already
    // gathered: 15 * 0.5 = 7.5 without another frame.
    Input::SetAxisSensitivity("Mouse X New", 0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X New"), 7.5f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.5f) << "each axis has its own sensitivity";

    Input::BeginFrame(dt);
    EXPECT_EQ(Input::GetAxis("Mouse X New"), 0.0f) << "no movement this frame";
    EXPECT_EQ(Input::GetAxis("Mouse Y New"), 0.0f);

    // A click somewhere else moves the pointer too.
    Input::QueuePointerButton(0, true, {125, 90});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::pointerDelta(), Vector2(10, 0));

    // Bad sensitivities are refused and the old value kept.
    Input::SetAxisSensitivity("Mouse X New", -1.0f);
    Input::SetAxisSensitivity("Mouse X New", nan);
    Input::SetAxisSensitivity("Nope", 1.0f);
    EXPECT_FLOAT_EQ(Input::AxisSensitivity("Mouse X New"), 0.5f);
    EXPECT_EQ(Warnings("sensitivity"), 3);
}

TEST_F(InputTest, RelativePointerMovementWhenNotFromPositions) {
    // In this mode position and movement are separate: moves set mousePosition, while deltas add
    // up to (3 + 1, 4 - 1).
    Input::SetPointerMoveFromPositions(false);
    Input::QueuePointerMove({10, 10});
    Input::QueuePointerMove({500, 500}); // a captured mouse's position says nothing
    Input::QueuePointerDelta({3, 4});
    Input::QueuePointerDelta({1, -1});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::pointerDelta(), Vector2(4, 3));
    EXPECT_EQ(Input::mousePosition(), Vector3(500, 500, 0));

    Input::SetPointerMoveFromPositions(true);
    Input::QueuePointerDelta({3, 4}); // ignored when movement comes from positions
    // The 10 is measured from (500, 500), so the position has to be tracked in relative mode as
    // well; otherwise switching back would make the pointer jump.
    Input::QueuePointerMove({510, 500});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::pointerDelta(), Vector2(10, 0));
}

TEST_F(InputTest, HorizontalAndVerticalRawSnapAndSmoothedEases) {
    struct Case {
        KeyCode key;
        const char* axis;
        float raw;
    };
    const Case cases[] = {
        {KeyCode::D, "Horizontal", 1},        {KeyCode::RightArrow, "Horizontal", 1},
        {KeyCode::A, "Horizontal", -1},       {KeyCode::LeftArrow, "Horizontal", -1},
        {KeyCode::W, "Vertical", 1},          {KeyCode::UpArrow, "Vertical", 1},
        {KeyCode::S, "Vertical", -1},         {KeyCode::DownArrow, "Vertical", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyCodeName(c.key));
        // Smoothing carries over from frame to frame, so without a reset each key would start from
        // where the one before it left the axis.
        Input::Reset();
        Input::QueueKey(c.key, true);
        Input::BeginFrame(dt);
        EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw);
        // One frame moves the smoothed value by sensitivity * dt towards the raw one. After the
        // release it comes back at the same rate.
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.raw * Input::defaultKeyAxisSensitivity * dt);
        // Ten more steps are enough to arrive at the default rate. The exact comparison then shows
        // that the last step is cut short at the target.
        for (int i = 0; i < 10; ++i) Input::BeginFrame(dt);
        EXPECT_EQ(Input::GetAxis(c.axis), c.raw) << "settles on the raw value, no overshoot";

        Input::QueueKey(c.key, false);
        Input::BeginFrame(dt);
        EXPECT_EQ(Input::GetAxisRaw(c.axis), 0.0f);
        EXPECT_FLOAT_EQ(Input::GetAxis(c.axis), c.raw * (1 - Input::defaultKeyAxisSensitivity * dt));
    }

    Input::Reset();
    Input::QueueKey(KeyCode::A, true);
    Input::QueueKey(KeyCode::RightArrow, true);
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f) << "opposite keys cancel";
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

    // A and RightArrow together have kept the axis at 0. Once A is released the target is 1, and
    // 10 * 0.05 covers 0.5 of the way in one frame.
    Input::SetAxisSensitivity("Horizontal", 10.0f);
    Input::QueueKey(KeyCode::A, false);
    Input::BeginFrame(0.05f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f) << "sensitivity is the easing rate";

    // A broken delta time neither moves nor poisons the smoothed value.
    Input::BeginFrame(nan);
    Input::BeginFrame(-1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    // The two broken frames in a row share one warning.
    EXPECT_EQ(Warnings("delta time"), 1);
}

// Both getters share the memory of names already reported, as an axis read each frame would
// otherwise flood the log: nine reads here give two warnings.
TEST_F(InputTest, UnknownAxisReadsZeroAndWarnsOncePerName) {
    for (int frame = 0; frame < 3; ++frame) {
        Input::BeginFrame(dt);
        EXPECT_EQ(Input::GetAxis("Throttle"), 0.0f);
        EXPECT_EQ(Input::GetAxisRaw("Throttle"), 0.0f);
        EXPECT_EQ(Input::GetAxis("horizontal"), 0.0f); // names are exact
    }
    EXPECT_EQ(Warnings("\"Throttle\""), 1);
    EXPECT_EQ(Warnings("\"horizontal\""), 1);
}

TEST_F(InputTest, FirstTouchDrivesThePrimaryPointerThroughItsPhases) {
    // Gives the pointer an earlier position. Measured from there, the landing at (200, 300) would
    // count as a move of 195 to the right.
    Input::QueuePointerMove({5, 5});
    Input::BeginFrame(dt);

    Input::QueueTouch(7, TouchPhase::Began, {200, 300});
    Input::BeginFrame(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(200, 300));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 300, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X New"), 0.0f) << "a finger landing is not a drag";

    // Nothing is queued for the finger, yet it stays listed: a touch lasts until its end is
    // reported.
    Input::BeginFrame(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero());
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));

    Input::QueueTouch(7, TouchPhase::Moved, {230, 280});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -20));
    EXPECT_EQ(Input::mousePosition(), Vector3(230, 280, 0));
    // 30 and -20 times the default 0.1, just as for mouse movement.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X New"), 3.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y New"), -2.0f);

    Input::BeginFrame(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetAxis("Mouse X New"), 0.0f);

    Input::QueueTouch(7, TouchPhase::Ended, {230, 280});
    Input::BeginFrame(dt);
    ASSERT_EQ(Input::touchCount(), 1) << "an ended touch is reported for one frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    Input::BeginFrame(dt);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, OnlyTheFirstFingerIsThePointer) {
    Input::QueueTouch(1, TouchPhase::Began, {100, 100});
    Input::QueueTouch(2, TouchPhase::Began, {400, 100});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));

    Input::QueueTouch(2, TouchPhase::Moved, {450, 100});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    // Finger 2 moved by 50, and none of that may reach the pointer.
    EXPECT_EQ(Input::pointerDelta(), Vector2::zero());
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 100, 0));

    // Lifting the first finger releases the pointer; the second does not take over mid-gesture.
    Input::QueueTouch(1, TouchPhase::Canceled, {100, 100});
    Input::BeginFrame(dt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::BeginFrame(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The next finger to land becomes the pointer.
    Input::QueueTouch(3, TouchPhase::Began, {10, 20});
    Input::BeginFrame(dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(10, 20, 0));
}

TEST_F(InputTest, TouchEdgeCasesFromAnUnreliableBackend) {
    // Tap within one frame: the pointer clicks, the touch shows its end, then goes.
    Input::QueueTouch(1, TouchPhase::Began, {50, 50});
    Input::QueueTouch(1, TouchPhase::Ended, {50, 50});
    Input::BeginFrame(dt);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::touchCount(), 0);

    // A move for a finger that never began lands it; an end for an unknown finger is a no-op.
    Input::QueueTouch(9, TouchPhase::Moved, {70, 80});
    Input::QueueTouch(4, TouchPhase::Ended, {0, 0});
    Input::BeginFrame(dt);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    // Bad events are dropped; more fingers than we track are ignored.
    Input::QueueTouch(-1, TouchPhase::Began, {0, 0});
    Input::QueueTouch(5, static_cast<TouchPhase>(42), {0, 0});
    Input::QueueTouch(5, TouchPhase::Began, {nan, 0});
    // Finger 9 is still down and takes one place, so this loop brings one finger too many:
    // maxTouches are kept and a single warning follows.
    for (int f = 100; f < 100 + Input::maxTouches; ++f) Input::QueueTouch(f, TouchPhase::Began, {1, 1});
    Input::BeginFrame(dt);
    EXPECT_EQ(Warnings("bad touch"), 3);
    EXPECT_EQ(Input::touchCount(), Input::maxTouches);
    EXPECT_EQ(Warnings("touches, finger"), 1);
}

TEST_F(InputTest, OutOfRangeTouchIsCanceledAndWarnsOncePerFrame) {
    Input::BeginFrame(dt);
    // With no touch down even index 0 is out of range. The five bad reads share one warning in
    // this frame, and the read after the next BeginFrame adds the second.
    for (int bad : {-1, 0, 1, INT_MIN, INT_MAX}) {
        const Touch t = Input::GetTouch(bad);
        EXPECT_EQ(t.phase, TouchPhase::Canceled) << bad;
        EXPECT_EQ(t.fingerId, -1) << bad;
    }
    EXPECT_EQ(Warnings("out of range"), 1);
    Input::BeginFrame(dt);
    Input::GetTouch(3);
    EXPECT_EQ(Warnings("out of range"), 2);
}

TEST_F(InputTest, AccelerationDefaultsUprightAndIsFedByQueueOrSet) {
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
    Input::QueueAcceleration({-0.3f, -0.5f, -0.8f});
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0)) << "applies with the frame";
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::acceleration(), Vector3(-0.3f, -0.5f, -0.8f));
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::acceleration(), Vector3(-0.3f, -0.5f, -0.8f)) << "persists between readings";

    Input::SetAcceleration({0.2f, -1, 0});
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -1, 0));
    // Setting acts at once and queueing with the next frame, but both refuse the whole vector when
    // one part is not finite.
    Input::SetAcceleration({nan, 0, 0});
    Input::QueueAcceleration({0, std::numeric_limits<float>::infinity(), 0});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -1, 0));
}

TEST_F(InputTest, ResetForgetsEverything) {
    Input::QueueKey(KeyCode::W, true);
    Input::QueuePointerButton(0, true, {10, 10});
    Input::QueueTouch(1, TouchPhase::Began, {5, 5});
    Input::BeginFrame(dt);
    // These settings and the acceleration all move away from their defaults, so one that Reset
    // left alone would show below.
    Input::SetAxisSensitivity("Mouse X", 2.0f);
    Input::SetHasKeyboard(false);
    Input::SetTouchSupported(true);
    Input::SetAcceleration({1, 0, 0});
    Input::QueueKey(KeyCode::S, true); // still queued at reset

    Input::Reset();
    // This frame would apply anything left in the queue, so S has to be checked after it and not
    // straight after the reset.
    Input::BeginFrame(dt);
    EXPECT_FALSE(Input::anyKey());
    EXPECT_FALSE(Input::GetKey(KeyCode::S));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(Input::AxisSensitivity("Mouse X"), Input::defaultPointerSensitivity);
    EXPECT_TRUE(Input::hasKeyboard());
    EXPECT_FALSE(Input::touchSupported());
    EXPECT_EQ(Input::acceleration(), Vector3(0, -1, 0));
}

TEST_F(InputTest, EventsFromAReaderThreadAreNeverLost) {
    Input::SetPointerMoveFromPositions(false);
    constexpr int events = 20000;
    constexpr int batch = 500;
    std::atomic<bool> done{false};
    std::atomic<int> frames{0};
    std::thread reader([&] {
        for (int i = 0; i < events; i += batch) {
            for (int j = 0; j < batch; ++j) Input::QueuePointerDelta({1, 0});
            // Two more frames means one began after this batch: the queue never nears its bound.
            const int seen = frames.load();
            while (frames.load() < seen + 2) std::this_thread::yield();
        }
        done = true;
    });
    double total = 0;
    // Frames have to keep coming until done is set, because the reader waits for them; joining
    // before this loop would hang both threads.
    while (!done.load()) {
        Input::BeginFrame(dt);
        total += Input::pointerDelta().x;
        ++frames;
    }
    reader.join();
    // A last frame after the join makes sure nothing stays in the queue. float and double hold
    // whole numbers of this size exactly, so the total can be compared for equality.
    Input::BeginFrame(dt);
    total += Input::pointerDelta().x;
    EXPECT_EQ(Warnings("queue full"), 0);
    EXPECT_EQ(total, events);
}

TEST_F(InputTest, FullQueueDropsAndReportsTheExcess) {
    // In relative mode each kept event adds exactly 1, so the movement counts the survivors:
    // queueCapacity out of queueCapacity + 5.
    Input::SetPointerMoveFromPositions(false);
    for (std::size_t i = 0; i < Input::queueCapacity + 5; ++i) Input::QueuePointerDelta({1, 0});
    Input::BeginFrame(dt);
    EXPECT_EQ(Input::pointerDelta().x, static_cast<float>(Input::queueCapacity));
    EXPECT_TRUE(Log::Contains("5 events dropped"));
}

} // namespace
} // namespace rs
