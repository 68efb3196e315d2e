#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rs {

// What the running application tells the game about itself (package id, data folder) and the
// few requests the game makes of the host (open an address, quit).
class AppServices {
public:
    static constexpr std::string_view defaultPackageId = "com.lumen42.roadside";

    static const std::string& packageId();
    // An empty id would build broken store links; it is refused and the old one kept.
    static void SetPackageId(std::string_view id);

    // Empty until the app sets it at start.
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string_view path);

    // Records the address on the "urls" channel and hands what it opens as (UrlOpener::Resolve:
    // http, https, mailto; store links as the store's web page) to the opener, if one is
    // installed. Anything else is refused (false) with a log line. A failing opener is logged,
    // never thrown through. Headless runs install no opener: they record only.
    static bool OpenURL(std::string_view url);
    // The platform's URL handler; null removes it.
    static void SetUrlOpener(std::function<void(const std::string&)> opener);

    // Captures the screen as the PNG file `name` in the data folder at `scale` times its size.
    // False, with the reason in `error`, when nothing could be written (no window, a bad name).
    static bool CaptureScreen(std::string_view name, double scale, std::string& error);
    // The window's capture; null removes it (headless runs have none).
    using ScreenCapturer = std::function<bool(const std::string& name, double scale, std::string& error)>;
    static void SetScreenCapturer(ScreenCapturer capturer);

    static void Quit();

    // Started with --dev: the developer shortcuts (fail the level, snap onto the spot) work.
    // Off for players, so a stray key never ends their level.
    static bool developerMode();
    static void SetDeveloperMode(bool on);

    // Back to the start-up state (tests).
    static void Reset();
};

} // namespace rs
