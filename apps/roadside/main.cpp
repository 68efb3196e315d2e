// Roadside: a 3D driving game at a roadside service complex.

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "autopilot/AutoplayDemo.h"
#include "autopilot/AutoplayRunner.h"
#include "autopilot/CareerAutoplay.h"
#include "content/GameScenes.h"
#include "content/data/DataFiles.h"
#include "content/data/LevelData.h"
#include "platform/app/AllocatorPolicy.h"
#include "platform/app/AppConfig.h"
#include "platform/app/Application.h"
#include "platform/app/DataFolder.h"
#include "platform/core/AppServices.h"
#include "platform/net/UrlOpener.h"
#include "platform/backend/AudioDevice.h"
#include "platform/backend/GameWindow.h"
#include "platform/media/SoundSynth.h"
#include "platform/backend/WindowFrontend.h"
#include "platform/core/Log.h"

namespace {

// "1280x720" (or "1280X720") into a size; false for anything else or a size no window has.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos) return false;
        out = std::stoi(s);
        return true;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}

// Headless autoplay: one child process a level, each playing in a folder under the data folder.
int RunAutoplay(const std::string& dataDir, const std::vector<int>& levels, long seed) {
    const auto folder = rs::DataFolder::Prepare(dataDir);
    if (!folder) return 1;
    return rs::AutoplayRunner::RunAll("/proc/self/exe", levels, seed, *folder / "autoplay");
}

} // namespace

int main(int argc, char** argv) {
    rs::SetAllocatorPolicy();
    rs::AppOptions options;
    std::string dataDir;
    std::string windowSize;
    bool noVsync = false;
    std::string autoplay;
    int autoplayOne = -1;

    CLI::App cli{"Roadside - park, wash, fuel, re-tyre, repair and repaint against the clock"};
    cli.add_flag("--headless", options.headless, "Run without a window (deterministic fixed frame time)");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", options.fps, "Headless frame rate")->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", dataDir, "Folder for saves, logs and caches");
    cli.add_option("--scene", options.scene, "Scene to start in (default: build index 0)");
    cli.add_flag("--automation", options.automation, "Read JSON-lines commands on stdin (see docs/automation.md)");
    CLI::Option* windowOption = cli.add_option("--window", windowSize, "Window size WIDTHxHEIGHT (default 1280x720)");
    cli.add_option("--window-timeout", options.windowOpenTimeout, "Seconds to wait for the window before running headless (default 60)")
        ->check(CLI::Range(0.0, 3600.0));
    cli.add_flag("--fullscreen", options.fullscreen, "Start fullscreen (F11 switches)");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display's refresh");
    CLI::Option* autoplayOption = cli.add_option(
        "--autoplay", autoplay,
        "Play with the autopilot: 'career' (a new player's run through the menus), 'all' or a list like 0,5,12");
    int careerLevels = rs::CareerAutoplay::kMaxLevels;
    CLI::Option* levelsOption = cli.add_option("--levels", careerLevels, "Levels an --autoplay career plays (default 35)")
                                    ->check(CLI::Range(1, rs::CareerAutoplay::kMaxLevels));
    // The per-level player process the --autoplay run starts; not for people.
    cli.add_option("--autoplay-one", autoplayOne)->group("")->check(CLI::Range(0, rs::LevelData::kCount - 1));
    cli.add_flag("--dev", options.developer, "Developer keys: O fails the level, P snaps the car onto its spot");
    std::string ads = "on";
    cli.add_option("--ads", ads, "Adverts 'on' (default) or 'off' (no network fills any advert; for fast runs)")
        ->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--seed", options.trafficSeed, "Traffic seed, so a run plays the same again")->check(CLI::NonNegativeNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        // Bad arguments are a usage error, whatever CLI11's own code is.
        return 2;
    }
    // Before any thread starts.
    if (!options.headless) {
        rs::GameWindow::PrepareEnvironment();
        rs::GameWindow::PrepareThreads();
    }
    if (windowOption->count() > 0 && !ParseWindowSize(windowSize, options.windowWidth, options.windowHeight)) {
        std::cerr << "--window: '" << windowSize << "' is not a size like 1280x720 (64 to 16384 each way)\n";
        return 2;
    }
    options.vsync = !noVsync;
    options.adsOff = ads == "off";
    if (options.adsOff) rs::AutoplayRunner::childOptions = {"--ads", "off"};
    options.dataDir = dataDir;
    options.configFile = rs::DataFiles::Find(rs::AppConfig::fileName);

    std::vector<int> demoLevels;
    std::filesystem::path demoDir;
    const bool career = autoplayOption->count() > 0 && autoplay == "career";
    if (levelsOption->count() > 0 && !career) {
        std::cerr << "--levels: only an --autoplay career takes a number of levels\n";
        return 2;
    }
    if (career && options.automation) {
        std::cerr << "--autoplay career: plays by itself; it cannot take --automation commands too\n";
        return 2;
    }
    // A career starts as a new player would, on a throwaway profile unless a folder was asked for.
    if (career && options.dataDir.empty()) {
        char pattern[] = "/tmp/roadside-career-XXXXXX";
        if (!mkdtemp(pattern)) {
            std::cerr << "--autoplay: could not make a temporary data folder\n";
            return 1;
        }
        demoDir = pattern;
        options.dataDir = demoDir.string();
    }
    if (autoplayOption->count() > 0 && autoplayOne < 0 && !career) {
        std::string why;
        if (!rs::AutoplayRunner::ParseLevels(autoplay, rs::LevelData::kCount, demoLevels, why)) {
            std::cerr << "--autoplay: " << why << "\n";
            return 2;
        }
        // Every level in a fresh player process of its own; this one only keeps the score.
        if (options.headless) return RunAutoplay(dataDir, demoLevels, options.trafficSeed);
        // With a window the levels are played here, to be watched, on a throwaway profile so the
        // player's own saves are never touched (unless a data folder was asked for).
        if (options.dataDir.empty()) {
            char pattern[] = "/tmp/roadside-demo-XXXXXX";
            if (!mkdtemp(pattern)) {
                std::cerr << "--autoplay: could not make a temporary data folder\n";
                return 1;
            }
            demoDir = pattern;
            options.dataDir = demoDir.string();
        }
    }
    if (autoplayOne >= 0) options.headless = true;

    // Windowed unless asked otherwise; without a display (or a GL driver) the game still runs,
    // headless. Automation replies own stdout either way; log lines go to stderr and the file.
    // The window opens on its own thread while this one builds the first scene, and the clips
    // are synthesised on a third.
    rs::WindowFrontend::OpeningPtr opening;
    if (!options.headless) opening = rs::WindowFrontend::BeginOpen(options);
    rs::SoundSynth::StartPreload();
    rs::Application app(options);
    rs::RegisterGameScenes(app.engine().scenes());
    std::unique_ptr<rs::WindowFrontend> window;
    std::string headlessWhy = "--headless";
    if (!options.headless && !opening) window = rs::WindowFrontend::Open(app, headlessWhy);
    // Drop the throwaway profile on every way out once the app is done with it.
    struct DemoFolder {
        std::filesystem::path dir;
        ~DemoFolder() {
            std::error_code ec;
            if (!dir.empty()) std::filesystem::remove_all(dir, ec);
        }
    } demoFolder{demoDir};
    // Without a window the demo plays headless in child processes and this one's profile is never
    // used. On a throwaway profile the first scene is built while the window opens, as for a
    // plain start (nothing is lost if no window comes); a player's own folder is only touched
    // once the window is known to be there.
    const bool startBeside = demoLevels.empty() || !demoDir.empty();
    if (!startBeside && opening && !rs::WindowFrontend::OpeningSucceeded(*opening)) {
        // Gives up the opening the way a failed one always is (a stuck driver thread is left alone).
        window = rs::WindowFrontend::FinishOpen(std::move(opening), app, headlessWhy);
    }
    if (!demoLevels.empty() && !window && !opening) {
        // No display: the same run as --headless, in child processes.
        rs::Log::Warning("No window for the autoplay demo: ", headlessWhy, "; playing headless");
        return RunAutoplay(dataDir, demoLevels, options.trafficSeed);
    }
    if (!app.Start()) return 1;
    if (opening) {
        window = rs::WindowFrontend::FinishOpen(std::move(opening), app, headlessWhy);
    }
    if (!demoLevels.empty() && !window) {
        rs::Log::Warning("No window for the autoplay demo: ", headlessWhy, "; playing headless");
        app.Shutdown();
        return RunAutoplay(dataDir, demoLevels, options.trafficSeed);
    }
    if (autoplayOne >= 0) return rs::AutoplayRunner::RunOne(app, autoplayOne, rs::LevelData::kCount, options.trafficSeed);
    if (career && !window) {
        if (!options.headless) rs::Log::Warning("No window for the career: ", headlessWhy, "; playing headless");
        return rs::CareerAutoplay::RunHeadless(app, careerLevels, options.trafficSeed);
    }
    if (!window) {
        if (!options.headless) rs::Log::Warning("No window: ", headlessWhy, "; running headless");
        const int code = app.Run();
        if (rs::WindowFrontend::openingAbandoned()) {
            // Saved and shut down; only the stuck window thread is left, so skip the teardown.
            std::cout.flush();
            std::_Exit(code);
        }
        return code;
    }
    // Addresses open in the desktop's browser only with a window; headless runs just record them.
    rs::AppServices::SetUrlOpener([](const std::string& target) {
        rs::UrlOpener::Spawn(rs::AppConfig::GetString("urlOpener"), target);
    });
    // Sound only with a window: headless runs never open an audio device.
    rs::StartAudioBackend(app.engine());
    std::unique_ptr<rs::CareerAutoplay> careerRun;
    if (career) {
        careerRun = std::make_unique<rs::CareerAutoplay>(careerLevels, options.trafficSeed);
        app.engine().AddSystem(careerRun.get());
    }
    std::unique_ptr<rs::AutoplayDemo> demo;
    if (!demoLevels.empty()) {
        demo = std::make_unique<rs::AutoplayDemo>(demoLevels, rs::LevelData::kCount, options.trafficSeed);
        app.engine().AddSystem(demo.get());
    }
    int code = window->Run();
    rs::StopAudioBackend();
    if (careerRun) {
        app.engine().RemoveSystem(careerRun.get());
        careerRun->PrintSummary();
        if (code == 0) code = careerRun->exitCode();
    }
    if (demo) {
        app.engine().RemoveSystem(demo.get());
        demo->PrintSummary();
        if (code == 0) code = demo->exitCode();
    }
    return code;
}
