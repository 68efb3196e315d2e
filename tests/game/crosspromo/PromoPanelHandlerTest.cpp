/*
 * Drives the cross-promotion handlers against a served test feed and checks what ends up on disk,
 * in the log, on the panel and behind its button. A test first arranges the stored files and the
 * replies, then builds a handler with MakePanel and lets Settle carry it through its downloads.
 * What was requested is read from feedHits and the icon hit counts, so a cached start can be told
 * from a fetched one. Each handler class remembers in a static _updatesChecked flag that its feed
 * was checked, and the tests rely on that flag being cleared before every handler that should make
 * a check.
 */
#include <gtest/gtest.h>

#include "game/crosspromo/CrossPromoFixture.h"
#include "game/crosspromo/GameLink2Handler.h"
#include "game/crosspromo/GameLink3Handler.h"
#include "game/crosspromo/IconLinkHandler.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/NativeAdsHandler.h"
#include "game/crosspromo/SelfCrossPromotionHandler.h"
#include "platform/core/Recorder.h"
#include "platform/media/Sprite.h"

namespace rs::test {
namespace {

using storetest::ReadBytes;
using storetest::WriteBytes;

class PromoPanelTest : public CrossPromoTest {
public:
    // The flags are static and survive both the handler and the test. Without this reset, the
    // first test that completes a check would stop the later ones from asking for the feed at all.
    PromoPanelTest() {
        SelfCrossPromotionHandler::_updatesChecked = false;
        GameLink2Handler::_updatesChecked = false;
        GameLink3Handler::_updatesChecked = false;
        IconLinkHandler::_updatesChecked = false;
        NativeAdsHandler::_updatesChecked = false;
        MoreAppsHandler::_updatesChecked = false;
    }

    // A panel with its icon, click area and close button, and the handler that fills it.
    template <class H = SelfCrossPromotionHandler> H* MakePanel() {
        // Each call overwrites panel, image, play and close. After a second MakePanel the members
        // describe the new panel only, so a test that loops has to destroy the old one before it
        // builds again.
        return MakeFeed<H>([this](H& h) {
            panel = GameObject::Create("PromoPanel");
            image = GameObject::Create("Icon", panel->transform())->AddComponent<Image>();
            play = panel->AddComponent<Button>();
            close = GameObject::Create("Close", panel->transform());
            h.promoPanel = panel;
            h.PromoImage = image;
            h.PlayBtn = play;
            h.closeBtn = close;
        });
    }

    // The cache of an earlier run: the descriptor and its icons.
    void Cache(const std::string& cacheFile, const std::string& iconPrefix, const std::string& text, int icons) {
        // Icon files are numbered from 0 like the apps in the list. With the prefix
        // SelfCrossPromo_ and icons = 2 this writes SelfCrossPromo_0.png and SelfCrossPromo_1.png.
        WriteBytes(File(cacheFile), text);
        for (int i = 0; i < icons; ++i) WriteBytes(File(iconPrefix + std::to_string(i) + ".png"), kIconPng);
    }

    std::vector<std::string> OpenedUrls() {
        std::vector<std::string> urls;
        // An event without a url still adds an empty string, so the size of the result equals the
        // number of recorded events.
        for (const nlohmann::json& e : Recorder::Drain("urls")) urls.push_back(e.value("url", ""));
        return urls;
    }

    GameObject* panel = nullptr;
    Image* image = nullptr;
    Button* play = nullptr;
    GameObject* close = nullptr;
};

TEST_F(PromoPanelTest, FirstRunStoresTheListAndEveryIconThenShowsOnePickWithoutASecondCheck) {
    // The second id carries characters that have a meaning inside a query string. They must
    // survive storing and picking unchanged and be escaped only when the page address is built.
    const std::string text = Feed(3, {"com.a", "com.b&x=1 #", "com.c"});
    Serve(text);
    auto* h = MakePanel();
    Settle(*h);

    EXPECT_EQ(feedHits, 1);
    EXPECT_EQ(ReadBytes(File("Lumen42_SelfCrossPromo.json")), text) << "stored exactly as downloaded";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadBytes(File("SelfCrossPromo_" + std::to_string(i) + ".png")), kIconPng);
        // One request per icon shows that the fill after the download reads the stored files
        // instead of fetching them again.
        EXPECT_EQ(IconHits(i), 1);
    }
    ASSERT_TRUE(h->_currentDesc);
    EXPECT_EQ(h->_currentDesc->AppsCount, 3);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(close->activeSelf());
    EXPECT_TRUE(image->enabled());
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->texture()->width(), 2);
    EXPECT_FLOAT_EQ(image->sprite->pixelsPerUnit(), 40.0f);
    // The pick is random, so the id is compared with the item at the picked index and not with a
    // fixed name.
    EXPECT_EQ(h->id, h->_currentDesc->Items[std::size_t(h->randomNumberofApps)].Id);
    // Every fill adds its own action to the button, which makes the listener count a count of
    // fills.
    EXPECT_EQ(play->onClick.listenerCount(), 1u);
    EXPECT_TRUE(SelfCrossPromotionHandler::_updatesChecked);

    for (const char* line : {"SelfCrossPromo: data path: ", "SelfCrossPromo: Descriptor downloaded",
                             "SelfCrossPromo: First time file load"}) {
        EXPECT_TRUE(Log::Contains(line)) << line;
    }

    // The downloaded id is only ever the page's query value.
    Recorder::Clear();
    // The action is asked for by id because the random pick may be another app. In the address &
    // becomes %26, = becomes %3D, the space becomes %20 and # becomes %23, so the whole id stays
    // one parameter.
    h->getBtnAction("com.b&x=1 #")();
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.b%26x%3D1%20%23"});
}

TEST_F(PromoPanelTest, AnEqualVersionIsRejectedAndNothingIsWrittenOrFetched) {
    const std::string cached = Feed(4, {"com.a", "com.b"});
    Cache("Lumen42_SelfCrossPromo.json", "SelfCrossPromo_", cached, 2);
    // Same version 4 but another app: had the download been accepted, the stored bytes would
    // differ from the cached text.
    Serve(Feed(4, {"com.other"}));
    auto* h = MakePanel();
    Settle(*h);

    EXPECT_EQ(feedHits, 1) << "the check after the fill from the cache";
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: Downloaded version is not new."));
    EXPECT_EQ(ReadBytes(File("Lumen42_SelfCrossPromo.json")), cached);
    // The icons come from the files that Cache wrote, and a rejected list must not touch them.
    EXPECT_EQ(AllIconHits(), 0);
    EXPECT_EQ(play->onClick.listenerCount(), 1u) << "one fill, from the cache";
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(PromoPanelTest, ThreeAppsReplacingFiveDropIconsThreeAndFourFetchTheRestAgainAndFillTwice) {
    // Version 1 with five apps leaves icons 0 to 4 on disk. The served version 2 has three apps,
    // so icons 3 and 4 no longer belong to anything and have to go.
    Cache("Lumen42_SelfCrossPromo.json", "SelfCrossPromo_", Feed(1, {"a", "b", "c", "d", "e"}), 5);
    const std::string fresh = Feed(2, {"x", "y", "z"});
    Serve(fresh);
    auto* h = MakePanel();
    Settle(*h);

    EXPECT_EQ(ReadBytes(File("Lumen42_SelfCrossPromo.json")), fresh);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Exists("SelfCrossPromo_" + std::to_string(i) + ".png")) << i;
        EXPECT_EQ(IconHits(i), 1) << "fetched again even though it was cached: " << i;
    }
    EXPECT_FALSE(Exists("SelfCrossPromo_3.png"));
    EXPECT_FALSE(Exists("SelfCrossPromo_4.png"));
    EXPECT_EQ(feedHits, 1) << "the update's fill starts no second check";

    // The cache fill and the update's fill each added their pick's action; a click runs both.
    ASSERT_EQ(play->onClick.listenerCount(), 2u);
    Recorder::Clear();
    play->Click();
    const std::vector<std::string> urls = OpenedUrls();
    ASSERT_EQ(urls.size(), 2u);
    // Listeners run in the order they were added, so index 1 comes from the update. The first
    // address is not compared, since the old pick was random and h->id now holds the new one. The
    // ids x, y and z need no escaping, which allows the plain concatenation.
    EXPECT_EQ(urls[1], "https://play.google.com/store/apps/details?id=" + h->id) << "the second is the latest pick";
}

TEST_F(PromoPanelTest, PickingThisGameHidesTheIconAndCloseButtonButStillAddsTheAction) {
    // The list holds nothing but this game's own package id, so the random pick cannot land on
    // another app.
    Serve(Feed(1, {AppServices::packageId()}));
    auto* h = MakePanel<GameLink2Handler>();
    Settle(*h);

    EXPECT_EQ(h->id, AppServices::packageId());
    EXPECT_FALSE(close->activeSelf());
    EXPECT_FALSE(image->enabled());
    EXPECT_FALSE(image->gameObject()->activeSelf()) << "this variant hides the icon's object too";
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(play->onClick.listenerCount(), 1u);
    // The icon is downloaded and stored as for any other app; only showing it is held back.
    EXPECT_TRUE(Exists("Gamelink2NativeAds_0.png"));
    EXPECT_TRUE(Log::Contains("NativeAds: First time file load"));
}

TEST_F(PromoPanelTest, AListWithoutItsKeyIsAcceptedAsNoAppsAndThePanelStaysHidden) {
    // The apps sit under another key than the AppsList-Android used by the other descriptors here.
    // A missing key counts as an empty list and not as a parse error, so the version is taken over
    // and the file is stored.
    Serve(R"({"Version": 3, "AppsList-iOS": [{"Id": "x"}]})");
    auto* h = MakePanel();
    Settle(*h);

    ASSERT_TRUE(h->_currentDesc);
    EXPECT_EQ(h->_currentDesc->Version, 3);
    EXPECT_EQ(h->_currentDesc->AppsCount, 0);
    EXPECT_TRUE(Exists("Lumen42_SelfCrossPromo.json"));
    EXPECT_EQ(AllIconHits(), 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(play->onClick.listenerCount(), 0u);
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: the list has no apps"));
}

TEST_F(PromoPanelTest, ABrokenCacheIsReportedAndStartsNoCheck) {
    WriteBytes(File("Lumen42_SelfCrossPromo.json"), R"({"Version": 2, "AppsList-Android": [)");
    // Version 9 is above the cached 2 and would be accepted if it were requested. That makes
    // feedHits at 0 proof that no check was started.
    Serve(Feed(9, {"com.a"}));
    auto* h = MakePanel();
    Settle(*h);
    // Extra frames after settling give a late check the time to show up in feedHits.
    Frames(30);

    EXPECT_TRUE(Log::Contains("SelfCrossPromo: Json parse error"));
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: desciptor is NULL"));
    EXPECT_EQ(feedHits, 0);
    EXPECT_FALSE(SelfCrossPromotionHandler::_updatesChecked);
    EXPECT_FALSE(panel->activeSelf());
}

// Downloads that must not reach the panel: it stays hidden with an error line and the cache
// keeps only what could be shown.
TEST_F(PromoPanelTest, BadDownloadsLeaveThePanelHiddenWithAnErrorLine) {
    const struct {
        const char* name;
        std::function<void(PromoPanelTest&)> arrange;
        const char* logged;
        // True for the cases whose descriptor is fine and only the icon fails: the descriptor is
        // stored even though nothing can be shown.
        bool cacheWritten;
    } cases[] = {
        {"descriptor over the size cap",
         [](PromoPanelTest& t) { t.Serve(t.Feed(1, {std::string(70u << 10, 'a')})); }, "SelfCrossPromo: WWW error: ",
         false},
        {"descriptor that does not parse", [](PromoPanelTest& t) { t.Serve("{\"Version\": 1,"); },
         "SelfCrossPromo: Error parsing downloaded descriptor file", false},
        {"icon over the size cap",
         [](PromoPanelTest& t) {
             t.Serve(t.Feed(1, {"com.a"}));
             // 70u << 10 is 70 * 1024 = 71680 bytes, the same length that puts the descriptor over
             // its cap in the first case.
             t.ServeIcon(0, std::string(70u << 10, 'p'));
         },
         "SelfCrossPromo: Failded to load image", true},
        {"icon that is no picture",
         [](PromoPanelTest& t) {
             t.Serve(t.Feed(1, {"com.a"}));
             t.ServeIcon(0, "<html>not found</html>");
         },
         "SelfCrossPromo: icon 0 is not a picture", true},
        {"icon missing on the server",
         [](PromoPanelTest& t) {
             t.Serve(t.Feed(1, {"com.a"}));
             t.FailIcon(0);
         },
         "SelfCrossPromo: icon 0 is missing", true},
        {"icon address that is a local file",
         [](PromoPanelTest& t) {
             // Written by hand because the icon address has to be a file path. The descriptor
             // itself is valid and gets stored; only the address of app 0 is refused.
             t.Serve(R"({"Version":1,"AppsList-Android":[{"AppTitle":"A","IconUrl":"file:///etc/passwd","Id":"com.a"}]})");
         },
         "SelfCrossPromo: WWW error: the icon address of app 0 is not http or https", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round must begin as a first run. If the Version 1 descriptor stored by one icon
        // case stayed, the next round's Version 1 download would be rejected as not new and the
        // expected error line would never appear.
        std::filesystem::remove(File("Lumen42_SelfCrossPromo.json"));
        std::filesystem::remove(File("SelfCrossPromo_0.png"));
        SelfCrossPromotionHandler::_updatesChecked = false;
        Log::ClearCapture();
        c.arrange(*this);
        auto* h = MakePanel();
        Settle(*h);
        EXPECT_TRUE(Log::Contains(c.logged));
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(play->onClick.listenerCount(), 0u);
        EXPECT_EQ(Exists("Lumen42_SelfCrossPromo.json"), c.cacheWritten);
        EXPECT_FALSE(Exists("SelfCrossPromo_0.png")) << "nothing unshowable is stored";
        Destroy(h->gameObject());
        // The panel is an object of its own and does not go with the handler's. It has to be
        // destroyed here, because the next MakePanel overwrites the pointer.
        Destroy(panel);
        Frames(1);
    }
}

// A re-download that fails keeps the icon that was cached.
TEST_F(PromoPanelTest, AFailedIconReDownloadKeepsTheCachedFile) {
    Cache("Lumen42_SelfCrossPromo.json", "SelfCrossPromo_", Feed(1, {"com.a"}), 1);
    // Version 2 replaces version 1, so icon 0 is requested again although its file exists. The
    // reply is no picture and must not overwrite that file.
    Serve(Feed(2, {"com.b"}));
    ServeIcon(0, "garbage");
    auto* h = MakePanel();
    Settle(*h);

    EXPECT_EQ(IconHits(0), 1);
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: Failded to load image"));
    EXPECT_EQ(ReadBytes(File("SelfCrossPromo_0.png")), kIconPng);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(h->id, "com.b");
}

// Every handler class keeps its own files, log prefix and once-a-run check.
TEST_F(PromoPanelTest, EachHandlerClassHasItsOwnFilesAndPrefix) {
    const struct {
        // Returns the common base, so one loop can settle handlers of six different classes.
        std::function<CrossPromoFeed*(PromoPanelTest&)> make;
        const char* cacheFile;
        const char* icon;
        const char* prefix;
        // Points at the class's own static flag, which is read after the handler has settled.
        bool* checked;
    } cases[] = {
        {[](PromoPanelTest& t) { return t.MakePanel<SelfCrossPromotionHandler>(); }, "Lumen42_SelfCrossPromo.json",
         "SelfCrossPromo_0.png", "SelfCrossPromo: ", &SelfCrossPromotionHandler::_updatesChecked},
        {[](PromoPanelTest& t) { return t.MakePanel<GameLink2Handler>(); }, "GameLink2_NativeAds.json",
         "Gamelink2NativeAds_0.png", "NativeAds: ", &GameLink2Handler::_updatesChecked},
        {[](PromoPanelTest& t) { return t.MakePanel<GameLink3Handler>(); }, "GameLink3_NativeAds.json",
         "Gamelink3NativeAds_0.png", "NativeAds: ", &GameLink3Handler::_updatesChecked},
        {[](PromoPanelTest& t) { return t.MakePanel<IconLinkHandler>(); }, "icon_Ads.json", "IconAds_0.png",
         "NativeAds: ", &IconLinkHandler::_updatesChecked},
        {[](PromoPanelTest& t) { return t.MakePanel<NativeAdsHandler>(); }, "Lumen42_NativeAds.json", "NativeAds_0.png",
         "NativeAds: ", &NativeAdsHandler::_updatesChecked},
        {[](PromoPanelTest& t) { return t.MakeFeed<MoreAppsHandler>([](MoreAppsHandler&) {}); }, "Lumen42_MoreApps.json",
         "MoreAppIcon_0.png", "MoreAppsPage: ", &MoreAppsHandler::_updatesChecked},
    };
    // One feed serves all the classes, and feedHits is not reset between rounds: after the n-th
    // class it has to be exactly n. A flag shared by two classes would leave it one short.
    Serve(Feed(1, {"com.a"}));
    int checked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cacheFile);
        Log::ClearCapture();
        CrossPromoFeed* h = c.make(*this);
        Settle(*h);
        ++checked;
        EXPECT_TRUE(Exists(c.cacheFile));
        EXPECT_TRUE(Exists(c.icon));
        EXPECT_TRUE(Log::Contains(std::string(c.prefix) + "First time file load"));
        EXPECT_TRUE(*c.checked);
        EXPECT_EQ(feedHits, checked) << "the other classes' checks do not count for this one";
        // A non-empty result means that the name is refused.
        EXPECT_NE(DataFileWriter::CheckName(c.cacheFile), "") << "screenshots may not take the cache's name";
    }
    // The helpers look at the files the loop has just left. The feed had one app, so icon 0 can be
    // loaded while icon 5 yields no sprite.
    EXPECT_EQ(SelfCrossPromoUtils::GetImagePath(2), File("SelfCrossPromo_2.png"));
    EXPECT_EQ(Utils::GetSettingsFilePath(), File("Lumen42_MoreApps.json"));
    EXPECT_TRUE(GameLink3Utils::ConfigFileExists());
    EXPECT_FALSE(IconLinkUtils::GetSprite(5));
    ASSERT_TRUE(NativeAdsUtils::GetSprite(0));
    EXPECT_EQ(NativeAdsUtils::GetSprite(0)->pivot().x, 0.5f);
}

TEST_F(PromoPanelTest, OfflineTheFeedReportsAndThePanelStaysHidden) {
    Reachability::Force(false);
    auto* h = MakePanel();
    Settle(*h);
    EXPECT_TRUE(Log::Contains("SelfCrossPromo: WWW error: "));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(Exists("Lumen42_SelfCrossPromo.json"));
}

// A check that failed is not tried again before the next run, even by a scene loaded again.
TEST_F(PromoPanelTest, AFailedCheckWaitsForTheNextRun) {
    // The reply arrives but is no descriptor, so the check counts as made and nothing is stored.
    Serve("<html>busy</html>");
    auto* first = MakePanel();
    Settle(*first);
    ASSERT_EQ(feedHits, 1);
    Destroy(first->gameObject());
    Frames(1);

    // The flag is deliberately not reset here, and the feed is now a good one. A second request
    // would raise feedHits to 2 and write the cache file.
    Serve(Feed(1, {"com.a"}));
    auto* again = MakePanel();
    Settle(*again);
    Frames(30);
    EXPECT_EQ(feedHits, 1);
    EXPECT_FALSE(Exists("Lumen42_SelfCrossPromo.json"));
}

} // namespace
} // namespace rs::test
