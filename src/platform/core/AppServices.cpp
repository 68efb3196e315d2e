#include "platform/core/AppServices.h"

#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"

namespace rs {
namespace {

struct State {
    std::string packageId{AppServices::defaultPackageId};
    std::string dataPath;
    std::function<void(const std::string&)> opener;
    AppServices::ScreenCapturer capturer;
};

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

bool AppServices::OpenURL(std::string_view url) {
    if (url.empty()) {
        Log::Warning("OpenURL: empty address ignored");
        return false;
    }
    std::string text(url);
    Recorder::Record("urls", {{"url", text}});
    Log::Info("OpenURL: ", text);
    if (auto& opener = state().opener) {
        try {
            opener(text);
        } catch (const std::exception& e) {
            Log::Error("OpenURL: the URL handler failed for '", text, "': ", e.what());
        } catch (...) {
            Log::Error("OpenURL: the URL handler failed for '", text, "'");
        }
    }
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

void AppServices::Reset() { state() = State{}; }

} // namespace rs
