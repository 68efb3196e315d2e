#include <memory>
#include <optional>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/ads/CheckInternetPing_QV.h"
#include "platform/app/AppConfig.h"

namespace rs::test {
namespace {

// Pings are decided by the test: it sees each one and answers it when it wants.
class Probe : public GameTest {
protected:
    Probe() {
        // Cleared before the probe is made: the first live instance registers itself, and one left
        // from an earlier test would keep this one out.
        CheckInternetPing_QV::_instance = nullptr;
        AppConfig::Reset();
        Ping::SetStandIn([this](Ping& p) { pings.push_back(&p); });
        probe = Make<CheckInternetPing_QV>("Probe");
    }
    ~Probe() override { Ping::SetStandIn(nullptr); }

    // Sharing the ping keeps it alive after the probe has let go, so its address and its done
    // state can still be checked.
    struct Outcome {
        bool success;
        uint64_t frame;
        std::shared_ptr<Ping> ping;
    };
    CheckInternetPing_QV::Callback Record() {
        return [this](bool success, std::shared_ptr<Ping> ping) { outcomes.push_back({success, Time::frameCount(), std::move(ping)}); };
    }

    std::vector<Ping*> pings;
    std::vector<Outcome> outcomes;
    CheckInternetPing_QV* probe = nullptr;
};

// The reported time has to be from 0 up to 119 ms. The longest wait, 9 frames or 0.15 s, is far
// inside the budget, so it is the reported figure that fails the 150 ms case and not a timeout.
TEST_F(Probe, SucceedsOnlyForAFastReplyWithinTheBudget) {
    const struct {
        const char* name;
        int replyMs;        // what the ping reports
        int answerAfter;    // frames before the ping is done
        bool success;
    } cases[] = {
        {"40 ms on the first frames", 40, 2, true},
        {"119 ms", 119, 3, true},
        {"120 ms", 120, 3, false},
        {"150 ms within the budget", 150, 9, false},
        {"0 ms", 0, 1, true},
        // A failed ping reports -1; that is no reply, however quick.
        {"failed ping, -1", -1, 2, false},
    };
    for (const auto& c : cases) {
        // One probe serves all the cases, so each must leave it idle with its timer at zero, as
        // checked at the end of the loop, or the next request would be dropped or cut short.
        pings.clear();
        outcomes.clear();
        probe->CheckInternetConnection(Record());
        ASSERT_EQ(pings.size(), 1u) << c.name;
        EXPECT_EQ(pings[0]->ip(), "8.8.8.8") << "the configured probe target";
        EXPECT_TRUE(probe->busy);
        Frames(c.answerAfter);
        EXPECT_TRUE(outcomes.empty()) << c.name;
        pings[0]->Finish(c.replyMs);
        Frames(1);
        ASSERT_EQ(outcomes.size(), 1u) << c.name;
        EXPECT_EQ(outcomes[0].success, c.success) << c.name;
        // Seen done at the end of the next frame, and handed over in that same frame.
        EXPECT_EQ(outcomes[0].frame, Time::frameCount()) << c.name;
        EXPECT_EQ(outcomes[0].ping.get(), pings[0]) << "the ping goes to the callback";
        EXPECT_FALSE(probe->busy);
        EXPECT_EQ(probe->tempTime, 0.0f);
    }
}

TEST_F(Probe, NoReplyTimesOutAfterTheBudgetInFrameTime) {
    // The same budget of about one second is 10 frames at 10 a second and 60 at 60, which shows
    // that time is counted and not frames.
    const struct {
        float fps;
        int aboutFrames;
    } cases[] = {{10, 10}, {60, 60}};
    for (const auto& c : cases) {
        outcomes.clear();
        Frames(1, 1.0f / c.fps);   // the first wait counts the frame the probe starts in
        probe->CheckInternetConnection(Record());
        const uint64_t started = Time::frameCount();
        const uint64_t ended = FrameWhen([&] { return !outcomes.empty(); }, 1000, 1.0f / c.fps);
        // FrameWhen gives 0 when the condition never came true within its limit of frames.
        ASSERT_NE(ended, 0u) << c.fps;
        EXPECT_NEAR(double(ended - started), c.aboutFrames, 1.5) << c.fps << " fps";
        EXPECT_FALSE(outcomes[0].success);
        // A timeout still hands over the ping, unanswered.
        EXPECT_FALSE(outcomes[0].ping->isDone());
        EXPECT_FALSE(probe->busy);
    }
    // The budget is network time: a paused game still times out.
    outcomes.clear();
    // Scaled time stands still at 0, so the probe has to count unscaled time to end at all. The
    // scale is global and is put back afterwards.
    Time::SetTimeScale(0);
    probe->CheckInternetConnection(Record());
    EXPECT_NE(FrameWhen([&] { return !outcomes.empty(); }, 200), 0u);
    Time::SetTimeScale(1);
}

TEST_F(Probe, ARequestWhileBusyIsDroppedAndTheNextOneProbes) {
    int dropped = 0;
    probe->CheckInternetConnection(Record());
    // A dropped request is neither answered with a failure nor kept for later: its callback has
    // still not run after the next probe is finished.
    probe->CheckInternetConnection([&](bool, std::shared_ptr<Ping>) { ++dropped; });
    EXPECT_EQ(pings.size(), 1u);
    pings[0]->Finish(30);
    Frames(3);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);

    probe->CheckInternetConnection(Record());
    ASSERT_EQ(pings.size(), 2u);
    pings[1]->Finish(30);
    Frames(2);
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_EQ(dropped, 0);

    // CheckPing ignores busy and leaves it alone.
    probe->CheckInternetConnection(Record());
    probe->CheckPing("1.1.1.1", Record());
    // Two from before, one for the request still waiting, and the last for CheckPing, which went
    // out although the probe was busy.
    ASSERT_EQ(pings.size(), 4u);
    EXPECT_EQ(pings[3]->ip(), "1.1.1.1");
}

TEST_F(Probe, TheFirstLiveInstanceIsRegistered) {
    EXPECT_EQ(CheckInternetPing_QV::_instance.get(), probe);
    auto* second = Make<CheckInternetPing_QV>("Second");
    EXPECT_EQ(CheckInternetPing_QV::_instance.get(), probe);
    // The registration empties when its owner dies and does not pass to the second instance,
    // although that one is still alive. One made afterwards takes the free place. The probe
    // pointer must not be used past this point.
    Destroy(probe->gameObject());
    Frames(1);
    EXPECT_FALSE(CheckInternetPing_QV::_instance);
    auto* third = Make<CheckInternetPing_QV>("Third");
    EXPECT_EQ(CheckInternetPing_QV::_instance.get(), third);
    (void)second;
}

} // namespace
} // namespace rs::test
