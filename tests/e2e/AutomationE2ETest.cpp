// Drives the real roadside binary through its command line and automation protocol.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/E2ESupport.h"
#include "support/Subprocess.h"

namespace rs::test {
namespace {

using namespace std::chrono_literals;

// Runs the binary with just these arguments to the end; returns exit code and output.
struct RunResult {
    // A value no normal exit gives, so a run that never ended can't pass for one that returned 0
    // or 2.
    int code = -1000;
    std::string out;
    std::string err;
};
// Standard error goes to a file beside the data directory, not inside it, so the game's own files
// stay apart from it. Standard output comes back through the pipe.
RunResult RunToEnd(const fs::path& dir, std::vector<std::string> args) {
    const std::string errPath = dir.string() + ".stderr";
    args.insert(args.begin(), ROADSIDE_BINARY);
    RunResult r;
    {
        Subprocess p(std::move(args), errPath);
        EXPECT_TRUE(p.started());
        // With its input closed, a run that reads commands meets the end of input instead of
        // waiting for more.
        p.CloseStdin();
        // Read to the end before waiting: a child that fills the pipe would block on its write and
        // never exit.
        r.out = p.ReadAll();
        auto code = p.Wait();
        EXPECT_TRUE(code.has_value()) << "the game did not exit";
        r.code = code.value_or(-1000);
    }
    r.err = ReadText(errPath);
    std::error_code ec;
    // The error code overload doesn't throw, so a file that can't be removed does not fail the
    // test.
    fs::remove(errPath, ec);
    return r;
}

// Brings an angle into 0 up to 360. fmod keeps the sign, so a yaw going from 350 to 35 gives -315,
// and adding 360 makes it the 45 degrees really turned.
float WrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}

// Each test gets a directory of its own, and the runs within one test share it. That is how
// settings pass from one process to the next.
class AutomationE2E : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "mkdtemp failed"; }
    TempDir dir;
};

// A single process serves the whole test, so the order of the sections matters: the time stepped
// early on counts towards the panel's appearance, and the clicks add up to the total read from the
// settings later.
TEST_F(AutomationE2E, FullSessionAgainstTheSandbox) {
    Game game(dir.path(), {"--scene", "sandbox"});
    ASSERT_TRUE(game.process().started());

    json scene = game.Ok({{"cmd", "scene"}});
    EXPECT_EQ(scene["name"], "sandbox");
    EXPECT_EQ(scene["buildIndex"], 91);

    // The hierarchy as built.
    json root = game.Ok({{"cmd", "find"}, {"path", "Sandbox"}});
    EXPECT_EQ(root["children"], json({"Spinner", "Panel", "Counter", "StartButton"}));
    json spinner = game.Ok({{"cmd", "find"}, {"path", "Sandbox/Spinner"}});
    EXPECT_EQ(spinner["name"], "Spinner");
    EXPECT_EQ(spinner["path"], "Sandbox/Spinner");
    EXPECT_EQ(spinner["active"], true);
    // Looked up by membership, so other components on the object and their order don't matter.
    EXPECT_NE(std::find(spinner["components"].begin(), spinner["components"].end(), "SandboxSpinner"),
              spinner["components"].end())
        << spinner.dump();
    EXPECT_EQ(spinner["localPosition"], json({0.0, 1.0, 5.0}));
    for (const char* key : {"position", "eulerAngles", "localScale"}) EXPECT_EQ(spinner[key].size(), 3u) << key;
    EXPECT_TRUE(spinner["state"].is_object());
    game.Refused({{"cmd", "find"}, {"path", "Sandbox/Nowhere"}});

    // Stepping moves time by whole frames and turns the spinner at 90 degrees a second.
    json before = game.Ok({{"cmd", "step"}, {"frames", 0}});
    json after = game.Ok({{"cmd", "step"}, {"frames", 30}});
    EXPECT_EQ(after["frame"].get<long>() - before["frame"].get<long>(), 30);
    // 30 frames make half a second, so the run steps at 60 frames a second.
    EXPECT_NEAR(after["time"].get<double>() - before["time"].get<double>(), 0.5, 1e-4);
    EXPECT_NEAR(after["unscaledTime"].get<double>() - before["unscaledTime"].get<double>(), 0.5, 1e-4);
    // Taken from the reply fetched before the step; index 1 is the turn about the y axis.
    const float yaw0 = spinner["eulerAngles"][1].get<float>();
    const float yaw1 = game.Ok({{"cmd", "find"}, {"path", "Sandbox/Spinner"}})["eulerAngles"][1].get<float>();
    const float turned = WrapDegrees(yaw1 - yaw0);
    // 90 degrees a second for 0.5 seconds is 45. The difference is wrapped first, as the yaw may
    // pass 360 on the way.
    EXPECT_NEAR(turned, 45.0f, 1.0f) << yaw0 << " -> " << yaw1;
    game.Refused({{"cmd", "step"}, {"frames", -1}});
    game.Refused({{"cmd", "step"}, {"frames", "ten"}});
    game.Refused({{"cmd", "advance"}, {"seconds", -2}});

    // Fields: plain, through a reference, and a type error that leaves the field alone.
    EXPECT_EQ(game.Get("SandboxCounter.label"), "Seconds: 0");
    EXPECT_EQ(game.Get("SandboxCounter.panel"), "Sandbox/Panel");
    // The path goes on through the reference: `panel` leads to an object, and `activeSelf` is read
    // from that object.
    EXPECT_EQ(game.Get("SandboxCounter.panel.activeSelf"), false);
    // The form with a colon names the object first and then the component. It is needed here
    // because more than one object carries a SandboxButton.
    EXPECT_EQ(game.Get("Sandbox/StartButton:SandboxButton.interactable"), true);
    // Wrong types and numbers the field can't hold are refused, not converted.
    const std::vector<std::pair<const char*, json>> badValues = {
        {"SandboxCounter.showPanelAt", "three"}, {"SandboxCounter.showPanelAt", 2.5},
        {"SandboxCounter.showPanelAt", 1e20},    {"SandboxCounter.showPanelAt", 4294967296LL},
        {"SandboxCounter.label", 7},             {"SandboxSpinner.degreesPerSecond", 1e300},
        {"SandboxSpinner.axis", {0, 1}},         {"SandboxSpinner.axis", {1e300, 0, 0}},
        {"SandboxCounter.panel", "Sandbox/Nowhere"},
    };
    // The numbers sit just where a careless conversion would let them in: 2.5 would lose its half,
    // 4294967296 is 2 to the 32nd and would become 0 if cut to 32 bits, and 1e300 is far above the
    // largest float, about 3.4e38. The axis is tried both with too few components and with one too
    // large.
    for (const auto& [target, value] : badValues) {
        game.Refused({{"cmd", "set"}, {"target", target}, {"value", value}});
    }
    // Read back after the refusals, to show that a rejected value did not reach the field even in
    // part.
    EXPECT_EQ(game.Get("SandboxSpinner.axis"), json({0.0, 1.0, 0.0}));
    EXPECT_EQ(game.Get("SandboxCounter.label"), "Seconds: 0");
    game.Refused({{"cmd", "get"}, {"target", "SandboxCounter.nosuchField"}});
    game.Refused({{"cmd", "get"}, {"target", "NoSuchComponent.x"}});
    // A set without a value is an error, not a way to clear the field.
    game.Refused({{"cmd", "set"}, {"target", "SandboxCounter.seconds"}});
    EXPECT_EQ(game.Get("SandboxCounter.showPanelAt"), 3);
    EXPECT_EQ(game.Ok({{"cmd", "set"}, {"target", "SandboxSpinner.degreesPerSecond"}, {"value", 180}})["value"], 180.0);

    // The hidden panel's button can't be clicked until the counter reveals it.
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", "Sandbox/Panel"}})["active"], false);
    game.Refused({{"cmd", "click"}, {"path", "Sandbox/Panel/Button"}});
    int advances = 0;
    // The loop is bounded, so a panel that never shows ends in the assertion below instead of a
    // hang. While the panel is hidden the count has to stay under three.
    while (game.Get("SandboxCounter.panel.activeSelf") != true && advances < 20) {
        EXPECT_LT(game.Get("SandboxCounter.seconds").get<int>(), 3);
        game.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
        ++advances;
    }
    ASSERT_EQ(game.Get("SandboxCounter.panel.activeSelf"), true) << "the panel never showed";
    // The 30 frames stepped earlier used up 0.5 of the three seconds. The other 2.5 take five
    // advances of 0.5, and the bound leaves room for one more if rounding delays the last second.
    EXPECT_GE(advances, 5);  // three seconds of counting, from half a second in
    EXPECT_EQ(game.Get("SandboxCounter.seconds"), 3);
    EXPECT_EQ(game.Get("SandboxCounter.label"), "Seconds: 3");
    json panel = game.Ok({{"cmd", "find"}, {"path", "Sandbox/Panel"}});
    EXPECT_EQ(panel["active"], true);
    EXPECT_EQ(panel["children"], json({"Button"}));
    game.Ok({{"cmd", "click"}, {"path", "Sandbox/Panel/Button"}});
    EXPECT_EQ(game.Get("Sandbox/Panel/Button:SandboxButton.clicks"), 1);

    // Not interactable: refused and nothing counted; interactable again: it counts.
    game.Ok({{"cmd", "set"}, {"target", "Sandbox/StartButton:SandboxButton.interactable"}, {"value", false}});
    game.Refused({{"cmd", "click"}, {"path", "Sandbox/StartButton"}});
    // The refused click must not have reached the button, so its count is still zero.
    EXPECT_EQ(game.Get("Sandbox/StartButton:SandboxButton.clicks"), 0);
    game.Ok({{"cmd", "set"}, {"target", "Sandbox/StartButton:SandboxButton.interactable"}, {"value", true}});
    game.Ok({{"cmd", "click"}, {"path", "Sandbox/StartButton"}});
    EXPECT_EQ(game.Get("Sandbox/StartButton:SandboxButton.clicks"), 1);
    game.Refused({{"cmd", "click"}, {"path", "Sandbox/Counter"}});  // nothing to click there
    game.Refused({{"cmd", "click"}, {"path", "Sandbox/Nowhere"}});
    json clicks = game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "SandboxClicks"}});
    // One click on the panel's button and one on the start button: both add to the same setting,
    // while each component's own `clicks` stands at 1.
    EXPECT_EQ(clicks["value"], 2);
    EXPECT_EQ(clicks["exists"], true);

    // Input is queued for the next frames.
    game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "down"}});
    game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "up"}});
    game.Ok({{"cmd", "key"}, {"key", "Space"}, {"state", "tap"}});
    // A bad key name or state is refused when the command arrives, before a frame could pick it
    // up.
    game.Refused({{"cmd", "key"}, {"key", "NoSuchKey"}, {"state", "tap"}});
    game.Refused({{"cmd", "key"}, {"key", "W"}, {"state", "sideways"}});
    game.Ok({{"cmd", "pointer"}, {"x", 100}, {"y", 200}, {"state", "down"}});
    game.Ok({{"cmd", "pointer"}, {"x", 120.5}, {"y", 210}, {"state", "move"}});
    game.Ok({{"cmd", "pointer"}, {"x", 120.5}, {"y", 210}, {"state", "up"}});
    game.Refused({{"cmd", "pointer"}, {"x", "left"}, {"y", 0}, {"state", "down"}});
    game.Refused({{"cmd", "pointer"}, {"x", 1e300}, {"y", 0}, {"state", "down"}});
    // Lets the queued input run through the game. This section checks only that the commands are
    // accepted or refused, not what the input does.
    game.Ok({{"cmd", "step"}, {"frames", 2}});

    // Settings, typed.
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Name"}, {"type", "string"}, {"value", "road"}});
    // No type is given here, so the reply has to report the one the setting was stored with.
    json name = game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Name"}});
    EXPECT_EQ(name["value"], "road");
    EXPECT_EQ(name["type"], "string");
    game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Speed"}, {"type", "float"}, {"value", 2.5}});
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Speed"}, {"type", "float"}})["value"], 2.5);
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "has"}, {"key", "E2E.Name"}})["value"], true);
    json keys = game.Ok({{"cmd", "pref"}, {"op", "keys"}})["keys"];
    for (const char* k : {"E2E.Name", "E2E.Speed", "SandboxClicks"}) {
        EXPECT_NE(std::find(keys.begin(), keys.end(), k), keys.end()) << k << " not in " << keys.dump();
    }
    game.Ok({{"cmd", "pref"}, {"op", "delete"}, {"key", "E2E.Name"}});
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "has"}, {"key", "E2E.Name"}})["value"], false);
    // An absent key is not an error: the reply holds the empty value of the requested type, and
    // only "exists" tells it from a stored one.
    json missing = game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Name"}, {"type", "string"}});
    EXPECT_EQ(missing["exists"], false);
    EXPECT_EQ(missing["value"], "");
    game.Refused({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.N"}, {"type", "int"}, {"value", "many"}});
    // 1e12 is more than a 32-bit integer holds, about 2.1e9, and 1e300 on the next line is more
    // than a float holds.
    game.Refused({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.N"}, {"type", "int"}, {"value", 1e12}});
    game.Refused({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.N"}, {"type", "float"}, {"value", 1e300}});
    game.Refused({{"cmd", "pref"}, {"op", "set"}, {"key", ""}, {"type", "int"}, {"value", 1}});
    game.Refused({{"cmd", "pref"}, {"op", "rename"}, {"key", "E2E.N"}});
    // The refused writes all aimed at this key or at an empty one, so its absence shows that none
    // of them left an entry behind.
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "has"}, {"key", "E2E.N"}})["value"], false);

    // Drains hand each entry out once.
    json log = game.Ok({{"cmd", "drain"}, {"what", "log"}})["entries"];
    ASSERT_TRUE(log.is_array());
    EXPECT_FALSE(log.empty());
    for (const json& e : log) EXPECT_TRUE(e.contains("level") && e.contains("text")) << e.dump();
    // The second drain follows at once, so it finds nothing new and must return an empty list, not
    // the same entries again.
    EXPECT_EQ(game.Ok({{"cmd", "drain"}, {"what", "log"}})["entries"], json::array());
    for (const char* what : {"analytics", "toasts", "urls", "ads", "sounds", "haptics"}) {
        // What these hold depends on the session, so only the shape of the reply is checked.
        EXPECT_TRUE(game.Ok({{"cmd", "drain"}, {"what", what}})["entries"].is_array()) << what;
    }
    game.Refused({{"cmd", "drain"}, {"what", "everything"}});

    // Bad lines are answered and the session goes on.
    for (const char* line : {"{not json", "[1, 2, 3]", "42", "{\"cmd\": 5}", "{}", "{\"cmd\":\"fly\"}",
                             "{\"cmd\":\"find\"}", "{\"cmd\":\"load\",\"index\":99}",
                             "{\"cmd\":\"load\",\"scene\":\"nosuch\"}"}) {
        // Sent as raw text, since some of these lines aren't valid JSON or aren't objects. The
        // default of true makes a reply without an "ok" field fail as well.
        json reply = game.SendLine(line);
        EXPECT_EQ(reply.value("ok", true), false) << line << " -> " << reply.dump();
        EXPECT_TRUE(reply.contains("error")) << line;
    }
    // The failed loads among those lines must have left the current scene in place.
    EXPECT_EQ(game.Ok({{"cmd", "scene"}})["name"], "sandbox");

    // Reloading starts the scene afresh.
    EXPECT_EQ(game.Ok({{"cmd", "load"}, {"index", 91}})["name"], "sandbox");
    EXPECT_EQ(game.Get("SandboxCounter.seconds"), 0);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", "Sandbox/Panel"}})["active"], false);
    EXPECT_EQ(game.Ok({{"cmd", "load"}, {"scene", "sandbox"}})["buildIndex"], 91);

    EXPECT_EQ(game.QuitAndWait(), 0);
    // Read after the exit, so anything printed past the last reply would show up here.
    EXPECT_EQ(game.process().ReadAll(2s), "") << "nothing may follow the reply to quit";
}

// Three runs over one directory: the first writes, the second reads and then wipes, and the third
// sees only what was written after the wipe.
TEST_F(AutomationE2E, SettingsWrittenInOneRunAreReadInTheNext) {
    {
        Game game(dir.path(), {"--scene", "sandbox"});
        game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Best"}, {"type", "int"}, {"value", 41}});
        game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Plate"}, {"type", "string"}, {"value", "RS 01"}});
        game.Ok({{"cmd", "click"}, {"path", "Sandbox/StartButton"}});
        game.Ok({{"cmd", "click"}, {"path", "Sandbox/StartButton"}});
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "settings.db"));
    EXPECT_TRUE(fs::exists(dir.path() / "roadside.log"));
    {
        Game game(dir.path(), {"--scene", "sandbox"});
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Best"}})["value"], 41);
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Plate"}})["value"], "RS 01");
        // The button adds to what the last run saved.
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "SandboxClicks"}})["value"], 2);
        game.Ok({{"cmd", "click"}, {"path", "Sandbox/StartButton"}});
        // Deletes the click count just raised along with the rest, so the one key set next is all
        // the third run may find.
        game.Ok({{"cmd", "pref"}, {"op", "deleteAll"}});
        game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Only"}, {"type", "int"}, {"value", 1}});
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    {
        Game game(dir.path(), {"--scene", "sandbox"});
        EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "keys"}})["keys"], json({"E2E.Only"}));
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
}

// No quit command is sent: closing the input is the only signal to stop, and the setting must
// still reach the next run.
TEST_F(AutomationE2E, EndOfInputEndsAnAutomationRunCleanlyAndSaves) {
    {
        Game game(dir.path(), {});
        game.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Unsaved"}, {"type", "int"}, {"value", 7}});
        game.process().CloseStdin();
        EXPECT_EQ(game.WaitExit(), 0);
        EXPECT_EQ(game.process().ReadAll(2s), "");
    }
    Game game(dir.path(), {});
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Unsaved"}})["value"], 7);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(AutomationE2E, TerminatingAPacedRunExitsCleanly) {
    {
        // Stores a value before the runs that are ended by signals, so the last run can show that
        // they left the settings intact.
        Game seed(dir.path(), {});
        seed.Ok({{"cmd", "pref"}, {"op", "set"}, {"key", "E2E.Seed"}, {"type", "string"}, {"value", "kept"}});
        EXPECT_EQ(seed.QuitAndWait(), 0);
    }
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        const fs::path log = dir.path() / "roadside.log";
        std::error_code ec;
        // Without this the second round would find the start line of the first one's log and send
        // its signal too early.
        fs::remove(log, ec);
        // Without automation the game takes no commands from the test, so a signal is what ends
        // it.
        Game game(dir.path(), {}, /*automation=*/false);
        ASSERT_TRUE(game.process().started());
        // The signal handlers are in place once the log file has been opened.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (ReadText(log).find("Roadside starting") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
        }
        std::this_thread::sleep_for(300ms);
        // A wait of zero only polls: no value means that the process is still running.
        EXPECT_FALSE(game.process().Wait(0ms).has_value()) << "a paced run without a limit must keep going";
        ASSERT_TRUE(game.process().Signal(sig));
        // Zero shows that the game handled the signal and left by itself; a process killed by it
        // would not report a normal exit.
        EXPECT_EQ(game.WaitExit(), 0) << game.Stderr();
        EXPECT_EQ(game.process().ReadAll(2s), "");
        EXPECT_NE(ReadText(log).find("Roadside stopping"), std::string::npos) << ReadText(log);
    }
    Game game(dir.path(), {});
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "E2E.Seed"}})["value"], "kept");
    EXPECT_EQ(game.QuitAndWait(), 0);
}

TEST_F(AutomationE2E, LimitedRunsExitQuietly) {
    const std::string data = dir.path().string();
    // One limit counts frames, the other seconds at a chosen rate. Both runs have to end by
    // themselves and leave standard output empty.
    for (const auto& limit : std::vector<std::vector<std::string>>{{"--frames", "600"}, {"--seconds", "2", "--fps", "30"}}) {
        std::vector<std::string> args = {"--headless", "--data-dir", data};
        args.insert(args.end(), limit.begin(), limit.end());
        RunResult r = RunToEnd(dir.path(), args);
        EXPECT_EQ(r.code, 0) << limit[0] << "\n" << r.err;
        EXPECT_EQ(r.out, "") << limit[0];
    }
}

TEST_F(AutomationE2E, CommandLineErrors) {
    const std::string data = dir.path().string();
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const std::vector<Case> cases = {
        {{"--help"}, 0},
        {{"--headless", "--fps", "0", "--frames", "1", "--data-dir", data}, 2},
        {{"--headless", "--fps", "fast", "--frames", "1", "--data-dir", data}, 2},
        {{"--headless", "--frames", "-3", "--data-dir", data}, 2},
        {{"--headless", "--seconds", "-1", "--data-dir", data}, 2},
        {{"--headless", "--bogus", "--frames", "1", "--data-dir", data}, 2},
        {{"--headless", "--frames", "--data-dir", data}, 2},
    };
    // In the last case --frames has no number after it: the next word is already another option.
    // That is a usage error like the others, with exit code 2.
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        RunResult r = RunToEnd(dir.path(), c.args);
        EXPECT_EQ(r.code, c.code) << r.err;
        // Help is asked for and goes to standard output, while a usage error goes to standard
        // error.
        if (c.code == 0) EXPECT_NE(r.out.find("--data-dir"), std::string::npos) << "help lists the options";
        else EXPECT_FALSE(r.err.empty()) << "a usage error says what was wrong";
    }

    // The README's options table names every option the help lists.
    const std::string readme = ReadText(ROADSIDE_README);
    const std::string help = RunToEnd(dir.path(), {"--help"}).out;
    std::istringstream lines(help);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        const auto dash = line.find("--");
        // Keeps only lines that start with an option: before the first "--" there may be just
        // spaces, dashes, commas and the letter h. So "  -h, --help" counts, while a sentence that
        // mentions an option further on is passed over.
        if (dash == std::string::npos || line.find_first_not_of(" -h,") < dash) continue;
        // Cuts the option at the next space or tab, so "--fps N" gives "--fps". With neither after
        // it, the rest of the line is taken.
        const std::string option = line.substr(dash, line.find_first_of(" \t", dash) - dash);
        ++options;
        // Only the opening backtick is matched, so the README may show a value after the option's
        // name inside the same quotes.
        EXPECT_NE(readme.find("`" + option), std::string::npos) << option << " is missing from README.md";
    }
    // Keeps the check above from passing unnoticed if the help's layout changes and no line is
    // recognised.
    EXPECT_GT(options, 10);

    // A scene that doesn't exist stops the run at the start: the name appears on standard error,
    // and standard output, which carries the replies, stays empty.
    RunResult r = RunToEnd(dir.path(), {"--headless", "--automation", "--scene", "nosuch", "--data-dir", data});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.err.find("nosuch"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

} // namespace
} // namespace rs::test
