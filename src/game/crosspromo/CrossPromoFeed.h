#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/crosspromo/CrossPromoDescriptor.h"
#include "game/crosspromo/CrossPromoFiles.h"
#include "game/crosspromo/CrossPromoVariant.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/net/WebRequest.h"

namespace rs {

// The downloaded list of promoted apps that every promo handler shares: the descriptor is cached
// in the data folder with one icon per app, replaced only by a strictly newer version, and checked
// once a run in the background. How the apps are shown is the handler's own updateUI.
class CrossPromoFeed : public Behaviour {
public:
    static constexpr std::string_view KEY_VERSION = CrossPromoDescriptor::KEY_VERSION;
    static constexpr std::string_view KEY_APPLIST = CrossPromoDescriptor::KEY_APPLIST;
    static constexpr std::string_view KEY_ANDROID = CrossPromoDescriptor::KEY_ANDROID;

    bool logOn = false;
    std::string configFileUrl;
    std::optional<CrossPromoDescriptor> _currentDesc;
    // Limits of the descriptor and icon downloads; tests shorten them.
    WebRequestOptions requestOptions;

    // The routines go first: they count themselves on this object as they end.
    ~CrossPromoFeed() override { StopAllCoroutines(); }

    void Start() override;

    void checkForUpdates();
    Routine DownloadJsonDescriptor();
    Routine updateMoreAppsPage(std::string responseJson);
    void loadConfig();
    std::optional<CrossPromoDescriptor> parseResponse(std::string_view json) const;
    AppItem parseItem(const nlohmann::json& node) const;
    // Make sure the icons are cached, then show the apps.
    virtual Routine updateUI(bool forceReplace) = 0;
    // True when icon `index` was fetched and stored.
    RoutineOf<bool> downloadImage(int index);
    // Opens the store's web page of `id`.
    std::function<void()> getBtnAction(std::string id) const;

    const CrossPromoVariant& variant() const { return variant_; }
    CrossPromoFiles files() const { return CrossPromoFiles(variant_); }
    // The per-run "checked" flag of the handler's class.
    virtual bool& updatesChecked() = 0;
    // A download or a fill is under way.
    bool busy() const { return running_ > 0; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    // Held by each of the handler's routines while it runs, also when it is stopped early.
    class BusyScope {
    public:
        explicit BusyScope(CrossPromoFeed& feed) : running_(feed.running_) { ++running_; }
        ~BusyScope() { --running_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        int& running_;
    };

    explicit CrossPromoFeed(const CrossPromoVariant& variant) : variant_(variant) {}

    // The cache first when there is one, else the remote check.
    void StartFeed();
    // Icon i is on disk, fetched first when forced or missing; a failed fetch is logged.
    RoutineOf<bool> EnsureIcon(int index, bool forceReplace);
    // The check a fill from the cache is followed by, once a run.
    void CheckAfterFill(bool forceReplace);

    template <class... Args> void Info(const Args&... args) const {
        if (logOn) Log::Info(variant_.logPrefix, args...);
    }
    template <class... Args> void Warning(const Args&... args) const { Log::Warning(variant_.logPrefix, args...); }
    template <class... Args> void Error(const Args&... args) const { Log::Error(variant_.logPrefix, args...); }

private:
    const CrossPromoVariant& variant_;
    int running_ = 0;
};

} // namespace rs
