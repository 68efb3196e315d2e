#include <cmath>

#include "content/ContentTestSupport.h"
#include "content/models/CoinSpin.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace rs::test {
namespace {

class CoinSpinTest : public EngineTest {
protected:
    CoinSpin* Make(float stepsPerSecond) {
        auto* spin = GameObject::Create("Turntable")->AddComponent<CoinSpin>();
        spin->degreesPerSecond = 12.0f;
        spin->bobHeight = 0.0f;
        spin->stepsPerSecond = stepsPerSecond;
        return spin;
    }
    static float Yaw(CoinSpin* s) { return s->transform()->eulerAngles().y; }
};

// A stepped turn moves in fewer, larger steps and loses no time: after a second it stands where
// the smooth one does.
TEST_F(CoinSpinTest, SteppedTurnMovesOnlyOnItsStepsAndKeepsThePace) {
    CoinSpin* smooth = Make(0.0f);
    CoinSpin* stepped = Make(30.0f);
    Frames(1, 0.01f);
    int moves = 0;
    float last = Yaw(stepped);
    for (int i = 0; i < 100; ++i) {
        Frames(1, 0.01f);
        if (Yaw(stepped) != last) ++moves;
        last = Yaw(stepped);
    }
    // A step waits for the first frame at or past its time: every fourth frame at 100 a second.
    EXPECT_GE(moves, 20);
    EXPECT_LE(moves, 30) << "at most 30 steps in a second of 100 frames";
    EXPECT_NEAR(Yaw(stepped), Yaw(smooth), 12.0f / 30.0f + 1e-3f) << "at most one step behind";
    EXPECT_NEAR(Yaw(smooth), 12.0f * 1.01f, 0.05f);
}

} // namespace
} // namespace rs::test
