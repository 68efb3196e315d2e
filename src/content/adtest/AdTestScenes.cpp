/*
 * Builds two developer scenes for trying adverts by hand: one with menu pages and one with a mock
 * level. Both start with the long-lived objects and a bare canvas, create a test component, and
 * bind buttons to its methods through OnClick. Adverts are reached in two ways: a caller placed on
 * a page or dialog reacts when that object is shown, while each button in the column from
 * BuildCallerButtons runs one Test_AdsCaller method. Panels are hidden before their callers are
 * attached, except the menu page, which starts visible.
 */
#include "content/adtest/AdTestScenes.h"

#include <string>

#include "content/LongLivedObjects.h"
#include "content/ads/AdsSetup.h"
#include "content/ads/NativeAdPanel.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "game/ads/AdsTest_QV.h"
#include "game/ads/GamePlayTest_QV.h"
#include "game/ads/Native_AdsController.h"
#include "game/ads/Test_AdsCaller.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

const Color backdrop{0.1f, 0.12f, 0.18f, 1.0f};

// Makes the little a scene needs to show and click buttons: a tagged camera, an event system for
// input and a stretched canvas root. Call it once per scene, since each call adds another camera
// and canvas.
Transform* BuildCanvas() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = backdrop;
    GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    canvas->AddComponent<Canvas>();
    return canvas->transform();
}

// A page of the test scene: a tinted card with its name, shown or hidden as a whole.
GameObject* Page(std::string_view name, Transform* parent, std::string_view title, Color tint) {
    GameObject* page = Node(name, parent, at::topRight, {-20.0f, -20.0f}, {420.0f, 300.0f});
    Box("Card", page->transform(), at::centre, {0.0f, 0.0f}, {420.0f, 300.0f}, tint);
    Label("Title", page->transform(), at::top, {0.0f, -16.0f}, {390.0f, 56.0f}, title, 32, TextAlignment::MiddleCenter,
          palette::title);
    return page;
}

// Rows are 66 apart and 58 high, leaving a gap of 8: row 0 starts 20 below the top, row 3 at 20 +
// 66 * 3 = 218.
Button* Column(std::string_view name, Transform* parent, int row, std::string_view caption, Color color) {
    return MakeButton(name, parent, at::topLeft, {20.0f, -20.0f - 66.0f * float(row)}, {260.0f, 58.0f}, color, caption,
                      20);
}

// One button for every advert of every network, by hand.
Test_AdsCaller* BuildCallerButtons(Transform* parent, Vector2 corner, Native_AdsController* native) {
    auto* caller = GameObject::Create("Test_AdsCaller", parent)->AddComponent<Test_AdsCaller>();
    // Null when the test level calls this, as that scene has no native panel.
    caller->native_AdsController = native;
    // Ties a button to a member function, so a new advert type needs one more line in the table
    // and no new handler.
    struct Entry {
        const char* name;
        const char* caption;
        void (Test_AdsCaller::*action)();
    };
    static constexpr Entry entries[] = {
        {"NativeButton", "ADMOB NATIVE", &Test_AdsCaller::NativeAdsCall},
        {"BannerButton", "ADMOB BANNER", &Test_AdsCaller::BannerRequest},
        {"AdmobInterstitialButton", "ADMOB INTERSTITIAL", &Test_AdsCaller::AdmobInterstial},
        {"AdmobRewardedButton", "ADMOB REWARDED", &Test_AdsCaller::AdmobRewardedVideo},
        {"AppLovinInterstitialButton", "APPLOVIN INTERSTITIAL", &Test_AdsCaller::ShowApplovineInterstitail},
        {"AppLovinRewardedButton", "APPLOVIN REWARDED", &Test_AdsCaller::ShowApplovinRewarded},
        {"EngineInterstitialButton", "ENGINE INTERSTITIAL", &Test_AdsCaller::ShowEngineAd},
        {"EngineRewardedButton", "ENGINE REWARDED", &Test_AdsCaller::ShowEngineRewardedAd},
    };
    // Eight rows need 20 + 66 * 7 + 58 = 540, so they fit the height of 560; more rows need a
    // taller node.
    GameObject* column = Node("Adverts", parent, corner, {0.0f, -20.0f}, {300.0f, 560.0f});
    int row = 0;
    for (const Entry& e : entries) {
        // The handler runs long after the loop, so it copies the function pointer instead of
        // holding on to e.
        OnClick(Column(e.name, column->transform(), row++, e.caption, palette::video), *caller,
                [action = e.action](Test_AdsCaller& c) { (c.*action)(); });
    }
    return caller;
}

} // namespace

void BuildAdsTestScene() {
    EnsureLongLivedObjects();
    Transform* root = BuildCanvas();

    GameObject* mainMenu = Page("MainMenuPannel", root, "MAIN MENU PAGE", palette::card);
    GameObject* selection = Page("selectionPannel", root, "SELECTION PAGE", Color(0.16f, 0.12f, 0.3f, 0.95f));
    // Both pages fill the same rectangle, so just one starts visible. Hidden before its caller is
    // attached, this one asks for no advert yet.
    selection->SetActive(false);
    PlaceAdCaller(mainMenu, AdLocation::MainMenu);
    PlaceAdCaller(selection, AdLocation::Selection);
    BuildCallerButtons(root, at::top, BuildNativeAdPanel(root));

    auto* test = GameObject::Create("AdsTest_QV")->AddComponent<AdsTest_QV>();
    test->MainMenuPannel = mainMenu;
    test->selectionPannel = selection;
    GameObject* pages = Node("Pages", root, at::bottomRight, {-20.0f, 20.0f}, {420.0f, 220.0f});
    // Captures by reference, which holds because it is used only while this function runs; the
    // click handlers below capture nothing.
    auto pageButton = [&](std::string_view name, int row, std::string_view caption) {
        return MakeButton(name, pages->transform(), at::top, {0.0f, -70.0f * float(row)}, {400.0f, 60.0f},
                          palette::info, caption, 26);
    };
    OnClick(pageButton("MainMenuButton", 0, "MAIN MENU PAGE"), *test, [](AdsTest_QV& t) { t.BtnMainMenu(); });
    OnClick(pageButton("SelectionButton", 1, "SELECTION PAGE"), *test, [](AdsTest_QV& t) { t.BtnSelection(); });
    OnClick(pageButton("GamePlayButton", 2, "TEST LEVEL"), *test, [](AdsTest_QV& t) { t.BtnGamePlay(); });
}

void BuildGamePlayTestScene() {
    EnsureLongLivedObjects();
    Transform* root = BuildCanvas();

    auto* test = GameObject::Create("GamePlayTest_QV")->AddComponent<GamePlayTest_QV>();
    GameObject* gameOn = Fill("GameOn", root);
    Label("Title", gameOn->transform(), at::top, {0.0f, -30.0f}, {800.0f, 60.0f}, "TEST LEVEL", 44,
          TextAlignment::MiddleCenter, palette::title);
    test->gameOn = gameOn;
    // Numbering starts at 1, so the first button sits 20 + 66 = 86 below the top and row 0 stays
    // empty.
    OnClick(Column("PauseButton", gameOn->transform(), 1, "PAUSE", palette::warn), *test,
            [](GamePlayTest_QV& t) { t.btnPause(); });
    OnClick(Column("GameOverButton", gameOn->transform(), 2, "GAME OVER", palette::stop), *test,
            [](GamePlayTest_QV& t) { t.btnGameOver(); });
    OnClick(Column("GameSuccessButton", gameOn->transform(), 3, "SUCCESS", palette::go), *test,
            [](GamePlayTest_QV& t) { t.btnGameSuccess(); });

    // Builds one of three dialogs that differ only in name, title and title colour, with the same
    // two buttons. It is returned already hidden, so the ad callers placed below do not react
    // until it is shown.
    auto panel = [&](std::string_view name, std::string_view title, Color titleColor) {
        GameObject* dialog = Dialog(name, root, {620.0f, 320.0f}, title, titleColor);
        Transform* card = CardOf(dialog);
        OnClick(MakeButton("BackButton", card, at::bottom, {-150.0f, 30.0f}, {260.0f, 80.0f}, palette::info, "BACK", 30),
                *test, [](GamePlayTest_QV& t) { t.btnBack(); });
        OnClick(MakeButton("MainMenuButton", card, at::bottom, {150.0f, 30.0f}, {260.0f, 80.0f}, palette::warn, "HOME",
                           30),
                *test, [](GamePlayTest_QV& t) { t.btnBackMainMenu(); });
        dialog->SetActive(false);
        return dialog;
    };
    test->pasuePannel = panel("PausePanel", "PAUSED", palette::title);
    test->gameOverPannel = panel("GameOverPanel", "GAME OVER", palette::stop);
    test->gameSuccessPannel = panel("GameSuccessPanel", "LEVEL COMPLETE", palette::go);
    PlaceAdCaller(test->pasuePannel.get(), AdLocation::Pause);
    PlaceAdCaller(test->gameOverPannel.get(), AdLocation::GameEnd);
    PlaceAdCaller(test->gameSuccessPannel.get(), AdLocation::GameEnd);
    // Placed under GameOn, so the column disappears with it whenever that object is hidden.
    BuildCallerButtons(gameOn->transform(), at::topRight, nullptr);
}

} // namespace rs
