// Roadside: a 3D driving game at a roadside service complex.

#include <CLI/CLI.hpp>

#include <iostream>

#include "content/GameScenes.h"
#include "platform/app/Application.h"

int main(int argc, char** argv) {
    rs::AppOptions options;
    std::string dataDir;

    CLI::App cli{"Roadside - park, wash, fuel, re-tyre, repair and repaint against the clock"};
    cli.add_flag("--headless", options.headless, "Run without a window (deterministic fixed frame time)");
    cli.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", options.seconds, "Stop after S seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--fps", options.fps, "Headless frame rate")->check(CLI::Range(1, 1000));
    cli.add_option("--data-dir", dataDir, "Folder for saves, logs and caches");
    cli.add_option("--scene", options.scene, "Scene to start in (default: build index 0)");
    cli.add_flag("--automation", options.automation, "Read JSON-lines commands on stdin (see docs/automation.md)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        // Bad arguments are a usage error, whatever CLI11's own code is.
        return 2;
    }
    options.dataDir = dataDir;
    // Automation replies own stdout; log lines still go to stderr and the log file.
    if (!options.headless) {
        std::cerr << "roadside: no window backend in this build yet; running headless\n";
        options.headless = true;
    }

    rs::Application app(options);
    rs::RegisterGameScenes(app.engine().scenes());
    if (!app.Start()) return 1;
    return app.Run();
}
