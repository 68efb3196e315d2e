#pragma once

#include <functional>
#include <memory>

#include "platform/app/AppOptions.h"
#include "platform/app/AutomationServer.h"
#include "platform/core/Engine.h"

namespace rs {

class AnalyticsDelivery;
class SettingsStore;

// The process around the engine: data folder, log file, settings store, the frame loop
// (headless or automation here; the window backend drives its own) and a clean shutdown on
// quit or SIGINT/SIGTERM/SIGHUP (see SignalWatch).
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
    // One frame of 1/fps seconds (headless and automation steps), or of the given real time.
    void RunFrame();
    void RunFrame(float seconds);
    // Runs after every frame, wherever it came from (the loop, an automation step): the window
    // presents the picture and collects device events here. Empty while headless.
    void SetAfterFrame(std::function<void()> afterFrame) { afterFrame_ = std::move(afterFrame); }
    // Commits the store and closes the log; safe to call twice (the destructor calls it too).
    void Shutdown();

    static bool signalled();

private:
    class InputSystem;
    static nlohmann::json NetCommand(const nlohmann::json& request);
    void NoteSceneOnScreen();
    class StoreSystem;

    AppOptions options_;
    Engine engine_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<StoreSystem> storeSystem_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<AutomationServer> automation_;
    std::unique_ptr<AnalyticsDelivery> delivery_;   // only with a collector configured
    std::function<void()> afterFrame_;
    bool shutDown_ = false;
    int sceneHandle_ = 0;
    bool sceneShown_ = true;
};

} // namespace rs
