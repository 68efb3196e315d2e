// The real binary against an environment that misbehaves: hang-ups, a reader that goes away,
// lines far longer than any command.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

json SetProbe(Game& game, int value) {
    return game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "Probe"}, {"type", "int"}, {"value", value}});
}

// The value a fresh run of the game reads back from the data folder.
json StoredProbe(const fs::path& data) {
    Game again(data, {});
    json reply = again.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "Probe"}, {"type", "int"}});
    EXPECT_EQ(again.QuitAndWait(), 0);
    return reply;
}

TEST(HostileEnvironmentE2E, HangUpEndsTheGameWithItsCommit) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        Game game(data, {});
        SetProbe(game, 41);   // queued, not yet committed: no frame has run since
        ASSERT_TRUE(game.process().Signal(SIGHUP));
        EXPECT_EQ(game.WaitExit(), 0) << game.Stderr();
    }
    const json stored = StoredProbe(data);
    EXPECT_EQ(stored["exists"], true);
    EXPECT_EQ(stored["value"], 41);
}

TEST(HostileEnvironmentE2E, AReaderThatGoesAwayEndsTheRunWithItsCommit) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    {
        Game game(data, {});
        SetProbe(game, 42);
        game.process().CloseStdout();
        // Its reply has nowhere to go: the game must stop, not die of SIGPIPE.
        game.process().WriteLine(R"({"cmd":"scene"})");
        EXPECT_EQ(game.WaitExit(), 0) << game.Stderr();
        EXPECT_NE(game.Stderr().find("reply stream is closed"), std::string::npos) << game.Stderr();
    }
    EXPECT_EQ(StoredProbe(data)["value"], 42);
}

TEST(HostileEnvironmentE2E, ALineOverTheCapIsDroppedWholeWithOneReply) {
    TempDir dir;
    Game game(dir.path() / "data", {});
    // Its tail is a valid command on its own; it must not run.
    std::string line(17u << 20, 'x');
    line += R"({"cmd":"pref","op":"set","key":"Tail","type":"int","value":1})";
    ASSERT_TRUE(game.process().WriteLine(line));
    ASSERT_TRUE(game.process().WriteLine(R"({"cmd":"pref","op":"has","key":"Tail"})"));
    const json first = json::parse(game.process().ReadLine().value_or("{}"), nullptr, false);
    EXPECT_EQ(first.value("ok", true), false) << first.dump();
    EXPECT_NE(first.value("error", "").find("too long"), std::string::npos) << first.dump();
    const json second = json::parse(game.process().ReadLine().value_or("{}"), nullptr, false);
    EXPECT_EQ(second.value("ok", false), true) << "the next line gets its own reply: " << second.dump();
    EXPECT_EQ(second.value("value", true), false) << "the long line's tail ran as a command";
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test

namespace rs::test {
namespace {

// Values a component cannot work with are refused with the range it takes; values at the edges
// of those ranges run without a frame that never ends.
TEST(HostileEnvironmentE2E, FieldsSetFromOutsideAreRangeChecked) {
    TempDir dir;
    Game game(dir.path() / "data", {});
    game.ChooseChallengeLevel(20);   // a level with traffic
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    const std::vector<std::tuple<const char*, json, const char*>> refused = {
        {"TrafficSystem.maxVehicles", 1000000, "expected 0 to 200"},
        {"TrafficSystem.maxVehicles", -1, "expected 0 to 200"},
        {"TrafficSystem.spacing", -12, "expected 0.5 to 500"},
        {"TrafficLane.speedLimitKmh", 1e6, "expected 0 to 300"},
        {"GameManager.timeLeft", 2147483647, "expected 0 to 86400"},
        {"GameManager.timeLeft", -2147483648LL, "expected 0 to 86400"},
    };
    for (const auto& [target, value, range] : refused) {
        const json reply = game.Refused({{"cmd", "set"}, {"target", target}, {"value", value}});
        EXPECT_NE(reply.value("error", "").find(range), std::string::npos) << target << ": " << reply.dump();
    }
    for (const auto& [target, value] : std::vector<std::pair<const char*, json>>{
             {"TrafficSystem.maxVehicles", 200}, {"TrafficSystem.spacing", 0.5}, {"TrafficLane.speedLimitKmh", 300},
             {"GameManager.timeLeft", 86400}}) {
        game.Ok({{"cmd", "set"}, {"target", target}, {"value", value}});
    }
    const json step = game.Ok({{"cmd", "step"}, {"frames", 120}});
    EXPECT_LT(step.value("wallSeconds", 1e9), 15.0) << "two seconds of play, not a hang";
    EXPECT_LE(game.Get("TrafficSystem.vehicleCount").get<int>(), 200);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

// Counters stop at the int limit instead of wrapping.
TEST(HostileEnvironmentE2E, CountersAtTheIntLimitSaturate) {
    TempDir dir;
    Game game(dir.path() / "data", {"--scene", "sandbox"});
    game.Ok({{"cmd", "set"}, {"target", "SandboxCounter.seconds"}, {"value", 2147483646}});
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_EQ(game.Get("SandboxCounter.seconds"), 2147483647);
    EXPECT_EQ(game.Get("SandboxCounter.label"), "Seconds: 2147483647");
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
