/*
 * Runs the more-apps page against the loopback feed and checks which entries end up listed and
 * whether the open button shows. A test arranges the feed, failing icons or cached files first,
 * then builds the page with MakePage, lets it settle and reads the result through Entries. The
 * cases turn on when the built-in list stays, when a feed replaces it and when nothing can be
 * shown.
 */
#include <gtest/gtest.h>

#include "game/crosspromo/CrossPromoFixture.h"
#include "game/crosspromo/ItemLoader.h"
#include "game/crosspromo/ItemView.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/MoreAppsScrollController.h"
#include "platform/core/Transform.h"
#include "platform/media/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs::test {
namespace {

using storetest::WriteBytes;

class MoreAppsTest : public CrossPromoTest {
protected:
    // The flag is static and outlives each handler, so without this reset one test's state would
    // carry into the next.
    MoreAppsTest() { MoreAppsHandler::_updatesChecked = false; }

    // The page's handler with its list, the open button and, unless told not to, the built-in
    // list of three apps, one of them this game.
    MoreAppsHandler* MakePage(bool builtIn = true) {
        // MakeFeed runs this callback inside its build scope, after setting the feed address and
        // request options. The widgets are kept in the fixture's fields so that tests can inspect
        // them later.
        return MakeFeed<MoreAppsHandler>([&](MoreAppsHandler& h) {
            openButton = GameObject::Create("MoreAppsButton")->AddComponent<Button>();
            h._moreAppsBtn = openButton;
            content = GameObject::Create("Content")->AddComponent<UIRect>();
            list = h.gameObject()->AddComponent<MoreAppsScrollController>();
            list->_fitter = content;
            // Stands in for the scene's list entry: the view, rect and icon share the root, while
            // name and button sit on children. ItemView needs all three references, as Entries and
            // the click test read them back.
            list->_itemTemplate = ObjectTemplate("Entry", [](GameObject& root) {
                auto* view = root.AddComponent<ItemView>();
                root.AddComponent<UIRect>();
                view->icon = root.AddComponent<Image>();
                view->appName = GameObject::Create("Name", root.transform())->AddComponent<Text>();
                view->btn = GameObject::Create("Get", root.transform())->AddComponent<Button>();
            });
            if (builtIn) {
                auto* loader = h.gameObject()->AddComponent<ItemLoader>();
                // This game's own package sits in the middle, so leaving it out must also close
                // the gap between its neighbours.
                loader->AndroidApps = {{nullptr, "Tow Truck", "com.lumen42.tow"},
                                       {nullptr, "Roadside", AppServices::packageId()},
                                       {nullptr, "Car Wash", "com.lumen42.wash"}};
            }
        });
    }

    // The names on the entries still on the page, in order.
    std::vector<std::string> Entries() const {
        // Reads child order, which is the order on the page. Cleared entries can remain as
        // inactive children until the frame ends, so they are skipped rather than counted.
        std::vector<std::string> names;
        Transform* t = content->transform();
        for (std::size_t i = 0; i < t->childCount(); ++i) {
            GameObject* entry = t->GetChild(i)->gameObject();
            if (!entry->activeSelf()) continue;   // cleared, going at the end of the frame
            names.push_back(entry->GetComponent<ItemView>()->appName->text());
        }
        return names;
    }
    bool OpenButtonShown() const { return openButton->gameObject()->activeSelf(); }

    Button* openButton = nullptr;
    UIRect* content = nullptr;
    MoreAppsScrollController* list = nullptr;
};

TEST_F(MoreAppsTest, TheBuiltInListLeavesThisGameOutAndShowsTheOpenButton) {
    Serve(Feed(1, {}));   // an empty feed has no entry to replace them with
    auto* h = MakePage();
    Settle(*h);

    EXPECT_EQ(Entries(), (std::vector<std::string>{"Tow Truck", "Car Wash"}));
    EXPECT_EQ(list->ItemCount(), 2);
    EXPECT_TRUE(OpenButtonShown());
    Frames(12);   // 0.2 s
    EXPECT_FALSE(h->GetComponent<ItemLoader>()) << "the built-in list is dropped once shown";

    // Each entry's button opens its own app's page.
    Recorder::Clear();
    // Child 1 is Car Wash, not Roadside, because this game's entry was never added to the list.
    content->transform()->GetChild(1)->gameObject()->GetComponent<ItemView>()->btn->Click();
    const auto urls = Recorder::Drain("urls");
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0].value("url", ""), "https://play.google.com/store/apps/details?id=com.lumen42.wash");
}

// Unlike an empty feed, which leaves the built-in entries alone, a feed whose sole app is this
// game does replace them, and with nothing.
TEST_F(MoreAppsTest, AFeedOfOnlyThisGameClearsTheListAndHidesTheOpenButton) {
    Serve(Feed(1, {AppServices::packageId()}));
    auto* h = MakePage();
    Settle(*h);

    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_FALSE(OpenButtonShown());
}

// The feed itself arrives, but with no icon loaded it offers no entry to show, so the page keeps
// what it had.
TEST_F(MoreAppsTest, WhenEveryIconFailsTheBuiltInEntriesAndTheButtonStay) {
    Serve(Feed(1, {"com.x", "com.y"}));
    FailIcon(0);
    FailIcon(1);
    auto* h = MakePage();
    Settle(*h);

    EXPECT_EQ(Entries(), (std::vector<std::string>{"Tow Truck", "Car Wash"}));
    EXPECT_TRUE(OpenButtonShown());
    EXPECT_TRUE(Log::Contains("MoreAppsPage: Failded to load image"));
}

TEST_F(MoreAppsTest, AFailedSecondIconDropsOnlyItsEntryAndKeepsFeedOrder) {
    Serve(Feed(1, {"com.a", "com.b", "com.c", "com.d"}));
    // Icons are numbered by feed position, so 1 belongs to com.b.
    FailIcon(1);
    auto* h = MakePage();
    Settle(*h);
    // Gives the cleared built-in entries a frame to leave, since GetChild(0) below does not skip
    // inactive children as Entries does.
    Frames(1);

    EXPECT_EQ(Entries(), (std::vector<std::string>{"App com.a", "App com.c", "App com.d"}));
    EXPECT_EQ(list->ItemCount(), 3);
    EXPECT_TRUE(OpenButtonShown());
    ASSERT_TRUE(content->transform()->GetChild(0)->gameObject()->GetComponent<ItemView>()->icon->sprite);
}

TEST_F(MoreAppsTest, WithoutABuiltInListOrAFillTheOpenButtonStaysHidden) {
    // Overrides the fixture's forced reachability and must come before the page is made, so that
    // its first request already fails.
    Reachability::Force(false);
    auto* h = MakePage(false);
    Settle(*h);
    EXPECT_FALSE(OpenButtonShown());
    EXPECT_TRUE(Log::Contains("MoreAppsPage: WWW error: "));
}

// The page on a later run fills from the cache at once, then takes a newer feed whole.
TEST_F(MoreAppsTest, ANewerFeedRebuildsTheListFromTheCachedOne) {
    // The cached feed and its icons have to be on disk before MakePage, since the handler looks
    // for them as it starts. Version 1 here against 2 on the server is what makes the served feed
    // newer.
    WriteBytes(File("Lumen42_MoreApps.json"), Feed(1, {"com.old1", "com.old2"}));
    for (int i = 0; i < 2; ++i) WriteBytes(File("MoreAppIcon_" + std::to_string(i) + ".png"), kIconPng);
    Serve(Feed(2, {"com.new"}));
    auto* h = MakePage();
    Settle(*h);
    Frames(1);

    EXPECT_EQ(Entries(), std::vector<std::string>{"App com.new"});
    EXPECT_EQ(list->ItemCount(), 1);
    // The old feed had two apps and the new one has one, so the icon left over at index 1 must be
    // deleted.
    EXPECT_FALSE(Exists("MoreAppIcon_1.png"));
    // Icon 0 was cached too, but for com.old1; one request shows it was fetched afresh for
    // com.new.
    EXPECT_EQ(IconHits(0), 1);
}

} // namespace
} // namespace rs::test
