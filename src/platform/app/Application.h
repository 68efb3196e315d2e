#pragma once

#include <memory>

#include "platform/app/AppOptions.h"
#include "platform/app/AutomationServer.h"
#include "platform/core/Engine.h"

namespace rs {

class SettingsStore;

// The process around the engine: data folder, log file, settings store, the frame loop
// (headless, automation or, later, a window) and a clean shutdown on quit or SIGINT/SIGTERM.
class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    Engine& engine() { return engine_; }
    AutomationServer& automation() { return *automation_; }
    const AppOptions& options() const { return options_; }

    // Opens the data folder and the store and loads the first scene. False when the game
    // cannot start at all.
    bool Start();
    // Runs until a limit, a quit or a signal; returns the process exit code.
    int Run();
    void RunFrame();

    static bool signalled();

private:
    class InputSystem;
    class StoreSystem;

    void Shutdown();

    AppOptions options_;
    Engine engine_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<StoreSystem> storeSystem_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AutomationServer> automation_;
    bool shutDown_ = false;
};

} // namespace rs
