// The promoted apps through the real binary: addresses from the data folder's config.json, the
// home screen's panel and more-apps page filled from a loopback feed, and a later run offline
// showing the same apps from the cache.

#include <chrono>
#include <thread>

#include "e2e/E2ESupport.h"
#include "platform/net/LoopbackServer.h"

namespace rs::test {
namespace {

// A 2x2 PNG.
const std::string kIcon(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\xf1\x1f\x84\x19\x60\x0c\x00"
    "\x4a\x04\x08\x5d\x1c\x87\x47\x44\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

class FeedServer : public LoopbackServer {
public:
    FeedServer() {
        server.Get("/feed", [this](const httplib::Request&, httplib::Response& res) {
            json apps = json::array();
            apps.push_back({{"AppTitle", "Bus Driver"}, {"IconUrl", Url("/icon.png")}, {"Id", "com.lumen42.bus"}});
            res.set_content(json{{"Version", 1}, {"AppsList-Android", apps}}.dump(), "application/json");
        });
        server.Get("/icon.png", [](const httplib::Request&, httplib::Response& res) { res.set_content(kIcon, "image/png"); });
    }
};

// Steps the game until `target` reads `value`, giving up after a generous wall-clock limit.
bool StepUntil(Game& game, const std::string& target, const json& value) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        if (game.Get(target) == value) return true;
        game.Ok({{"cmd", "step"}, {"frames", 5}});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// What the game asked to open, once the frame a click lands in has run.
std::vector<std::string> OpenedUrls(Game& game) {
    game.Ok({{"cmd", "step"}});
    std::vector<std::string> urls;
    const json reply = game.Ok({{"cmd", "drain"}, {"what", "urls"}});   // the loop reads into it
    for (const json& e : reply["entries"]) urls.push_back(e.value("url", ""));
    return urls;
}

TEST(CrossPromoE2ETest, TheHomeScreenShowsTheFeedOnlineAndFromItsCacheOffline) {
    FeedServer feed;
    TempDir dir;
    {
        std::ofstream config(dir.path() / "config.json");
        config << json{{"crossPromoConfigFileUrl", feed.Url("/feed")}, {"moreAppsConfigFileUrl", feed.Url("/feed")}}.dump();
    }
    const std::string store = "https://play.google.com/store/apps/details?id=com.lumen42.bus";
    for (const bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline, from the cache");
        Game game(dir.path(), {"--scene", "home"});
        // Loopback answers whatever routes the machine has; offline nothing leaves the game.
        game.Ok({{"cmd", "net"}, {"reachable", online}});
        if (online) game.Ok({{"cmd", "click"}, {"path", "Canvas/PolicyPanel/Card/AcceptButton"}});
        ASSERT_TRUE(StepUntil(game, "Canvas/MainPanel/PromoPanel:activeSelf", true)) << game.Stderr();
        ASSERT_TRUE(StepUntil(game, "MoreAppsScrollController._itemCount", 1)) << game.Stderr();
        ASSERT_TRUE(StepUntil(game, "MoreAppsHandler.busy", false)) << game.Stderr();
        game.SetAsideDailyRewards();
        game.Ok({{"cmd", "step"}});
        OpenedUrls(game);

        game.Ok({{"cmd", "click"}, {"path", "Canvas/MainPanel/PromoPanel/PlayButton"}});
        EXPECT_EQ(OpenedUrls(game), std::vector<std::string>{store});
        game.Ok({{"cmd", "click"}, {"path", "Canvas/MainPanel/MoreAppsButton"}});
        game.Ok({{"cmd", "step"}});
        game.Ok({{"cmd", "click"}, {"path", "Canvas/MoreAppsPanel/Card/Scroll/Content/MoreAppsEntry/GetButton"}});
        EXPECT_EQ(OpenedUrls(game), std::vector<std::string>{store});
        EXPECT_EQ(game.QuitAndWait(), 0);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "Lumen42_SelfCrossPromo.json"));
    EXPECT_TRUE(fs::exists(dir.path() / "MoreAppIcon_0.png"));
}

} // namespace
} // namespace rs::test
