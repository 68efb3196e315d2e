#pragma once

// Headless frames with real input for the small world behaviours and the view cameras: every
// step feeds the queued input, then runs one engine frame.

#include "game/GameTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/kits/PaintLock.h"

namespace rs::test {

// Stand-ins for the painting kit's two sides of the paint lock.
class FakePaintTool final : public Behaviour, public StrokeSource {
public:
    bool stroke = false;
    bool strokeInProgress() const override { return stroke; }
};
class FakeScreenPainter final : public Behaviour, public CanPaintSwitch {
public:
    bool canPaint = true;
    void SetCanPaint(bool on) override { canPaint = on; }
};

class StationsTest : public GameTest {
protected:
    StationsTest() {
        Input::Reset();
        Input::SetHasKeyboard(true);
    }
    ~StationsTest() override { Input::Reset(); }

    void Step(float dt = 1.0f / 60) {
        Input::BeginFrame(dt);
        engine.Frame(dt);
    }
    void Steps(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Step(dt);
    }
    static void PointerDown(Vector2 at) { Input::QueuePointerButton(0, true, at); }
    static void PointerMove(Vector2 to) { Input::QueuePointerMove(to); }
    static void PointerUp(Vector2 at) { Input::QueuePointerButton(0, false, at); }

    static float Yaw(const Transform* t) { return t->eulerAngles().y; }
};

} // namespace rs::test
