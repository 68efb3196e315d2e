#include "content/home/HomeScene.h"

#include "content/LongLivedObjects.h"
#include "content/home/HomeScreen.h"
#include "content/home/LevelSelectionPanel.h"
#include "content/home/MainMenuPanels.h"
#include "content/home/OnClick.h"
#include "content/home/PlaceholderPanels.h"
#include "content/home/SettingsPanel.h"
#include "content/hud/HudWidgets.h"
#include "game/audio/ScreenShotTaker.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/KeyShortcutRouter.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

const Color kBackdrop{0.05f, 0.08f, 0.16f, 1.0f};

void BuildView() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = kBackdrop;
}

HomeScreen BuildCanvas() {
    HomeScreen h;
    GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
    h.canvas = GameObject::Create("Canvas");
    h.canvas->AddComponent<UIRect>()->Stretch();
    h.canvas->AddComponent<Canvas>();
    h.root = h.canvas->transform();
    return h;
}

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

// The buttons of screens that have no controller yet open their panel with the click.
void WireOpen(Button* button, GameObject* panel) {
    if (!button || !panel) return;
    Ref<GameObject> target(panel);
    button->onClick.AddListener([target] {
        if (GameObject* p = target.get()) p->SetActive(true);
        MenuPanels::Click();
    });
}

void Shortcut(Button* button, KeyRole role, int priority) {
    if (!button) return;
    auto* key = button->gameObject()->AddComponent<KeyShortcut>();
    key->role = role;
    key->priority = priority;
}

// Enter takes each screen's way forward, Esc its way back; a dialog's buttons come before the
// page showing around it.
void WireKeyShortcuts(const HomeScreen& h) {
    h.canvas->AddComponent<KeyShortcutRouter>();
    for (Button* forward : {h.playButton, h.challengeModeButton, h.levelPlayButton}) Shortcut(forward, KeyRole::Submit, 0);
    for (Button* forward : {h.acceptPolicyButton, h.quitNoButton, h.settingsBackButton}) {
        Shortcut(forward, KeyRole::Submit, 2);
    }
    for (Button* back : {h.quitButton, h.modeBackButton, h.levelBackButton}) Shortcut(back, KeyRole::Cancel, 0);
    for (Button* back : {h.quitNoButton, h.settingsCloseButton}) Shortcut(back, KeyRole::Cancel, 2);
}

} // namespace

void BuildHomeScene() {
    EnsureLongLivedObjects();
    BuildView();
    HomeScreen h = BuildCanvas();

    // Panels in the order they stack: later ones draw over earlier ones.
    BuildMainPage(h);
    BuildModePage(h);
    BuildLevelSelectionPanel(h);
    // The showroom's panel: its own builder (ShowroomPanel.cpp) replaces this placeholder.
    BuildShowroomPlaceholder(h);
    BuildSettingsPanel(h);
    // Achievements (AchievementsPanel.cpp, next to the showroom's), the store and the daily
    // calendar: placeholders until their builders join.
    h.achievementsPanel = BuildPlaceholderPanel(h.root, "AchievementsPanel", "ACHIEVEMENTS");
    h.storePanel = BuildPlaceholderPanel(h.root, "StorePanel", "COIN STORE");
    h.dailyRewardsPanel = BuildPlaceholderPanel(h.root, "DailyRewardsPanel", "DAILY REWARDS");
    BuildLoadingPanel(h);
    BuildQuitDialog(h);
    BuildPolicyDialog(h);

    WireLevelSelection(h);
    WireMainMenu(h);
    WireOpen(h.achievementsButton, h.achievementsPanel);
    WireOpen(h.dailyRewardsButton, h.dailyRewardsPanel);
    WireKeyShortcuts(h);

    GameObject::Create("ScreenShotTaker")->AddComponent<ScreenShotTaker>();
}

} // namespace rs
