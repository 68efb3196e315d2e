/*
 * Holds the process-wide settings and host hooks that game code reaches through static calls. They
 * share one State, so what start-up code installs is what later calls see. An address passes
 * through the resolver, then the recorder, then the installed opener, while a capture goes
 * straight to the installed capturer. Without an opener an accepted address still counts as a
 * success; without a capturer the capture fails with a reason.
 */
#include "platform/core/AppServices.h"

#include <exception>

#include "platform/app/AppConfig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/net/UrlOpener.h"

namespace rs {
namespace {

struct State {
    std::string packageId{AppServices::defaultPackageId};
    std::string dataPath;
    std::function<void(const std::string&)> opener;
    AppServices::ScreenCapturer capturer;
    bool developer = false;
};

// Built on the first call, so it is ready even if another file's static initialiser asks first.
State& state() {
    static State s;
    return s;
}

} // namespace

const std::string& AppServices::packageId() { return state().packageId; }

void AppServices::SetPackageId(std::string_view id) {
    if (id.empty()) {
        Log::Warning("AppServices: empty package id ignored; keeping '", state().packageId, "'");
        return;
    }
    state().packageId = id;
}

const std::string& AppServices::persistentDataPath() { return state().dataPath; }

void AppServices::SetPersistentDataPath(std::string_view path) { state().dataPath = path; }

bool AppServices::developerMode() { return state().developer; }

void AppServices::SetDeveloperMode(bool on) { state().developer = on; }

bool AppServices::OpenURL(std::string_view url) {
    std::string text(url);
    const UrlOpener::Decision decision = UrlOpener::Resolve(text, AppConfig::GetString("storeWebUrl"));
    nlohmann::json entry = {{"url", text}};
    if (decision.target.empty()) entry["refused"] = decision.refused;
    else if (decision.target != text) entry["opens"] = decision.target;
    // Recorded before the refusal check, so refused addresses show up too, with their reason.
    // "opens" is added only when the resolver changed the address.
    Recorder::Record("urls", std::move(entry));
    if (decision.target.empty()) {
        Log::Warning("OpenURL: refused '", text, "': ", decision.refused);
        return false;
    }
    Log::Info("OpenURL: ", decision.target);
    if (auto& opener = state().opener) {
        try {
            opener(decision.target);
        } catch (const std::exception& e) {
            Log::Error("OpenURL: the URL handler failed for '", decision.target, "': ", e.what());
        } catch (...) {
            Log::Error("OpenURL: the URL handler failed for '", decision.target, "'");
        }
    }
    // True means the address was accepted, not that it opened: a missing or throwing opener also
    // ends here.
    return true;
}

void AppServices::SetUrlOpener(std::function<void(const std::string&)> opener) { state().opener = std::move(opener); }

bool AppServices::CaptureScreen(std::string_view name, double scale, std::string& error) {
    auto& capturer = state().capturer;
    if (!capturer) {
        error = "this run has no window, so there is nothing to capture";
        return false;
    }
    try {
        return capturer(std::string(name), scale, error);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

void AppServices::SetScreenCapturer(ScreenCapturer capturer) { state().capturer = std::move(capturer); }

void AppServices::Quit() { Engine::Quit(); }

// Assigns over the one State, so the opener and capturer go too, and references handed out earlier
// by packageId() stay valid and show the default.
void AppServices::Reset() { state() = State{}; }

} // namespace rs
