#include <set>

#include "platform/net/NetTestSupport.h"
#include "platform/sdk/AnalyticsDelivery.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using storetest::ReadBytes;
using storetest::StoreTempDir;

// A collector that answers with the statuses it is given, in turn, then 200.
class Collector : public LoopbackServer {
public:
    std::vector<int> statuses;
    std::vector<std::string> bodies;
    std::vector<double> at;   // the game's unscaled time of each POST
    std::mutex mutex;

    Collector() {
        server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            bodies.push_back(req.body);
            at.push_back(Time::unscaledTimeAsDouble());
            const std::size_t n = bodies.size() - 1;
            res.status = n < statuses.size() ? statuses[n] : 200;
        });
    }
    // Ids of every event received, counting repeats.
    std::multiset<std::string> Ids() {
        std::lock_guard lock(mutex);
        std::multiset<std::string> ids;
        for (const std::string& body : bodies) {
            std::istringstream in(body);
            for (std::string line; std::getline(in, line);) ids.insert(nlohmann::json::parse(line)["id"].get<std::string>());
        }
        return ids;
    }
};

class AnalyticsDeliveryTest : public NetTest {
protected:
    AnalyticsDeliveryTest() { Reachability::Force(true); }

    AnalyticsDelivery::Settings Settings() {
        AnalyticsDelivery::Settings s;
        s.collectorUrl = collector.Url("/collect");
        s.intervalSeconds = 1;
        s.maxBackoffSeconds = 8;
        s.request = Quick();
        return s;
    }
    void Report(AnalyticsSdk& sdk, int count) {
        for (int i = 0; i < count; ++i) sdk.Report("level_start", {{"level_no", i}});
        sdk.Flush();
    }
    // Frames of game time (fast) until `seconds` of it passed; requests still get real time.
    void Play(AnalyticsDelivery& delivery, double seconds) {
        const double until = Time::unscaledTimeAsDouble() + seconds;
        RunUntil([&] { return Time::unscaledTimeAsDouble() >= until && !delivery.sending(); }, seconds + 5);
    }

    Collector collector;
    StoreTempDir dir;
};

TEST_F(AnalyticsDeliveryTest, ABatchIsDeliveredOnceAndLeavesTheOutboxOnlyThen) {
    AnalyticsSdk sdk(dir / "analytics.jsonl");
    AnalyticsDelivery delivery(Settings(), [&] { return &sdk; });
    engine.AddSystem(&delivery);
    Report(sdk, 3);
    Play(delivery, 0.5);
    sdk.Flush();
    ASSERT_EQ(collector.bodies.size(), 1u);
    EXPECT_EQ(collector.Ids().size(), 3u);
    EXPECT_EQ(ReadBytes(dir / "analytics.jsonl"), "") << "delivered events leave the outbox";

    // Nothing waiting: nothing sent, however long the game runs.
    Play(delivery, 3);
    EXPECT_EQ(collector.bodies.size(), 1u);

    // Later events go in the next batch, once the interval has passed, and only those.
    Report(sdk, 2);
    Play(delivery, 1.5);
    sdk.Flush();
    ASSERT_EQ(collector.bodies.size(), 2u);
    const auto ids = collector.Ids();
    EXPECT_EQ(ids.size(), 5u);
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u) << "each event once";
    EXPECT_GE(collector.at[1] - collector.at[0], 1.0) << "at most one batch an interval";
    engine.RemoveSystem(&delivery);
}

TEST_F(AnalyticsDeliveryTest, FailuresBackOffAndTheEventsWaitForA2xx) {
    collector.statuses = {500, 500, 503, 302};
    AnalyticsSdk sdk(dir / "analytics.jsonl");
    AnalyticsDelivery delivery(Settings(), [&] { return &sdk; });
    engine.AddSystem(&delivery);
    Report(sdk, 4);
    const std::string outbox = ReadBytes(dir / "analytics.jsonl");
    // Longer than the 22 s of waits: once the batch is through nothing more is sent.
    Play(delivery, 40);
    sdk.Flush();
    ASSERT_EQ(collector.bodies.size(), 5u);
    // Waits of 2, 4, 8 (the cap) and 8 seconds after the failures, counted from when each failure
    // came back. Frames run fast while a round trip is in flight, so a slow round trip on a busy
    // machine adds game time to a gap; the upper bound only has to tell the cap from a doubling.
    const double expected[] = {2, 4, 8, 8};
    for (std::size_t i = 0; i < 4; ++i) {
        const double gap = collector.at[i + 1] - collector.at[i];
        EXPECT_GE(gap, expected[i]) << i;
        EXPECT_LT(gap, expected[i] + 4) << i;
    }
    for (const std::string& body : collector.bodies) EXPECT_EQ(body, outbox) << "the same batch each time";
    EXPECT_EQ(ReadBytes(dir / "analytics.jsonl"), "");
    EXPECT_EQ(delivery.failures(), 0);
    EXPECT_TRUE(Log::Contains("delivery failed (HTTP status 500); next try in 2 s"));
    engine.RemoveSystem(&delivery);
}

TEST_F(AnalyticsDeliveryTest, OfflineOrRefusedNothingIsLostAndQuitSendsTheRest) {
    AnalyticsSdk sdk(dir / "analytics.jsonl");
    AnalyticsDelivery delivery(Settings(), [&] { return &sdk; });
    engine.AddSystem(&delivery);
    Reachability::Force(false);
    Report(sdk, 2);
    Play(delivery, 3);
    EXPECT_TRUE(collector.bodies.empty());
    // Events reported in the last frame go out on quit.
    Reachability::Force(true);
    sdk.Report("level_finish", {{"level_no", 1}});
    delivery.FinishOnQuit(2);
    ASSERT_EQ(collector.bodies.size(), 1u);
    EXPECT_EQ(collector.Ids().size(), 3u);
    EXPECT_EQ(ReadBytes(dir / "analytics.jsonl"), "");
    engine.RemoveSystem(&delivery);

    // A collector that is gone: quit gives up in time and keeps every event.
    Report(sdk, 2);
    auto settings = Settings();
    settings.collectorUrl = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/collect";
    AnalyticsDelivery gone(settings, [&] { return &sdk; });
    gone.FinishOnQuit(2);
    sdk.Flush();
    const std::string kept = ReadBytes(dir / "analytics.jsonl");
    EXPECT_EQ(std::count(kept.begin(), kept.end(), '\n'), 2);
}

} // namespace
} // namespace rs::test
