// Analytics delivery through the real binary: a process killed while the collector holds its
// batch loses no event, and the next run delivers them.

#include <signal.h>

#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "e2e/E2ESupport.h"
#include "platform/net/LoopbackServer.h"

namespace rs::test {
namespace {

// While `stall` is set, a batch is recorded, held and then refused with 503; afterwards batches
// are accepted and their ids kept. Requests are handled off the test's thread, hence the mutex
// around the containers and the atomic flag.
class StallingCollector : public LoopbackServer {
public:
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::atomic<bool> stall{true};
    std::set<std::string> accepted;   // ids of batches answered 200

    StallingCollector() {
        server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex);
                // Recorded before the stall, so Posts() already counts a request that is still
                // unanswered. The lock ends with this block; held through the stall, it would
                // block Posts() too.
                bodies.push_back(req.body);
            }
            if (stall) {
                Stall(10);   // the game is killed meanwhile
                res.status = 503;
                return;
            }
            std::lock_guard lock(mutex);
            std::istringstream in(req.body);
            // The body holds one JSON event per line. As the ids go into a set, an event sent
            // twice still counts once.
            for (std::string line; std::getline(in, line);) accepted.insert(json::parse(line)["id"].get<std::string>());
            res.status = 200;
        });
    }
    std::size_t Posts() {
        std::lock_guard lock(mutex);
        return bodies.size();
    }
};

std::set<std::string> OutboxIds(const fs::path& dir) {
    std::set<std::string> ids;
    std::ifstream in(dir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) {
        // Parsing without exceptions lets a line cut short by the kill be skipped. An event
        // without an id is kept as an empty one, which the test looks for.
        json event = json::parse(line, nullptr, false);
        if (!event.is_discarded()) ids.insert(event.value("id", ""));
    }
    return ids;
}

// Steps the game until the collector has seen `posts` requests (or a few seconds pass).
bool StepUntilPosted(Game& game, StallingCollector& collector, std::size_t posts) {
    // The sleep gives the request real time to travel, since stepping only moves the game's clock.
    // 200 rounds of 10 ms give it at least two seconds.
    for (int i = 0; i < 200 && collector.Posts() < posts; ++i) {
        game.Ok({{"cmd", "step"}, {"frames", 6}});
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return collector.Posts() >= posts;
}

TEST(AnalyticsDeliveryE2E, AKilledProcessMidBatchLosesNoEvent) {
    StallingCollector collector;
    TempDir dir;
    {
        std::ofstream config(dir.path() / "config.json");
        config << json{{"analyticsCollectorUrl", collector.Url("/collect")}, {"analyticsIntervalSeconds", 1}}.dump();
    }
    std::set<std::string> atKill;
    {
        Game game(dir.path(), {});
        game.Ok({{"cmd", "net"}, {"reachable", true}});
        game.ChooseChallengeLevel(0);
        ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
        ASSERT_TRUE(StepUntilPosted(game, collector, 1)) << game.Stderr();
        // The batch is at the collector, unanswered: the process dies here.
        ASSERT_TRUE(game.process().Signal(SIGKILL));
        EXPECT_EQ(game.WaitExit(), -SIGKILL);
        atKill = OutboxIds(dir.path());
    }
    ASSERT_FALSE(atKill.empty()) << "level_start at least";
    EXPECT_TRUE(atKill.count("") == 0) << "every event has its id";

    collector.stall = false;
    {
        // The same directory hands this run the outbox the killed one left.
        Game game(dir.path(), {});
        game.Ok({{"cmd", "net"}, {"reachable", true}});
        // Two, because the unanswered post of the first run is still counted.
        ASSERT_TRUE(StepUntilPosted(game, collector, 2)) << game.Stderr();
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    std::lock_guard lock(collector.mutex);
    for (const std::string& id : atKill) EXPECT_EQ(collector.accepted.count(id), 1u) << id << " was lost";
    // Only the ids from the kill matter here; the second run may have events of its own waiting.
    for (const std::string& id : OutboxIds(dir.path())) EXPECT_EQ(atKill.count(id), 0u) << id << " delivered but still waiting";
}

} // namespace
} // namespace rs::test

namespace rs::test {
namespace {

TEST(NetCommandE2E, ForcesReachabilityAndListsRequests) {
    TempDir dir;
    Game game(dir.path(), {});
    EXPECT_EQ(game.Ok({{"cmd", "net"}, {"reachable", false}})["reachable"], false);
    // Without a "reachable" value the command only asks, and the reply repeats the state forced
    // before.
    EXPECT_EQ(game.Ok({{"cmd", "net"}})["forced"], false);
    game.Refused({{"cmd", "net"}, {"reachable", "yes"}});
    // A JSON null lifts the forcing, so "forced" comes back as null instead of true or false.
    const json back = game.Ok({{"cmd", "net"}, {"reachable", nullptr}});
    EXPECT_TRUE(back["forced"].is_null());
    EXPECT_TRUE(game.Ok({{"cmd", "drain"}, {"what", "requests"}})["entries"].is_array());
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
