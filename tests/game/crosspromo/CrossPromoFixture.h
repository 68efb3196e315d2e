#pragma once

// Promo handlers against a loopback feed server in a private data folder: the feed at /feed, icon
// i at /icon/i (a small PNG unless the test says otherwise), with every request counted.

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "game/crosspromo/CrossPromoFeed.h"
#include "platform/app/AppConfig.h"
#include "platform/core/AppServices.h"
#include "platform/core/DataFileWriter.h"
#include "platform/core/Random.h"
#include "platform/net/NetTestSupport.h"
#include "platform/store/StoreTempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace rs::test {

// A 2x2 red PNG.
inline const std::string kIconPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\xf1\x1f\x84\x19\x60\x0c\x00"
    "\x4a\x04\x08\x5d\x1c\x87\x47\x44\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

class CrossPromoTest : public NetTest {
public:   // the table tests' arrangements call these
    CrossPromoTest() {
        Reachability::Force(true);   // loopback answers whatever routes this machine has
        AppServices::SetPersistentDataPath(dir.path().string());
        Random::InitState(7);
        server.server.Get("/feed", [this](const httplib::Request&, httplib::Response& res) {
            ++feedHits;
            std::lock_guard lock(mutex);
            res.set_content(feed, "application/json");
        });
        server.server.Get(R"(/icon/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            const int index = std::stoi(req.matches[1]);
            std::lock_guard lock(mutex);
            ++iconHits[index];
            if (failingIcons.count(index)) {
                res.status = 404;
                return;
            }
            const auto it = iconBodies.find(index);
            res.set_content(it != iconBodies.end() ? it->second : kIconPng, "image/png");
        });
    }
    ~CrossPromoTest() override { AppServices::Reset(); }

    // A feed of `ids`, each app's icon on this server.
    std::string Feed(int version, const std::vector<std::string>& ids) const {
        nlohmann::json apps = nlohmann::json::array();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            apps.push_back({{"AppTitle", "App " + ids[i]}, {"IconUrl", server.Url("/icon/" + std::to_string(i))},
                            {"Id", ids[i]}});
        }
        return nlohmann::json{{"Version", version}, {"AppsList-Android", apps}}.dump();
    }
    void Serve(std::string text) {
        std::lock_guard lock(mutex);
        feed = std::move(text);
    }
    void FailIcon(int index) {
        std::lock_guard lock(mutex);
        failingIcons.insert(index);
    }
    void ServeIcon(int index, std::string bytes) {
        std::lock_guard lock(mutex);
        iconBodies[index] = std::move(bytes);
    }
    int IconHits(int index) {
        std::lock_guard lock(mutex);
        return iconHits[index];
    }
    int AllIconHits() {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& [index, hits] : iconHits) n += hits;
        return n;
    }

    // Configures a handler the way a scene does; the caller adds its widgets in `more`.
    template <class H, class F> H* MakeFeed(F&& more) {
        BuildScope build;
        auto* h = GameObject::Create("Promo")->AddComponent<H>();
        h->logOn = true;
        h->configFileUrl = server.Url("/feed");
        h->requestOptions = Patient();
        more(*h);
        return h;
    }

    // No test here waits on a slow server, so the limits only need to hold on a busy machine;
    // the size cap is small so an oversized reply is cheap to serve.
    static WebRequestOptions Patient() {
        WebRequestOptions o;
        o.connectTimeoutSeconds = 20;
        o.totalTimeoutSeconds = 40;
        o.lowSpeedBytesPerSecond = 1;
        o.lowSpeedSeconds = 40;
        o.maxBytes = 64u << 10;
        return o;
    }

    // Frames until the handler has nothing left to do: its first frame starts it, then every
    // download and fill has to end. Generous, for a busy machine.
    void Settle(const CrossPromoFeed& h) {
        Frames(2);
        RunUntil([&] { return !h.busy(); }, 90);
        ASSERT_FALSE(h.busy()) << "the feed never settled";
    }

    std::filesystem::path File(const std::string& name) const { return dir / name; }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

    LoopbackServer server;
    storetest::StoreTempDir dir;
    std::atomic<int> feedHits{0};

private:
    std::mutex mutex;
    std::string feed;
    std::set<int> failingIcons;
    std::map<int, std::string> iconBodies;
    std::map<int, int> iconHits;
};

} // namespace rs::test
