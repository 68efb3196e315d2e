// The real binary against an environment that misbehaves: hang-ups, a reader that goes away,
// lines far longer than any command.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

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
