/*
 * Loads, refreshes and stores the promoted apps, and leaves showing them to the handler's
 * updateUI. With a cached descriptor the start parses it and fills the screen at once; without one
 * it goes to the download, unless this run has already checked. A downloaded text is parsed,
 * compared with the cached version, written to disk and then made _currentDesc before updateUI
 * runs again. EnsureIcon gives a fill its icons, and CheckAfterFill starts the remote check that a
 * start from the cache leaves out.
 */
#include "game/crosspromo/CrossPromoFeed.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>

#include <nlohmann/json.hpp>

#include "platform/app/AppConfig.h"
#include "platform/core/AppServices.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/FieldVisitor.h"
#include "platform/media/Texture.h"
#include "platform/net/UrlOpener.h"

namespace rs {

namespace {

bool IsWebAddress(std::string_view url) {
    const auto startsWith = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            if (char(std::tolower(static_cast<unsigned char>(url[i]))) != scheme[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

} // namespace

void CrossPromoFeed::Start() { StartFeed(); }

void CrossPromoFeed::StartFeed() {
    if (AppServices::persistentDataPath().empty()) {
        // Only tests run without one; a player's game always has its data folder.
        Warning("there is no data folder to keep the promoted apps in; nothing is shown");
        return;
    }
    const CrossPromoFiles f = files();
    // Requested files (screenshots) never take these names.
    if (DataFileWriter::CheckName(variant_.cacheFile).empty()) f.ReserveNames();
    if (f.ConfigFileExists()) {
        loadConfig();
        // No remote check starts on this path; it is left to CheckAfterFill, so the cached apps
        // need not wait for the network.
        StartCoroutine(updateUI(false));
    } else if (!updatesChecked()) {
        // A check that failed (offline, say) waits for the next run, also when a scene comes back.
        checkForUpdates();
    }
    Info("data path: ", f.GetSettingsFilePath().string());
}

void CrossPromoFeed::checkForUpdates() {
    // Set before the download starts, so a failed check counts too and a second caller testing the
    // flag starts no other download.
    updatesChecked() = true;
    StartCoroutine(DownloadJsonDescriptor());
}

Routine CrossPromoFeed::DownloadJsonDescriptor() {
    // Lives in the coroutine's frame, so the feed stays busy across the waits below, including the
    // update at the end, and the count drops on each way out.
    const BusyScope busy(*this);
    if (configFileUrl.empty()) {
        Info("no descriptor address is configured; nothing to check");
        co_return;
    }
    // The shared pointer stays in the coroutine's frame and keeps the request alive while reply
    // refers to it.
    const std::shared_ptr<WebRequest> request = WebRequest::Get(configFileUrl, requestOptions);
    WebRequest& reply = co_await *request;
    if (!reply.succeeded()) {
        Error("WWW error: ", reply.error());
        co_return;
    }
    Info("Descriptor downloaded");
    co_await updateMoreAppsPage(reply.text());
}

std::optional<CrossPromoDescriptor> CrossPromoFeed::parseResponse(std::string_view json) const {
    return CrossPromoDescriptor::Parse(json, variant_.logPrefix);
}

AppItem CrossPromoFeed::parseItem(const nlohmann::json& node) const { return CrossPromoDescriptor::ParseItem(node); }

void CrossPromoFeed::loadConfig() {
    std::string error;
    const std::optional<std::string> text = files().ReadConfig(error);
    if (!text) {
        Error("the cached descriptor cannot be read: ", error);
        // Clearing the descriptor lets updateMoreAppsPage treat the unreadable cache as outdated,
        // so a download can replace it.
        _currentDesc.reset();
        return;
    }
    _currentDesc = parseResponse(*text);
}

// The text is taken by value because a coroutine outlives the call that starts it; a reference
// could dangle after a wait.
Routine CrossPromoFeed::updateMoreAppsPage(std::string responseJson) {
    std::optional<CrossPromoDescriptor> fresh = parseResponse(responseJson);
    if (!fresh) {
        Error("Error parsing downloaded descriptor file");
        co_return;
    }
    const CrossPromoFiles f = files();
    if (f.ConfigFileExists()) {
        // A cache that could not be read counts as older than anything.
        const int32_t cached = _currentDesc ? _currentDesc->Version : std::numeric_limits<int32_t>::min();
        // Equal versions count as not new: with 5 cached, a downloaded 5 is dropped and a 6 is
        // taken. A feed whose content changes under the same version is not picked up.
        if (cached >= fresh->Version) {
            Info("Downloaded version is not new.");
            co_return;
        }
        // The file is written before _currentDesc changes, so after a failed write the apps in
        // memory still belong to the old list.
        if (const std::string error = f.WriteConfig(responseJson); !error.empty()) {
            Error("the new descriptor cannot be stored, the old one stays: ", error);
            co_return;
        }
        const int32_t oldCount = _currentDesc ? _currentDesc->AppsCount : 0;
        // Icons are stored by position, so a shorter list leaves some over: going from 5 apps to 3
        // deletes icons 3 and 4. Icons 0 to 2 may now belong to other apps, which is why updateUI
        // is then told to replace them.
        for (int32_t i = fresh->AppsCount; i < oldCount; ++i) f.DeleteImage(i);
        _currentDesc = std::move(fresh);
        co_await updateUI(true);
    } else {
        Info("First time file load");
        if (const std::string error = f.WriteConfig(responseJson); !error.empty()) {
            // Shown this run all the same; the next run downloads it again.
            Error("the descriptor cannot be stored: ", error);
        }
        _currentDesc = std::move(fresh);
        // Without force, icons already on disk are used again and missing ones are fetched.
        co_await updateUI(false);
    }
}

RoutineOf<bool> CrossPromoFeed::downloadImage(int index) {
    // Guards the lookup below: without a descriptor, or with an index outside the list, there is
    // no address to fetch and nothing is logged.
    if (!_currentDesc || index < 0 || index >= _currentDesc->AppsCount) co_return false;
    const std::string url = _currentDesc->Items[std::size_t(index)].IconUrl;
    // Only web addresses are fetched: a feed must not make the game read local files.
    if (!IsWebAddress(url)) {
        Error("WWW error: the icon address of app ", index, " is not http or https; it is not fetched");
        co_return false;
    }
    const std::shared_ptr<WebRequest> request = WebRequest::Get(url, requestOptions);
    WebRequest& reply = co_await *request;
    if (!reply.succeeded()) {
        Error("WWW error: ", reply.error());
        co_return false;
    }
    // Bytes that are no picture would only replace a good icon with nothing to show.
    const std::string& bytes = reply.data();
    // Decoding serves as a test only; what gets stored is the downloaded bytes, not the decoded
    // picture.
    const auto picture = Texture::Decode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()),
        files().GetImagePath(index).filename().string());
    if (picture->empty()) {
        Error("icon ", index, " is not a picture that can be shown; the cached one is kept");
        co_return false;
    }
    if (const std::string error = files().WriteImage(index, bytes); !error.empty()) {
        Error("icon ", index, " cannot be stored: ", error);
        co_return false;
    }
    co_return true;
}

// True means the wanted icon is in place. When a forced fetch fails the answer is false, even if
// an older icon is still on disk.
RoutineOf<bool> CrossPromoFeed::EnsureIcon(int index, bool forceReplace) {
    if (!forceReplace && files().ImageExists(index)) co_return true;
    const bool stored = co_await downloadImage(index);
    if (!stored) Error("Failded to load image");
    co_return stored;
}

void CrossPromoFeed::CheckAfterFill(bool forceReplace) {
    // A forced fill follows a newer download, so the check has already happened. The first-time
    // download fills without force, and there the flag set in checkForUpdates prevents a second
    // check.
    if (!forceReplace && !updatesChecked()) checkForUpdates();
}

std::function<void()> CrossPromoFeed::getBtnAction(std::string id) const {
    // The id is downloaded text: encoded, it can only ever be the page's query value.
    const std::string url = AppConfig::GetString("storeWebUrl") + UrlOpener::Encode(id);
    // The address is built once and captured by copy, without this, so the action still works
    // after the feed is destroyed.
    return [url] { AppServices::OpenURL(url); };
}

void CrossPromoFeed::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("logOn", logOn);
    visitor.Field("configFileUrl", configFileUrl);
    // Without a descriptor both numbers show as 0, which a loaded empty list can show too;
    // descriptorLoaded tells the two apart.
    int version = _currentDesc ? _currentDesc->Version : 0;
    int count = _currentDesc ? _currentDesc->AppsCount : 0;
    bool loaded = _currentDesc.has_value();
    visitor.ReadOnly("descriptorLoaded", loaded);
    visitor.ReadOnly("Version", version);
    visitor.ReadOnly("AppsCount", count);
    const bool running = busy();
    visitor.ReadOnly("busy", running);
}

} // namespace rs
