// The windowed game on a virtual X server: it opens, draws the sandbox world and its HUD,
// takes screenshots on command, and falls back to headless without a display.

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <thread>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "support/Subprocess.h"
#include "window/XWindow.h"
#include "window/WindowTestSupport.h"

using namespace rs::test::window;
using rs::test::Subprocess;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

int RunToEnd(std::vector<std::string> args, const fs::path& errPath) {
    Subprocess p(std::move(args), errPath.string());
    p.CloseStdin();
    p.ReadAll(std::chrono::seconds(30));
    return p.Wait(std::chrono::seconds(30)).value_or(-1000);
}

json Ask(Subprocess& game, const json& command) {
    if (!game.WriteLine(command.dump())) return {{"ok", false}, {"error", "game gone"}};
    const auto line = game.ReadLine(std::chrono::seconds(60));
    return line ? json::parse(*line, nullptr, false) : json{{"ok", false}, {"error", "no reply"}};
}

} // namespace

TEST(WindowSmoke, DrawsTheSandboxWorldAndHud) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    WindowedGame game(dir.path);
    const json step = game.Send({{"cmd", "step"}, {"frames", 120}});
    ASSERT_EQ(step["ok"], true) << step.dump() << "\n" << game.Stderr();

    const json label = game.Send({{"cmd", "get"}, {"target", "HUD/Panel/Seconds:Text.text"}});
    ASSERT_EQ(label["ok"], true) << label.dump();
    EXPECT_EQ(label["value"].get<std::string>().rfind("Seconds: ", 0), 0u) << label.dump();
    EXPECT_NE(label["value"], "Seconds: 0") << "two seconds in, the label follows the counter";

    const fs::path data = dir.path / "data";
    const json reply = game.Send({{"cmd", "screenshot"}, {"file", "smoke.png"}});
    ASSERT_EQ(reply["ok"], true) << reply.dump();
    EXPECT_EQ(reply["width"], 1280);
    EXPECT_EQ(reply["height"], 720);
    EXPECT_EQ(fs::path(reply["path"].get<std::string>()), fs::absolute(data / "smoke.png"));
    const fs::path shot = data / "smoke.png";
    std::error_code ec;   // kept in the build folder for people to look at
    fs::copy_file(shot, ROADSIDE_SMOKE_PNG, fs::copy_options::overwrite_existing, ec);
    const Picture p = Picture::Load(shot);
    ASSERT_EQ(p.width, 1280) << "the file decodes at the window's size";
    ASSERT_EQ(p.height, 720);
    EXPECT_GT(p.Variance(0, 0, p.width, p.height), 100.0) << "not one colour";
    // The world: the lower part of the view holds ground, road and props.
    EXPECT_GT(p.Variance(0, 300, 1280, 420), 100.0) << "world region drawn";
    // The HUD panel at the top left (24 px in, 360 x 110): dark backing, white label, yellow bar.
    EXPECT_GT(p.Variance(24, 24, 360, 110), 200.0) << "HUD region drawn";
    EXPECT_GT(p.Bright(40, 34, 320, 50, 200), 150) << "the label's text is there";
    // Across the sky above the HUD's reach sits the clear colour, not garbage.
    EXPECT_LT(p.Variance(600, 10, 600, 60), 30.0) << "the sky is one calm colour";

    const json half = game.Send({{"cmd", "screenshot"}, {"file", "half.png"}, {"scale", 0.5}});
    ASSERT_EQ(half["ok"], true) << half.dump();
    const Picture small = Picture::Load(data / "half.png");
    EXPECT_EQ(small.width, 640);
    EXPECT_EQ(small.height, 360);

    // Only new plain names in the data folder: nothing outside it, nothing of the game's own,
    // nothing through a link, nothing over an existing file.
    const auto storeHeader = [&] { return ReadText(data / "settings.db").substr(0, 16); };
    ASSERT_EQ(storeHeader(), std::string("SQLite format 3\0", 16));
    fs::create_symlink(dir.path / "outside.png", data / "link.png");
    const std::vector<json> refused = {
        {{"cmd", "screenshot"}, {"file", ""}},
        {{"cmd", "screenshot"}, {"file", std::string("a\0b.png", 7)}},
        {{"cmd", "screenshot"}},
        {{"cmd", "screenshot"}, {"file", 7}},
        {{"cmd", "screenshot"}, {"file", (dir.path / "x.png").string()}},
        {{"cmd", "screenshot"}, {"file", "/etc/roadside.png"}},
        {{"cmd", "screenshot"}, {"file", "../x.png"}},
        {{"cmd", "screenshot"}, {"file", ".."}},
        {{"cmd", "screenshot"}, {"file", "link.png"}},
        {{"cmd", "screenshot"}, {"file", "smoke.png"}},
        {{"cmd", "screenshot"}, {"file", "settings.db"}},
        {{"cmd", "screenshot"}, {"file", "settings.db-wal"}},
        {{"cmd", "screenshot"}, {"file", "roadside.log"}},
        {{"cmd", "screenshot"}, {"file", "x.png"}, {"scale", 0}},
        {{"cmd", "screenshot"}, {"file", "x.png"}, {"scale", "big"}},
        {{"cmd", "screenshot"}, {"file", "x.png"}, {"scale", 1e9}},
    };
    for (const json& r : refused) {
        const json answer = game.Send(r);
        EXPECT_EQ(answer["ok"], false) << r.dump() << " -> " << answer.dump();
        EXPECT_TRUE(answer.contains("error")) << answer.dump();
    }
    EXPECT_FALSE(fs::exists(dir.path / "outside.png")) << "the link was followed";
    EXPECT_FALSE(fs::exists(data / "x.png"));
    EXPECT_EQ(Picture::Load(shot).width, 1280) << "the existing picture is untouched";
    EXPECT_EQ(storeHeader(), std::string("SQLite format 3\0", 16)) << "the store is still a store";
    EXPECT_FALSE(fs::exists(dir.path / "x.png"));
    EXPECT_EQ(game.Send({{"cmd", "scene"}})["name"], "sandbox") << "still running";
    EXPECT_EQ(game.Quit(), 0) << game.Stderr();
    const std::string err = game.Stderr();
    EXPECT_NE(err.find("First frame presented after"), std::string::npos) << err;
    // Without a sound card the audio library's own complaints stay off the terminal.
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

TEST(WindowSmoke, WindowSizeOptionSetsThePicture) {
    TempDir dir;
    WindowedGame game(dir.path, {"--window", "800x600"});
    ASSERT_EQ(game.Send({{"cmd", "step"}, {"frames", 3}})["ok"], true) << game.Stderr();
    const json reply = game.Send({{"cmd", "screenshot"}, {"file", "s.png"}});
    EXPECT_EQ(reply["width"], 800) << reply.dump();
    EXPECT_EQ(reply["height"], 600) << reply.dump();
    EXPECT_EQ(game.Quit(), 0);
}

TEST(WindowSmoke, EndOfInputEndsAWindowedAutomationRun) {
    TempDir dir;
    VirtualDisplay display("1280x720");
    ASSERT_FALSE(display.name().empty()) << display.error();
    const int code = RunToEnd(OnDisplay(display, {ROADSIDE_BINARY, "--automation", "--data-dir", (dir.path / "data").string()}),
                              dir.path / "err.txt");
    EXPECT_EQ(code, 0) << ReadText(dir.path / "err.txt");
}

// Without a session bus the window's libraries would fork to launch one of the game's own, from
// a process whose other threads may hold locks the child then waits on for ever.
TEST(WindowSmoke, AWindowLaunchesNoSessionBus) {
    TempDir dir;
    const fs::path bin = dir.path / "bin", runtime = dir.path / "runtime", marker = dir.path / "launched";
    fs::create_directories(bin);
    fs::create_directories(runtime);
    {
        std::ofstream launcher(bin / "dbus-launch");
        launcher << "#!/bin/sh\ntouch '" << marker.string() << "'\nexit 1\n";
    }
    fs::permissions(bin / "dbus-launch", fs::perms::owner_all);
    VirtualDisplay display("1280x720");
    ASSERT_FALSE(display.name().empty()) << display.error();
    const char* path = std::getenv("PATH");
    const std::vector<std::string> args =
        OnDisplay(display, {"/usr/bin/env", "-u", "DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR=" + runtime.string(),
                            "PATH=" + bin.string() + ":" + (path ? path : "/usr/bin:/bin"), ROADSIDE_BINARY, "--frames",
                            "5", "--data-dir", (dir.path / "data").string()});
    const fs::path err = dir.path / "err.txt";
    EXPECT_EQ(RunToEnd(args, err), 0) << ReadText(err);
    EXPECT_NE(ReadText(err).find("First frame presented after"), std::string::npos) << ReadText(err);
    EXPECT_FALSE(fs::exists(marker)) << "a session bus was launched";
}

TEST(WindowSmoke, NoDisplayRunsHeadless) {
    TempDir dir;
    const fs::path err = dir.path / "err.txt";
    const int code = RunToEnd({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", ROADSIDE_BINARY, "--frames", "5",
                               "--data-dir", (dir.path / "data").string()},
                              err);
    EXPECT_EQ(code, 0) << ReadText(err);
    EXPECT_NE(ReadText(err).find("running headless"), std::string::npos) << ReadText(err);
}

// An X server that takes the connection and never answers: the window's start-up waits on it for
// as long as it is open, whatever the machine's speed.
struct SilentDisplay {
    SilentDisplay() {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 4) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
            return;
        }
        // Display N is TCP port 6000 + N; ephemeral ports lie above that.
        const int port = ntohs(a.sin_port);
        if (port > 6000) name = "127.0.0.1:" + std::to_string(port - 6000);
    }
    ~SilentDisplay() {
        if (fd >= 0) ::close(fd);
    }
    int fd = -1;
    std::string name;
};

// A window that does not come up in time is given up: the game runs headless, it does not hang.
TEST(WindowSmoke, AWindowThatTakesTooLongIsGivenUp) {
    TempDir dir;
    const fs::path err = dir.path / "err.txt";
    SilentDisplay display;
    ASSERT_FALSE(display.name.empty()) << "no loopback listener";
    const int code = RunToEnd({"/usr/bin/env", "-u", "WAYLAND_DISPLAY", "-u", "XAUTHORITY", "DISPLAY=" + display.name,
                               ROADSIDE_BINARY, "--window-timeout", "1", "--frames", "5", "--data-dir",
                               (dir.path / "data").string()},
                              err);
    EXPECT_EQ(code, 0) << ReadText(err);
    EXPECT_NE(ReadText(err).find("the window did not open within 1 s; running headless"), std::string::npos)
        << ReadText(err);
}

TEST(WindowSmoke, BadWindowSizesAreUsageErrors) {
    TempDir dir;
    for (const char* size : {"", "1280", "x720", "1280x", "12x720", "1280x99999", "ax b", "-5x-5", "1280x720x3"}) {
        const int code = RunToEnd({ROADSIDE_BINARY, "--headless", "--frames", "1", "--window", size, "--data-dir",
                                   (dir.path / "data").string()},
                                  dir.path / "err.txt");
        EXPECT_EQ(code, 2) << "--window '" << size << "': " << ReadText(dir.path / "err.txt");
    }
}

// Closing the window ends the run like quit does: the running level's play time is banked.
TEST(WindowSmoke, ClosingTheWindowBanksTheLevelsPlayTime) {
    TempDir dir;
    const fs::path data = dir.path / "data";
    {
        VirtualDisplay display("1280x720");
        ASSERT_FALSE(display.name().empty()) << display.error();
        Subprocess game(OnDisplay(display, {ROADSIDE_BINARY, "--automation", "--data-dir", data.string()}),
                        (dir.path / "err.txt").string());
        for (const auto& [key, value] : {std::pair<const char*, int>{"Mode", 1}, {"CurrentLevel", 3}, {"LevelsUnlocked", 3}}) {
            ASSERT_EQ(Ask(game, {{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}})["ok"], true)
                << ReadText(dir.path / "err.txt");
        }
        ASSERT_EQ(Ask(game, {{"cmd", "load"}, {"scene", "game"}})["name"], "game") << ReadText(dir.path / "err.txt");
        Ask(game, {{"cmd", "step"}, {"frames", 30}});
        ASSERT_EQ(Ask(game, {{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}})["ok"], true);
        std::this_thread::sleep_for(std::chrono::milliseconds(2600));
        ASSERT_TRUE(CloseWindowNamed(display.name(), "Roadside")) << "no window called Roadside on " << display.name();
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)).value_or(-1000), 0) << ReadText(dir.path / "err.txt");
    }
    Subprocess again({ROADSIDE_BINARY, "--headless", "--automation", "--data-dir", data.string()},
                     (dir.path / "err2.txt").string());
    const json time = Ask(again, {{"cmd", "pref"}, {"op", "get"}, {"key", "GameTime"}, {"type", "int"}});
    EXPECT_GE(time.value("value", -1), 2) << time.dump() << ReadText(dir.path / "err.txt");
    Ask(again, {{"cmd", "quit"}});
    EXPECT_EQ(again.Wait(std::chrono::seconds(30)).value_or(-1000), 0);
}

// Compiled programs are kept between starts: a start with them draws what a start without them
// drew, and a kept file that was cut or damaged is compiled again and replaced, not used.
TEST(WindowSmoke, KeptProgramsDrawTheSamePictureAndDamagedOnesAreRebuilt) {
    TempDir dir;
    const fs::path cache = dir.path / "cache", programs = cache / "roadside" / "programs";
    VirtualDisplay display("1280x720");
    ASSERT_FALSE(display.name().empty()) << display.error();
    const auto shoot = [&](const std::string& name) {
        const fs::path err = dir.path / (name + ".err");
        Subprocess game(OnDisplay(display, {"/usr/bin/env", "XDG_CACHE_HOME=" + cache.string(), ROADSIDE_BINARY,
                                            "--automation", "--scene", "sandbox", "--ads", "off", "--data-dir",
                                            (dir.path / "data").string()}),
                        err.string());
        EXPECT_EQ(Ask(game, {{"cmd", "step"}, {"frames", 30}})["ok"], true) << ReadText(err);
        EXPECT_EQ(Ask(game, {{"cmd", "screenshot"}, {"file", name + ".png"}})["ok"], true) << ReadText(err);
        Ask(game, {{"cmd", "quit"}});
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)).value_or(-1000), 0) << ReadText(err);
        return Picture::Load(dir.path / "data" / (name + ".png"));
    };
    const auto kept = [&] {
        std::vector<fs::path> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(programs, ec)) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    };
    const Picture compiled = shoot("compiled");
    ASSERT_GT(compiled.width, 0);
    const std::vector<fs::path> files = kept();
    ASSERT_GE(files.size(), 3u) << "the interface's and the world's programs are kept";
    for (const fs::path& f : files) EXPECT_EQ(ReadText(f).substr(0, 4), "RSPB") << f;

    // One cut short, one with a byte flipped past its header, one that is no such file at all.
    const std::string first = ReadText(files[0]);
    std::ofstream(files[0], std::ios::binary | std::ios::trunc) << first.substr(0, first.size() / 2);
    std::string second = ReadText(files[1]);
    second[second.size() - 5] = char(second[second.size() - 5] ^ 0x40);
    std::ofstream(files[1], std::ios::binary | std::ios::trunc) << second;
    std::ofstream(files[2], std::ios::binary | std::ios::trunc) << "not a program";
    const Picture repaired = shoot("repaired");
    const Picture warm = shoot("warm");
    for (const Picture* p : {&repaired, &warm}) {
        ASSERT_EQ(p->width, compiled.width);
        ASSERT_EQ(p->height, compiled.height);
        // The software rasteriser's threads may round a few edge pixels by one level differently
        // from run to run, and the window runs real-time frames until the first command comes,
        // so on a slow start the sandbox's spinning box, sparks and clock have moved on a little
        // (three seconds of it change 2 % of the picture); a program gone wrong is off
        // everywhere it draws.
        EXPECT_LE(p->PixelsOff(compiled, 2), p->rgb.size() / 3 / 100) << "the same frame draws the same picture from kept programs";
    }
    EXPECT_EQ(kept(), files) << "no file more, none lost, no temporary left";
    EXPECT_EQ(ReadText(files[0]), first) << "the cut file is whole again";
    EXPECT_EQ(ReadText(files[2]).substr(0, 4), "RSPB");
}

// A plain start shows its title card first: the picture is on screen before the home scene
// behind it is built, and the menu follows.
TEST(WindowSmoke, TheTitleCardIsOnScreenBeforeTheHomeSceneBuilds) {
    TempDir dir;
    VirtualDisplay display("1280x720");
    ASSERT_FALSE(display.name().empty()) << display.error();
    const fs::path err = dir.path / "err.txt";
    EXPECT_EQ(RunToEnd(OnDisplay(display, {ROADSIDE_BINARY, "--frames", "6", "--data-dir", (dir.path / "data").string()}), err), 0)
        << ReadText(err);
    const std::string log = ReadText(err);
    const auto first = log.find("First frame presented after"), startup = log.find("Loading scene 'startup'"),
               home = log.find("Loading scene 'home'"), shown = log.find("Scene 'home' on screen");
    ASSERT_NE(first, std::string::npos) << log;
    ASSERT_NE(home, std::string::npos) << log;
    EXPECT_LT(startup, first) << log;
    EXPECT_LT(first, home) << log;
    EXPECT_NE(shown, std::string::npos) << log;
}

// The window itself, read back from the X server, shows the frame a screenshot draws, at every
// quality level: each takes its own way from the world's picture to the window (a plain copy,
// or the edge smoothing).
TEST(WindowSmoke, TheWindowShowsTheFrameAtEveryQualityLevel) {
    for (const int quality : {1, 2, 3}) {
        SCOPED_TRACE("quality " + std::to_string(quality));
        TempDir dir;
        const fs::path data = dir.path / "data", err = dir.path / "err.txt";
        VirtualDisplay display("1280x720");
        ASSERT_FALSE(display.name().empty()) << display.error();
        Subprocess game(OnDisplay(display, {ROADSIDE_BINARY, "--automation", "--ads", "off", "--data-dir", data.string()}),
                        err.string());
        for (const auto& [key, value] : {std::pair<const char*, int>{"Mode", 1}, {"CurrentLevel", 3},
                                         {"LevelsUnlocked", 3}, {"QualityLevel", quality}}) {
            ASSERT_EQ(Ask(game, {{"cmd", "pref"}, {"op", "set"}, {"key", key}, {"type", "int"}, {"value", value}})["ok"], true)
                << ReadText(err);
        }
        // The home scene applies the stored level; the level's opening view is then drawn.
        ASSERT_EQ(Ask(game, {{"cmd", "load"}, {"scene", "home"}})["name"], "home") << ReadText(err);
        Ask(game, {{"cmd", "step"}, {"frames", 5}});
        ASSERT_EQ(Ask(game, {{"cmd", "engine"}})["qualityLevel"], quality);
        ASSERT_EQ(Ask(game, {{"cmd", "load"}, {"scene", "game"}})["name"], "game") << ReadText(err);
        // The game runs on in real time between commands: the view is let settle first (the
        // camera's sweep in, the mission text typed out).
        Ask(game, {{"cmd", "advance"}, {"seconds", 5}});
        ASSERT_EQ(Ask(game, {{"cmd", "screenshot"}, {"file", "frame.png"}})["ok"], true) << ReadText(err);
        const Picture shot = Picture::Load(data / "frame.png");
        Picture window;
        ASSERT_TRUE(GrabWindowNamed(display.name(), "Roadside", window.width, window.height, window.rgb));
        Ask(game, {{"cmd", "quit"}});
        EXPECT_EQ(game.Wait(std::chrono::seconds(60)).value_or(-1000), 0) << ReadText(err);

        ASSERT_EQ(window.width, shot.width);
        ASSERT_EQ(window.height, shot.height);
        EXPECT_GT(window.Variance(0, 300, 1280, 420), 100.0) << "the world is in the window";
        // The window may still show the frame before the last (traffic a step on); a copy gone
        // wrong (black, upside down, half drawn) is off nearly everywhere.
        const std::size_t off = window.PixelsOff(shot, 8);
        EXPECT_LE(off, window.rgb.size() / 3 / 50) << off << " pixels differ";
    }
}
