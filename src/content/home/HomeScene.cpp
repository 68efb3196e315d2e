/*
 * Assembles the home scene: the showroom's room as backdrop, a canvas of menu panels, and the
 * controllers behind them. The builders add panels under the canvas root, and the pointers are
 * gathered in one HomeScreen that later steps read. The order therefore does two jobs, setting
 * what draws on top and making sure a panel exists before the step that links to it. The
 * HomeScreen itself is a local that ends with the build, so whatever must last is copied into
 * components and click handlers.
 */
#include "content/home/HomeScene.h"

#include "content/LongLivedObjects.h"
#include "content/ads/AdsSetup.h"
#include "content/crosspromo/CrossPromoPanels.h"
#include "content/home/AchievementsPanel.h"
#include "content/home/DailyRewardsPanel.h"
#include "content/home/HomeLocalisation.h"
#include "content/home/HomeScreen.h"
#include "content/home/LevelSelectionPanel.h"
#include "content/home/MainMenuPanels.h"
#include "content/home/OnClick.h"
#include "content/home/SettingsPanel.h"
#include "content/home/ShowroomPanel.h"
#include "content/home/StorePanel.h"
#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "content/showroom/ShowroomRoom.h"
#include "game/audio/ScreenShotTaker.h"
#include "game/menus/MainMenu.h"
#include "game/menus/VehicleSelection.h"
#include "game/menus/MenuPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/KeyShortcutRouter.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// Sets only the canvas and its root; the other pointers stay null until their builders fill them.
HomeScreen BuildCanvas() {
    HomeScreen h;
    GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    h.canvas = GameObject::Create("Canvas");
    h.canvas->AddComponent<UIRect>()->Stretch();
    h.canvas->AddComponent<Canvas>();
    h.root = h.canvas->transform();
    return h;
}

// Copies the panels and texts the menu works on, then binds the buttons to its methods. The
// pointers are copied as they stand, so this runs after the quit and policy dialogs are built; a
// panel made later would stay null in the menu.
void WireMainMenu(const HomeScreen& h) {
    auto* m = GameObject::Create("MainMenu")->AddComponent<MainMenu>();
    m->policyPanel = h.policyPanel;
    m->mainPanel = h.mainPanel;
    m->modePanel = h.modePanel;
    m->vehicleSelectionPanel = h.vehicleSelectionPanel;
    m->storePanel = h.storePanel;
    m->settingsPanel = h.settingsPanel;
    m->quitPanel = h.quitPanel;
    m->coinsText = h.coinsText;
    m->xpText = h.xpText;

    OnClick(h.playButton, *m, [](MainMenu& c) { c.Play(); });
    // SelectMode takes a number: 0 for the free ride button, 1 for the challenge button.
    OnClick(h.freeModeButton, *m, [](MainMenu& c) { c.SelectMode(0); });
    OnClick(h.challengeModeButton, *m, [](MainMenu& c) { c.SelectMode(1); });
    OnClick(h.garageButton, *m, [](MainMenu& c) { c.OpenBikesPanel(); });
    OnClick(h.modeBackButton, *m, [](MainMenu& c) { c.BackFromModeSelection(); });
    OnClick(h.storeButton, *m, [](MainMenu& c) { c.OpenStore(); });
    OnClick(h.settingsButton, *m, [](MainMenu& c) { c.OpenSettings(); });
    OnClick(h.settingsBackButton, *m, [](MainMenu& c) { c.CloseSettings(); });
    OnClick(h.rateButton, *m, [](MainMenu& c) { c.RateUs(); });
    OnClick(h.moreGamesButton, *m, [](MainMenu& c) { c.MoreGame(); });
    OnClick(h.privacyButton, *m, [](MainMenu& c) { c.OpenPrivacyPolicy(); });
    OnClick(h.readPolicyButton, *m, [](MainMenu& c) { c.OpenPrivacyPolicy(); });
    OnClick(h.quitButton, *m, [](MainMenu& c) { c.Quit(); });
    OnClick(h.quitYesButton, *m, [](MainMenu& c) { c.QuitYes(); });
    OnClick(h.quitNoButton, *m, [](MainMenu& c) { c.QuitNo(); });
    OnClick(h.acceptPolicyButton, *m, [](MainMenu& c) { c.AcceptPolicy(); });
    OnClick(h.declinePolicyButton, *m, [](MainMenu& c) { c.DeclinePolicy(); });
}

void Shortcut(Button* button, KeyRole role, int priority) {
    // Null is accepted, so callers can pass the result of a lookup without checking it first.
    if (!button) return;
    auto* key = button->gameObject()->AddComponent<KeyShortcut>();
    key->role = role;
    key->priority = priority;
}

// Enter takes each screen's way forward, Esc its way back; a dialog's buttons come before the
// page showing around it.
void WireKeyShortcuts(const HomeScreen& h, const ShowroomPanel& showroom) {
    h.canvas->AddComponent<KeyShortcutRouter>();
    // The showroom's buttons are not in HomeScreen, so they are reached through its controller and
    // its node tree.
    if (VehicleSelection* v = showroom.controller; v && v->selectButton) {
        Shortcut(v->selectButton->GetComponent<Button>(), KeyRole::Submit, 0);
    }
    if (Transform* back = showroom.panel ? showroom.panel->transform()->Find("BackButton") : nullptr) {
        Shortcut(back->gameObject()->GetComponent<Button>(), KeyRole::Cancel, 0);
    }
    for (Button* forward : {h.playButton, h.challengeModeButton, h.levelPlayButton}) Shortcut(forward, KeyRole::Submit, 0);
    // Priority 2 ranks these above the pages' 0: with the quit dialog open over the main page,
    // Enter means Stay and not Play.
    for (Button* forward : {h.acceptPolicyButton, h.quitNoButton, h.settingsBackButton}) {
        Shortcut(forward, KeyRole::Submit, 2);
    }
    for (Button* back : {h.quitButton, h.modeBackButton, h.levelBackButton}) Shortcut(back, KeyRole::Cancel, 0);
    // The Stay button gets a second shortcut here, so Enter and Esc both keep the player in the
    // game, and neither key is bound to the dialog's Quit.
    for (Button* back : {h.quitNoButton, h.settingsCloseButton}) Shortcut(back, KeyRole::Cancel, 2);
}

} // namespace

void BuildHomeScene() {
    EnsureLongLivedObjects();
    // The showroom's room is the home scene's backdrop; its camera is the scene's camera.
    const ShowroomRoom room = BuildShowroomRoom();
    HomeScreen h = BuildCanvas();

    // Panels in the order they stack: later ones draw over earlier ones.
    BuildMainPage(h);
    BuildModePage(h);
    BuildLevelSelectionPanel(h);
    const ShowroomPanel showroom = BuildShowroomPanel(h.root, room);
    // Stored at once because the ad callers, WireLevelSelection and WireMainMenu read it from h.
    h.vehicleSelectionPanel = showroom.panel;
    BuildSettingsPanel(h);
    h.achievementsPanel =
        BuildAchievementsPanel(h.root, h.achievementsButton, h.achievementsNotification, h.coinsText).panel;
    BuildHomePromotion(h.mainPanel->transform(), h.root);
    // The store gets two balance texts, the main page's and the showroom's, so both must be built
    // before it.
    h.storePanel = BuildStorePanel(h.root, {h.coinsText, showroom.controller->coinsText.get()}).panel;
    BuildLoadingPanel(h);
    PlaceAdCaller(h.mainPanel, AdLocation::MainMenu);
    PlaceAdCaller(h.vehicleSelectionPanel, AdLocation::Selection);
    PlaceAdCaller(h.levelSelectionPanel, AdLocation::Selection);
    // The two dialogs come last under this root and so draw over the pages, the loading screen
    // included.
    BuildQuitDialog(h);
    BuildPolicyDialog(h);

    // The showroom is built early for its place in the stack but linked only now, since it needs
    // the mode, level, store and loading panels.
    LinkShowroom(*showroom.controller, {h.modePanel, h.levelSelectionPanel, h.storePanel, h.loadingPanel,
                                        h.loadingSlider});
    WireLevelSelection(h);
    WireMainMenu(h);
    UseLanguageChooser(h.languageDropdown);
    LocaliseHomeScreen(h);
    // The calendar has a canvas of its own, so coming after the dialogs does not place it in this
    // stack.
    h.dailyRewardsPanel = BuildDailyRewardsPanel(h);
    WireKeyShortcuts(h, showroom);

    GameObject::Create("ScreenShotTaker")->AddComponent<ScreenShotTaker>();
}

} // namespace rs
