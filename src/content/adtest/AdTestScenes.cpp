#include "content/adtest/AdTestScenes.h"

#include <string>

#include "content/LongLivedObjects.h"
#include "content/ads/NativeAdPanel.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "game/ads/AdsTest_QV.h"
#include "game/ads/GamePlayTest_QV.h"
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
    GameObject* page = Node(name, parent, at::topRight, {-20.0f, -20.0f}, {560.0f, 300.0f});
    Box("Card", page->transform(), at::centre, {0.0f, 0.0f}, {560.0f, 300.0f}, tint);
    Label("Title", page->transform(), at::top, {0.0f, -16.0f}, {520.0f, 56.0f}, title, 38, TextAlignment::MiddleCenter,
          palette::title);
    return page;
}

Button* Column(std::string_view name, Transform* parent, int row, std::string_view caption, Color color) {
    return MakeButton(name, parent, at::topLeft, {20.0f, -20.0f - 66.0f * float(row)}, {400.0f, 58.0f}, color, caption,
                      24);
}

} // namespace

void BuildAdsTestScene() {
    EnsureLongLivedObjects();
    Transform* root = BuildCanvas();

    GameObject* mainMenu = Page("MainMenuPannel", root, "MAIN MENU PAGE", palette::card);
    GameObject* selection = Page("selectionPannel", root, "SELECTION PAGE", Color(0.16f, 0.12f, 0.3f, 0.95f));
    selection->SetActive(false);

    auto* test = GameObject::Create("AdsTest_QV")->AddComponent<AdsTest_QV>();
    test->MainMenuPannel = mainMenu;
    test->selectionPannel = selection;
    GameObject* pages = Node("Pages", root, at::bottomRight, {-20.0f, 20.0f}, {560.0f, 220.0f});
    auto pageButton = [&](std::string_view name, int row, std::string_view caption) {
        return MakeButton(name, pages->transform(), at::top, {0.0f, -70.0f * float(row)}, {520.0f, 60.0f},
                          palette::info, caption, 26);
    };
    OnClick(pageButton("MainMenuButton", 0, "MAIN MENU PAGE"), *test, [](AdsTest_QV& t) { t.BtnMainMenu(); });
    OnClick(pageButton("SelectionButton", 1, "SELECTION PAGE"), *test, [](AdsTest_QV& t) { t.BtnSelection(); });
    OnClick(pageButton("GamePlayButton", 2, "TEST LEVEL"), *test, [](AdsTest_QV& t) { t.BtnGamePlay(); });
    BuildNativeAdPanel(root);
}

void BuildGamePlayTestScene() {
    EnsureLongLivedObjects();
    Transform* root = BuildCanvas();

    auto* test = GameObject::Create("GamePlayTest_QV")->AddComponent<GamePlayTest_QV>();
    GameObject* gameOn = Fill("GameOn", root);
    Label("Title", gameOn->transform(), at::top, {0.0f, -30.0f}, {800.0f, 60.0f}, "TEST LEVEL", 44,
          TextAlignment::MiddleCenter, palette::title);
    test->gameOn = gameOn;
    OnClick(Column("PauseButton", gameOn->transform(), 1, "PAUSE", palette::warn), *test,
            [](GamePlayTest_QV& t) { t.btnPause(); });
    OnClick(Column("GameOverButton", gameOn->transform(), 2, "GAME OVER", palette::stop), *test,
            [](GamePlayTest_QV& t) { t.btnGameOver(); });
    OnClick(Column("GameSuccessButton", gameOn->transform(), 3, "SUCCESS", palette::go), *test,
            [](GamePlayTest_QV& t) { t.btnGameSuccess(); });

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
}

} // namespace rs
