/*
 * Builds the daily rewards calendar once and reuses it on later visits to the home screen. The
 * first visit creates a root with the canvas, the DailyRewards logic and its interface, then the
 * dialogs. A later visit finds the live instance and renews only what belonged to the previous
 * home screen: the prizes on its camera, the open button, the hold behind the consent dialog and
 * the host. The builders pass data through the interface's fields, so their order matters.
 */
#include "content/home/DailyRewardsPanel.h"

#include <string>

#include "content/data/DailyRewardData.h"
#include "content/home/DailyRewardsHost.h"
#include "content/home/HomeScreen.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "content/models/PropMeshes.h"
#include "content/world/WorldKit.h"
#include "game/menus/DailyRewardStuff.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/DailyRewardsInterface.h"
#include "game/menus/MenuPanels.h"
#include "platform/app/AppConfig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toast.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

constexpr Vector2 kTile{142.0f, 196.0f};
constexpr float kTileGap = 12.0f;

void BuildTile(Transform* row, DailyRewardsInterface& ui, const Reward& reward, int day) {
    // Day 4 sits in the middle and neighbours are 142 + 12 = 154 apart, so day 1 is at -462 and
    // day 7 at 462.
    const float x = (float(day) - 4.0f) * (kTile.x + kTileGap);
    GameObject* tile = Node("Day" + std::to_string(day), row, at::centre, {x, 0.0f}, kTile);
    // The highlight sits behind the face as its frame.
    Image* hover = Box("Hover", tile->transform(), at::centre, {0.0f, 0.0f}, {kTile.x + 12.0f, kTile.y + 12.0f},
                       palette::cardEdge);
    hover->cornerRadius = 20.0f;
    // Covers all but a rim of 6 on each side, half of the 12 by which the highlight is larger.
    Image* face = Box("Face", tile->transform(), at::centre, {0.0f, 0.0f}, kTile, palette::chip);
    face->cornerRadius = 16.0f;
    Transform* f = face->transform();
    auto* d = tile->AddComponent<DailyRewardUI>();
    d->day = day;
    d->reward = reward;
    d->hover = hover->gameObject();
    d->colorUnclaimed = palette::muted;
    d->textDay = Label("Day", f, at::top, {0.0f, -10.0f}, {130.0f, 40.0f}, "", 28, TextAlignment::MiddleCenter);
    Text* prize = Label("Reward", f, at::centre, {0.0f, 0.0f}, {134.0f, 80.0f}, "", 24, TextAlignment::MiddleCenter,
                        palette::coin);
    // Lets a long prize text shrink to fit its box, down to size 14.
    prize->bestFit = true;
    prize->minFontSize = 14;
    d->textReward = prize;
    Image* taken = Box("Claimed", f, at::bottom, {0.0f, 10.0f}, {120.0f, 36.0f}, palette::go);
    taken->cornerRadius = 12.0f;
    Label("Text", taken->transform(), at::centre, {0.0f, 0.0f}, {116.0f, 32.0f}, "CLAIMED", 20);
    d->claimedMark = taken->gameObject();
    taken->gameObject()->SetActive(false);
    // Comes after the day, reward, labels and mark are set, because the two labels were created
    // empty and get their text from the component.
    d->Initialize();
    d->Refresh();
    // Tiles are added in day order, so element i belongs to day i + 1.
    ui.dailyRewardsUI.push_back(d);
}

void BuildCalendar(Transform* root, DailyRewardsInterface& ui, const std::vector<Reward>& rewards) {
    GameObject* panel = Dialog("DailyRewardsPanel", root, {1140.0f, 520.0f}, "DAILY REWARDS");
    // See-through enough for the turning prizes behind it.
    CardOf(panel)->gameObject()->GetComponent<Image>()->color.a = 0.84f;
    Transform* card = CardOf(panel);
    Localise(card->Find("Title")->GetComponent<Text>(), "home.dailyRewards");
    ui.dailyRewardPanel = panel;

    // Wide enough for seven tiles: 7 * 154 = 1078, inside the card's 1140.
    GameObject* row = Node("Days", card, at::centre, {0.0f, 20.0f}, {7.0f * (kTile.x + kTileGap), kTile.y + 12.0f});
    ui.dailyRewardsGroup = row;
    // Days count from 1 while the rewards count from 0. Tile positions are laid out for seven
    // days, so a shorter list leaves the right end of the row empty.
    for (std::size_t i = 0; i < rewards.size(); ++i) BuildTile(row->transform(), ui, rewards[i], int(i) + 1);

    ui.textTimeDue = Label("TimeDue", card, at::bottom, {0.0f, 112.0f}, {900.0f, 44.0f}, "", 30,
                           TextAlignment::MiddleCenter, palette::title);
    Button* claim = MakeButton("ClaimButton", card, at::bottom, {0.0f, 22.0f}, {300.0f, 80.0f}, palette::go, "CLAIM", 34);
    claim->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Submit;
    ui.buttonClaim = claim;
    ui.buttonClaimGo = claim->gameObject();
    // Takes the same place and size as the claim button, so the two are meant to take turns. The
    // interface gets both the buttons and their objects to switch them.
    Button* close = MakeButton("CloseButton", card, at::bottom, {0.0f, 22.0f}, {300.0f, 80.0f}, palette::info, "CLOSE", 34);
    close->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    Localise(close->GetComponentInChildren<Text>(), "home.close");
    ui.buttonClose = close;
    ui.buttonCloseGo = close->gameObject();

    // The developer's clock buttons, in the card's top-left corner.
    GameObject* debug = Node("Debug", card, at::topLeft, {14.0f, -96.0f}, {420.0f, 50.0f});
    ui.panelDebug = debug;
    struct DebugButton {
        const char* name;
        const char* caption;
        void (DailyRewardsInterface::*operation)();
    };
    // Each entry pairs a caption with the interface method it runs, so a further clock button
    // needs only a line here. Steps of 140 put the three at 0, 140 and 280; the last ends at 410
    // of the 420 available.
    const DebugButton buttons[] = {{"ResetButton", "RESET", &DailyRewardsInterface::OnResetClick},
                                   {"AdvanceDayButton", "+1 DAY", &DailyRewardsInterface::OnAdvanceDayClick},
                                   {"AdvanceHourButton", "+1 HOUR", &DailyRewardsInterface::OnAdvanceHourClick}};
    float x = 0.0f;
    for (const DebugButton& b : buttons) {
        Button* button = MakeButton(b.name, debug->transform(), at::left, {x, 0.0f}, {130.0f, 46.0f}, palette::warn,
                                    b.caption, 22);
        // Copied by value because the table is local to this function and is gone by the time a
        // button is clicked.
        const auto operation = b.operation;
        OnClick(button, ui, [operation](DailyRewardsInterface& c) { (c.*operation)(); });
        x += 140.0f;
    }
}

// Goes under the same root as the calendar, after it, so the popup draws on top. Doubling the
// reward calls the DailyRewards logic directly, while the other controls are handed to the
// interface.
void BuildPopup(Transform* root, DailyRewardsInterface& ui, DailyRewards& calendar) {
    GameObject* popup = Dialog("RewardPopup", root, {640.0f, 380.0f}, "CONGRATULATIONS");
    Transform* card = CardOf(popup);
    ui.panelReward = popup;
    ui.textReward = Label("Message", card, at::centre, {0.0f, 40.0f}, {580.0f, 90.0f}, "", 38,
                          TextAlignment::MiddleCenter, palette::coin);
    Button* twice = MakeButton("DoubleRewardButton", card, at::bottom, {-150.0f, 28.0f}, {270.0f, 84.0f},
                               palette::video, "DOUBLE IT", 30);
    ui.doubleRewardButton = twice->gameObject();
    OnClick(twice, calendar, [](DailyRewards& c) {
        c.WatchVideo();
        MenuPanels::Click();
    });
    Button* ok = MakeButton("CloseButton", card, at::bottom, {150.0f, 28.0f}, {270.0f, 84.0f}, palette::info, "OK", 32);
    ok->gameObject()->AddComponent<KeyShortcut>()->role = KeyRole::Cancel;
    // The calendar's close button answers to the Cancel role as well; the priority sets this one
    // apart when both dialogs are up.
    ok->gameObject()->GetComponent<KeyShortcut>()->priority = 4;
    ui.buttonCloseReward = ok;
    popup->SetActive(false);
}

// Three prizes turning in front of the home camera, riding on it so they stay in view.
void BuildDecoration(DailyRewardStuff& stuff) {
    // Without a main camera nothing is built, and the lists in stuff stay as they are.
    Camera* cam = Camera::main();
    if (!cam) return;
    GameObject* prizes = GameObject::Create("DailyRewardPrizes", cam->transform());
    const std::shared_ptr<Mesh> meshes[] = {PropMeshes::Gift(), PropMeshes::Coin(), PropMeshes::Coin()};
    // On a later visit the list still holds the transforms from the previous home camera, so it is
    // emptied before the new ones go in.
    stuff.objects.clear();
    for (int i = 0; i < 3; ++i) {
        GameObject* o = GameObject::Create("Prize" + std::to_string(i), prizes->transform());
        world::Show(o, meshes[i]);
        // All three start at one point, 4 in front of the camera; spreading them out is left to
        // the component that receives them.
        o->transform()->SetLocalPosition({0.0f, 0.0f, 4.0f});
        o->transform()->SetLocalScale(Vector3::one() * (i == 0 ? 0.5f : 0.6f));
        stuff.objects.push_back(o->transform());
    }
    stuff.dailyRewardObj = prizes;
    stuff.cam = cam;
    // The prizes hang on the camera, not on the dialog, so hiding the dialog doesn't hide them by
    // itself. Their first state is therefore copied from the component on the dialog.
    prizes->SetActive(stuff.isActiveAndEnabled());
}

// The main page's button opens the calendar while its clock runs; an idle calendar says so.
void WireOpenButton(const HomeScreen& h, DailyRewardsInterface& ui) {
    // The state is looked up at the click, not when the button is wired, so a clock that starts or
    // fails in the meantime is taken into account.
    OnClick(h.dailyRewardsButton, ui, [](DailyRewardsInterface& c) {
        const DailyRewards* calendar = c.GetComponent<DailyRewards>();
        if (!calendar || !calendar->isInitialized || calendar->isErrorConnect) {
            Toast::Show("Daily rewards are not available right now");
        } else if (GameObject* panel = c.dailyRewardPanel.get()) {
            panel->SetActive(true);
            c.UpdateUI();
        }
        MenuPanels::Click();
    });
}

// The consent dialog comes first: the calendar's canvas stays under the home screen's until it
// is accepted (still laid out, so nothing of it changes when it comes up).
constexpr int kAboveHome = 10;
constexpr int kBelowHome = -1;

// A stored PrivacyPolicy key counts as accepted and puts the canvas at 10 straight away. Otherwise
// it starts at -1, and the accept button's listener lifts it to 10.
void HoldBehindPolicy(const HomeScreen& h, Canvas& canvas) {
    canvas.sortingOrder = Prefs::HasKey("PrivacyPolicy") ? kAboveHome : kBelowHome;
    // With no accept button there is nothing to wait for, and the canvas stays at -1.
    if (canvas.sortingOrder == kAboveHome || !h.acceptPolicyButton) return;
    Ref<Canvas> held(&canvas);
    h.acceptPolicyButton->onClick.AddListener([held] {
        if (Canvas* c = held.get()) c->sortingOrder = kAboveHome;
    });
}

// The calendar shows while this home screen is there.
void HostOnHome(const HomeScreen& h, DailyRewardsInterface& ui) {
    // The host must sit on the home screen's own canvas: being destroyed along with it is what
    // hides the calendar.
    if (!h.canvas) return;
    auto* host = h.canvas->AddComponent<DailyRewardsHost>();
    host->calendarCanvas = ui.GetComponent<Canvas>();
    host->calendar = &ui;
}

} // namespace

// Returns the calendar dialog for both a new and a reused calendar, or null when the live one has
// no interface. Call it once per home screen, since each call adds listeners and a host.
GameObject* BuildDailyRewardsPanel(const HomeScreen& h) {
    if (DailyRewards* live = DailyRewards::instance.get()) {
        // The calendar of an earlier visit: this home screen's camera carries its prizes now.
        DailyRewardsInterface* ui = live->GetComponent<DailyRewardsInterface>();
        if (!ui) return nullptr;
        if (GameObject* panel = ui->dailyRewardPanel.get()) {
            if (auto* stuff = panel->GetComponent<DailyRewardStuff>()) {
                // The earlier prizes were children of the previous camera, so new ones are made
                // first and Place then arranges them.
                BuildDecoration(*stuff);
                stuff->Place();
            }
        }
        WireOpenButton(h, *ui);
        // Checked again on each visit, because the accept button belongs to the new home screen
        // and the policy may have been accepted since.
        if (Canvas* canvas = live->GetComponent<Canvas>()) HoldBehindPolicy(h, *canvas);
        HostOnHome(h, *ui);
        return ui->dailyRewardPanel.get();
    }

    // Kept in scope until the function returns, so the components come up with their fields and
    // dialogs already in place.
    BuildScope build;
    GameObject* root = GameObject::Create("DailyRewards");
    root->AddComponent<UIRect>()->Stretch();
    auto* canvas = root->AddComponent<Canvas>();
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    auto* calendar = root->AddComponent<DailyRewards>();
    calendar->worldClockUrl = AppConfig::GetString("worldClockUrl");
    calendar->useWorldClockApi = AppConfig::GetBool("useWorldClockApi");
    // Must be set before BuildCalendar, which makes one tile for each reward in this list.
    calendar->rewards = ShippedDailyRewards();
    auto* ui = root->AddComponent<DailyRewardsInterface>();
    ui->isDebug = AppConfig::GetBool("dailyRewardsDebug");
    BuildCalendar(root->transform(), *ui, calendar->rewards);
    BuildPopup(root->transform(), *ui, *calendar);
    // Relies on BuildCalendar having set dailyRewardPanel, which is dereferenced here without a
    // check.
    BuildDecoration(*ui->dailyRewardPanel->AddComponent<DailyRewardStuff>());
    WireOpenButton(h, *ui);
    HoldBehindPolicy(h, *canvas);
    HostOnHome(h, *ui);
    return ui->dailyRewardPanel.get();
}

} // namespace rs
