/*
 * Loads the home and game scenes with promo feeds cached in a temporary folder, and checks which
 * panels appear and which store pages their buttons open. The fixture points the app's data path
 * at that folder and marks the update checks as done, so the panels depend on the cache alone. A
 * test writes its cache first and loads the scene afterwards, because a scene already running does
 * not show the new feed. Clicks go through the player's click helper, and the opened links are
 * read back from the recorder.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "game/crosspromo/GameLink2Handler.h"
#include "game/crosspromo/GameLink3Handler.h"
#include "game/crosspromo/ItemView.h"
#include "game/crosspromo/MoreAppsHandler.h"
#include "game/crosspromo/SelfCrossPromotionHandler.h"
#include "platform/app/AppConfig.h"
#include "platform/core/AppServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/store/StoreTempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ClickAsPlayer.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

using storetest::WriteBytes;

// A 2x2 PNG.
const std::string kIcon(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\x38\xa1\xa1\xf1\x1f\x84\x19\x60\x0c\x00"
    "\x4a\x04\x08\x5d\x1c\x87\x47\x44\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// The scenes with their promo panels, offline: what a later run shows from its cache.
class CrossPromoPanelsTest : public GameSceneContentTest {
protected:
    // The folder is a member, so it already exists when this body runs and can be handed over as
    // the data path before any scene is loaded.
    CrossPromoPanelsTest() {
        AppServices::SetPersistentDataPath(dir.path().string());
        Prefs::SetInt("PrivacyPolicy", 1);
        // These flags are static and outlive a scene, so they are set for each test. One left
        // false would let its handler start an update check.
        for (bool* checked : {&SelfCrossPromotionHandler::_updatesChecked, &MoreAppsHandler::_updatesChecked,
                              &GameLink2Handler::_updatesChecked, &GameLink3Handler::_updatesChecked}) {
            *checked = true;   // this run's check is done: nothing goes to the network
        }
    }
    // The data path is global state. It is reset here, before the member folder is destroyed, so
    // later tests do not inherit a path to it.
    ~CrossPromoPanelsTest() override { AppServices::Reset(); }

    // Writes a feed with a single app and its icon. The icon goes under the handler's prefix plus
    // 0.png, for example MoreAppIcon_0.png, so the picture is found on disk and need not be
    // fetched.
    void Cache(const std::string& cacheFile, const std::string& iconPrefix) {
        WriteBytes(dir / cacheFile,
                   R"({"Version": 1, "AppsList-Android": [{"AppTitle": "Bus Driver", "IconUrl": "http://x/0.png", "Id": "com.lumen42.bus"}]})");
        WriteBytes(dir / (iconPrefix + "0.png"), kIcon);
    }
    void Load(const char* scene) {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(SceneManager::LoadScene(scene));
        Frames(3);
        // The daily calendar opens over the home screen; these tests are about what lies under it.
        if (GameObject* calendar = GameObject::Find("DailyRewards")) {
            // Only the panel is switched off, not the calendar object itself. A scene without a
            // calendar passes straight through.
            if (Transform* panel = calendar->transform()->Find("DailyRewardsPanel")) panel->gameObject()->SetActive(false);
        }
        // Lays the canvas out again after the change, so the clicks that follow meet up-to-date
        // rectangles.
        Canvas::LayoutAll();
    }
    // Hidden objects too: a path under the canvas.
    static GameObject* At(const std::string& path) {
        // The path must begin with Canvas/, whose length is cut off before the search. A missing
        // object throws instead of returning null, which lets the tests dereference the result
        // directly.
        GameObject* canvas = GameObject::Find("Canvas");
        Transform* t = canvas ? canvas->transform()->Find(path.substr(std::string("Canvas/").size())) : nullptr;
        if (!t) throw std::runtime_error("no object at " + path);
        return t->gameObject();
    }
    // Returns the titles in child order, which the tests compare exactly. Inactive entries stay in
    // the content object but are skipped.
    static std::vector<std::string> Entries() {
        std::vector<std::string> names;
        Transform* content = At("Canvas/MoreAppsPanel/Card/Scroll/Content")->transform();
        for (std::size_t i = 0; i < content->childCount(); ++i) {
            GameObject* entry = content->GetChild(i)->gameObject();
            if (entry->activeSelf()) names.push_back(entry->GetComponent<ItemView>()->appName->text());
        }
        return names;
    }
    // Draining removes what it returns, so each call yields only the links opened since the last
    // one. That is why the second check below expects one link, not two.
    static std::vector<std::string> Urls() {
        std::vector<std::string> urls;
        for (const auto& e : Recorder::Drain("urls")) urls.push_back(e.value("url", ""));
        return urls;
    }

    storetest::StoreTempDir dir;
};

// Runs the home screen twice, without a cache and with one, and each time opens the apps page as a
// player would.
TEST_F(CrossPromoPanelsTest, TheHomeScreenShowsTheBuiltInAppsThenTheCachedOnes) {
    Load("home");
    // No cache: the promo panel stays hidden, the page has the built-in apps but this game.
    EXPECT_FALSE(At("Canvas/MainPanel/PromoPanel")->activeSelf());
    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MainPanel/MoreAppsButton")), "");
    EXPECT_TRUE(At("Canvas/MoreAppsPanel")->activeSelf());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Tow Truck Rescue", "Car Wash Tycoon"}));
    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MoreAppsPanel/Card/BackButton")), "");
    EXPECT_FALSE(At("Canvas/MoreAppsPanel")->activeSelf());

    Cache("Lumen42_SelfCrossPromo.json", "SelfCrossPromo_");
    Cache("Lumen42_MoreApps.json", "MoreAppIcon_");
    // The same scene is loaded again, now that both caches exist, so its handlers start afresh and
    // pick them up.
    Load("home");
    EXPECT_TRUE(At("Canvas/MainPanel/PromoPanel")->activeSelf());
    // Drops records from the earlier part, so the next Urls() holds just the link from the play
    // button.
    Recorder::Clear();
    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MainPanel/PromoPanel/PlayButton")), "");
    EXPECT_EQ(Urls(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.lumen42.bus"});
    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MainPanel/PromoPanel/CloseButton")), "");
    EXPECT_FALSE(At("Canvas/MainPanel/PromoPanel")->activeSelf());

    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MainPanel/MoreAppsButton")), "");
    // The cached feed replaces the two built-in entries; it is not added to them.
    EXPECT_EQ(Entries(), std::vector<std::string>{"Bus Driver"});
    ASSERT_EQ(ClickAsPlayer(*At("Canvas/MoreAppsPanel/Card/Scroll/Content/MoreAppsEntry/GetButton")), "");
    EXPECT_EQ(Urls(), std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.lumen42.bus"});
    EXPECT_EQ(ErrorsContaining(""), 0u) << AllLog();
}

// Only one of the two feeds is cached. If the dialogs shared a feed, both promo panels would be
// shown or both hidden, so the differing results prove them separate.
TEST_F(CrossPromoPanelsTest, EachResultDialogHasItsOwnPromoPanel) {
    Cache("GameLink2_NativeAds.json", "Gamelink2NativeAds_");
    Load("game");
    GameObject* win = At("Canvas/MissionCompletePanel/PromoPanel");
    GameObject* fail = At("Canvas/MissionFailPanel/PromoPanel");
    ASSERT_TRUE(win && fail);
    // Both dialogs are closed at this point, so the panel's own flag is checked, which does not
    // depend on its parents being shown.
    EXPECT_TRUE(win->activeSelf()) << "filled from its cache";
    EXPECT_FALSE(fail->activeSelf()) << "its own feed has nothing cached yet";
    EXPECT_EQ(ErrorsContaining(""), 0u) << AllLog();
}

} // namespace
} // namespace rs::test
