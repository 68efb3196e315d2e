#include "platform/app/Application.h"

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <thread>

#include "platform/app/AppConfig.h"
#include "platform/app/DataFolder.h"
#include "platform/app/SignalWatch.h"
#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/media/AudioListener.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Ping.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/AnalyticsDelivery.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteSettings.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "platform/store/SqliteSettingsStore.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs {

namespace {

// The game's physics; one per application, stepped by the engine's fixed steps.
std::unique_ptr<PhysicsWorld> physicsWorld;

} // namespace

class Application::InputSystem final : public EngineSystem {
public:
    void BeginFrame(float unscaledSeconds) override { Input::BeginFrame(unscaledSeconds); }
};

// Writes of a frame reach the file in one transaction at its end.
class Application::StoreSystem final : public EngineSystem {
public:
    void EndFrame() override {
        if (Prefs::HasPendingWrites()) Prefs::Commit();
    }
};

Application::Application(AppOptions options)
    : options_(std::move(options)), input_(std::make_unique<InputSystem>()),
      storeSystem_(std::make_unique<StoreSystem>()) {
    if (options_.fps <= 0) options_.fps = 60;
    Log::SetStderr(options_.logToStderr);
    engine_.AddSystem(input_.get());
    // Finished web requests are handed back right after input, before anything updates.
    engine_.AddSystem(&HttpClient::Instance());
    engine_.AddSystem(storeSystem_.get());
    // The ad networks answer at the start of a frame, before anything updates.
    AdNetworks::Instance().Reset();
    engine_.AddSystem(&AdNetworks::Instance());
    if (!physicsWorld) physicsWorld = std::make_unique<PhysicsWorld>();
    engine_.AddSystem(physicsWorld.get());
    automation_ = std::make_unique<AutomationServer>([this] { RunFrame(); }, 1.0f / float(options_.fps));
    // Tools click through the pointer's own hit test, so a covered button refuses for them too.
    automation_->SetClickHandler(ClickAsPlayer);
    automation_->Register("net", [](const nlohmann::json& request) { return NetCommand(request); });
    automation_->Register("ads", [](const nlohmann::json& request) { return AdNetworks::Instance().Command(request); });
    // The engine-wide settings no component holds: what the menus set for the whole game.
    automation_->Register("engine", [](const nlohmann::json&) {
        return nlohmann::json{{"ok", true},
                              {"timeScale", Time::timeScale()},
                              {"volume", AudioListener::volume()},
                              {"qualityLevel", QualitySettings::GetQualityLevel()}};
    });
}

// {"cmd":"net","reachable":true|false|null}: forces the network on or off, null gives the real
// answer back; without "reachable" it only tells.
nlohmann::json Application::NetCommand(const nlohmann::json& request) {
    if (auto it = request.find("reachable"); it != request.end()) {
        if (it->is_null()) Reachability::Force(std::nullopt);
        else if (it->is_boolean()) Reachability::Force(it->get<bool>());
        else return AutomationServer::Error("\"reachable\" must be true, false or null");
    }
    const auto forced = Reachability::forced();
    return {{"ok", true}, {"reachable", Reachability::reachable()},
            {"forced", forced ? nlohmann::json(*forced) : nlohmann::json(nullptr)}};
}

Application::~Application() {
    Shutdown();
    engine_.RemoveSystem(physicsWorld.get());
    engine_.RemoveSystem(&HttpClient::Instance());
    engine_.RemoveSystem(&AdNetworks::Instance());
    physicsWorld.reset();
}

bool Application::signalled() { return SignalWatch::signalled(); }

bool Application::Start() {
    SignalWatch::Install();
    AppServices::SetDeveloperMode(options_.developer);
    auto folder = DataFolder::Prepare(options_.dataDir);
    if (!folder) return false;
    AppServices::SetPersistentDataPath(folder->string());
    // One previous log is kept; the file never grows past a few megabytes across runs.
    const auto logFile = *folder / "roadside.log";
    std::error_code ec;
    if (std::filesystem::exists(logFile, ec) && std::filesystem::file_size(logFile, ec) > 4 * 1024 * 1024) {
        std::filesystem::rename(logFile, *folder / "roadside.log.1", ec);
    }
    Log::OpenFile(logFile);
    Log::Info("Roadside starting; data folder ", folder->string());
    AppConfig::Load(options_.configFile, *folder / AppConfig::fileName);
    RemoteSettings::Start(*folder, AppConfig::GetString("remoteSettingsUrl"));
    AdNetworks::Instance().Configure(AppConfig::GetObject("ads"));
    if (options_.adsOff) {
        AdNetworks::Instance().SetFillEverywhere(false);
        Log::Info("Ads: --ads off; no network fills an advert");
    }
    if (std::string collector = AppConfig::GetString("analyticsCollectorUrl"); !collector.empty()) {
        AnalyticsDelivery::Settings settings;
        settings.collectorUrl = std::move(collector);
        settings.intervalSeconds = AppConfig::GetInt("analyticsIntervalSeconds");
        delivery_ = std::make_unique<AnalyticsDelivery>(std::move(settings), [] { return AnalyticsSdk::DefaultSink(); });
        engine_.AddSystem(delivery_.get());
    }

    store_ = SqliteSettingsStore::Open(*folder / "settings.db");
    Prefs::Use(store_.get());

    SceneManager& scenes = engine_.scenes();
    bool loaded = false;
    if (!options_.scene.empty()) {
        loaded = SceneManager::LoadScene(options_.scene);
        if (!loaded) return false;
    } else if (!scenes.registered().empty()) {
        loaded = SceneManager::LoadScene(0);
    } else {
        Log::Warning("No scenes are registered; running an empty world");
    }
    // The first frame applies the load, so the game starts inside its first scene.
    if (loaded) RunFrame();
    return true;
}

void Application::RunFrame() { RunFrame(1.0f / float(options_.fps)); }

void Application::RunFrame(float seconds) {
    SignalWatch::FrameBegin();
    engine_.Frame(seconds);
    if (afterFrame_) afterFrame_();
    SignalWatch::FrameEnd();
    NoteSceneOnScreen();
}

// A scene is built at the end of a frame; the frame after is its first on screen (drawn and
// presented with a window), taking input: how long a player waited for it.
void Application::NoteSceneOnScreen() {
    const SceneInfo scene = SceneManager::GetActiveScene();
    if (scene.handle != sceneHandle_) {
        sceneHandle_ = scene.handle;
        sceneShown_ = false;
    } else if (!sceneShown_) {
        sceneShown_ = true;
        Log::Info("Scene '", scene.name, "' on screen after ", int(Time::realtimeSinceStartup() * 1000.0), " ms");
        // Building it (and dropping the last one, and the driver's shader compiles) left freed
        // memory in the allocator's pools, one per thread that worked: it goes back to the system.
        malloc_trim(0);
    }
}

int Application::Run() {
    if (options_.automation) {
        // A game that quits itself (the quit dialog, a declined consent) ends the session too.
        automation_->SetStopCheck([this] { return signalled() || engine_.quitRequested(); });
        automation_->ServeDescriptor(STDIN_FILENO, std::cout);
        Shutdown();
        return 0;
    }
    // With a limit the run is a simulation and goes as fast as it can; without one it is the
    // game, paced to real time.
    const bool limited = options_.frames >= 0 || options_.seconds >= 0;
    const auto frameTime = std::chrono::duration<double>(1.0 / options_.fps);
    auto next = std::chrono::steady_clock::now();
    while (!signalled() && !engine_.quitRequested()) {
        // The frame that loaded the first scene counts: --frames N runs N frames in all.
        if (options_.frames >= 0 && long(Time::frameCount()) >= options_.frames) break;
        if (options_.seconds >= 0 && Time::unscaledTimeAsDouble() + 1e-9 >= options_.seconds) break;
        RunFrame();
        if (!limited) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
            std::this_thread::sleep_until(next);
        }
    }
    Log::Info("Roadside stopping after ", Time::frameCount(), " frames (", Time::unscaledTimeAsDouble(), " s)");
    Shutdown();
    return 0;
}

void Application::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (store_) {
        // The scene goes first, while the store is still open: what it banks on the way out
        // (a level's play time) is part of the last commit.
        engine_.scenes().UnloadActiveScene();
        Prefs::Commit();
        Prefs::Use(nullptr);
        store_.reset();
    }
    // One last batch for the collector, a couple of seconds at most; what it cannot take waits
    // in the outbox for the next run.
    if (delivery_) {
        delivery_->FinishOnQuit(2.0);
        engine_.RemoveSystem(delivery_.get());
        delivery_.reset();
    }
    // Events still queued for the analytics file are written before the process goes.
    AnalyticsSdk::ShutdownDefault();
    // Requests still running are dropped; nothing of theirs is delivered after this.
    HttpClient::Shutdown();
    Ping::StopAll();
    Log::CloseFile();
}

} // namespace rs
