/*
 * Builds the level page and the loading screen and attaches the level controller. The page is a
 * fixed window over a wide row of level buttons, and the row's x position decides which level
 * stands in the middle. Slot positions, the row's width and the arrow steps are all derived from
 * LevelSelection::kSlotWidth, so they stay in agreement. Building and wiring are separate passes:
 * the builders fill HomeScreen, and WireLevelSelection copies from it once the other panels exist.
 */
#include "content/home/LevelSelectionPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/home/HomeScreen.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "content/data/LevelData.h"
#include "game/menus/LevelSelection.h"
#include "game/menus/MenuPanels.h"
#include "platform/ui/FocusPanel.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/AnimationClip.h"
#include "platform/media/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

// The row's window: wide enough for the chosen level and its neighbours, narrow enough for 4:3.
constexpr float kViewWidth = 900.0f;
// Leaves 20 above and below a button of 210, and 6 around the highlight frame, which is 238 high
// at rest.
constexpr float kViewHeight = 250.0f;
constexpr float kButtonWidth = 340.0f;
constexpr float kButtonHeight = 210.0f;

// Levels count from 0 in the code and from 1 on screen: level 0 is named "Level1" and shows the
// figure 1.
Button* LevelButton(Transform* row, int level) {
    // Slot i is centred kViewWidth/2 + 400 i along the row, so a row at x = -400 i shows level i
    // in the middle of the window and the row's ends meet the window's ends.
    GameObject* object = GameObject::Create("Level" + std::to_string(level + 1), row);
    auto* rect = object->AddComponent<UIRect>();
    rect->SetAnchor({0.0f, 0.5f});
    rect->pivot = {0.5f, 0.5f};
    // With slots of 400, level 2 is centred at 450 + 800 = 1250. A row at x = -800 brings that to
    // 450, the middle of the 900 window.
    rect->anchoredPosition = {kViewWidth / 2.0f + LevelSelection::kSlotWidth * float(level), 0.0f};
    rect->sizeDelta = {kButtonWidth, kButtonHeight};
    object->AddComponent<Image>()->color = palette::info;
    auto* button = object->AddComponent<Button>();
    // Child 0: the padlock in the corner of a locked level; child 1: the chosen level's frame.
    Image* lock = Box("Lock", object->transform(), at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f},
                      Color(0.05f, 0.06f, 0.1f, 0.9f));
    // Shackle and body hang under the lock and not the button, so they leave the button's own
    // child numbering alone.
    Box("Shackle", lock->transform(), at::centre, {0.0f, 10.0f}, {30.0f, 26.0f}, palette::muted);
    Box("Body", lock->transform(), at::centre, {0.0f, -8.0f}, {44.0f, 32.0f}, palette::title);
    // The frame is 28 larger than the button each way, 368 by 238, so it stands out by 14 on every
    // side. Four thin bars form it, which keeps the button visible inside.
    GameObject* frame = Node("Highlight", object->transform(), at::centre, {0.0f, 0.0f},
                             {kButtonWidth + 28.0f, kButtonHeight + 28.0f});
    const float edge = 8.0f;
    Box("Top", frame->transform(), at::top, {0.0f, 0.0f}, {kButtonWidth + 28.0f, edge}, palette::title);
    Box("Bottom", frame->transform(), at::bottom, {0.0f, 0.0f}, {kButtonWidth + 28.0f, edge}, palette::title);
    Box("Left", frame->transform(), at::left, {0.0f, 0.0f}, {edge, kButtonHeight + 28.0f}, palette::title);
    Box("Right", frame->transform(), at::right, {0.0f, 0.0f}, {edge, kButtonHeight + 28.0f}, palette::title);
    frame->SetActive(false);
    // The labels are added after the lock and the frame, which keeps those two as children 0 and
    // 1.
    Label("Caption", object->transform(), at::top, {0.0f, -16.0f}, {kButtonWidth, 36.0f}, "LEVEL", 26,
          TextAlignment::MiddleCenter, Color(1.0f, 1.0f, 1.0f, 0.8f));
    Label("Number", object->transform(), at::centre, {0.0f, -14.0f}, {kButtonWidth, 110.0f},
          std::to_string(level + 1), 92);
    return button;
}

// The direction is the way the row moves, not the way the level number goes: +1 slides the row
// right to the level before, -1 slides it left to the next.
Button* RowArrow(std::string_view name, Transform* view, Vector2 side, std::string_view caption, UIRect* row,
               float direction) {
    Button* arrow = MakeButton(name, view, side, {0.0f, 0.0f}, {70.0f, 130.0f}, Color(0.1f, 0.13f, 0.22f, 0.9f),
                               caption, 44);
    Ref<UIRect> target(row);
    arrow->onClick.AddListener([target, direction] {
        UIRect* r = target.get();
        if (!r) return;
        // Snapped to a slot, so a drag left half way still steps to a whole level.
        const float slot = LevelSelection::kSlotWidth;
        // With slots of 400 and the row dragged to -650, -1.625 rounds to -2, so the row counts as
        // standing at -800. The next arrow then takes it to -1200 and the previous one to -400.
        const float at = std::round(r->anchoredPosition.x / slot) * slot + direction * slot;
        // The first level sits at 0 and the last at minus one slot for each level after the first.
        // A step past either end leaves the row at that end.
        r->anchoredPosition.x = std::clamp(at, -slot * float(LevelSelection::kLevelCount - 1), 0.0f);
        MenuPanels::Click();
    });
    return arrow;
}

} // namespace

// Needs the level panel and its buttons to be built. The other pointers are copied as they stand,
// so a panel built afterwards would not reach the controller.
void WireLevelSelection(HomeScreen& h) {
    auto* s = h.levelSelectionPanel->AddComponent<LevelSelection>();
    s->vehicleSelectionPanel = h.vehicleSelectionPanel;
    s->loadingPanel = h.loadingPanel;
    for (Button* b : h.levelButtons) s->levelButtons.push_back(b);
    s->content = h.levelRow;
    s->currentLevelAnimator = LevelHighlightController();
    s->objectiveText1 = h.objectiveText1;
    s->objectiveText2 = h.objectiveText2;
    // Both lists grow together, so one index picks the two objective lines of the same level, in
    // the order of ShippedLevels.
    for (const LevelData& level : ShippedLevels()) {
        s->objs1.push_back(level.objs1);
        s->objs2.push_back(level.objs2);
    }
    s->loadingSlider = h.loadingSlider;
    // The position in the vector is passed on as the level number, so the buttons must have been
    // added in level order.
    for (std::size_t i = 0; i < h.levelButtons.size(); ++i) {
        OnClick(h.levelButtons[i], *s, [i](LevelSelection& c) { c.CheckLevel(int(i)); });
    }
    OnClick(h.levelPlayButton, *s, [](LevelSelection& c) { c.SelectLevel(); });
    OnClick(h.levelBackButton, *s, [](LevelSelection& c) { c.Back(); });
}

// The static is filled on the first call and returned by later ones, so later home scenes share
// the same controller and clip.
std::shared_ptr<AnimatorController> LevelHighlightController() {
    static const std::shared_ptr<AnimatorController> controller = [] {
        auto pulse = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
        // The key names the node it scales, so it must match the "Highlight" child made by
        // LevelButton. The first and last keys are equal, so a repeat starts without a jump. At
        // its widest the ring is 368 x 1.06, about 390, still inside a slot of 400.
        pulse->AddKey("Highlight", AnimatedProperty::LocalScale, 0.0f, {1.0f, 1.0f, 1.0f});
        pulse->AddKey("Highlight", AnimatedProperty::LocalScale, 0.5f, {1.06f, 1.08f, 1.0f});
        pulse->AddKey("Highlight", AnimatedProperty::LocalScale, 1.0f, {1.0f, 1.0f, 1.0f});
        auto c = std::make_shared<AnimatorController>("CurrentLevel");
        c->AddState("Pulse", pulse);
        return c;
    }();
    return controller;
}

void BuildLevelSelectionPanel(HomeScreen& h) {
    h.levelSelectionPanel = Fill("LevelSelectionPanel", h.root);
    h.levelSelectionPanel->AddComponent<FocusPanel>();
    Transform* panel = h.levelSelectionPanel->transform();
    h.levelSelectionPanel->AddComponent<Image>()->color = Color(0.04f, 0.06f, 0.12f, 0.96f);
    Label("Title", panel, at::top, {0.0f, -24.0f}, {800.0f, 70.0f}, "CHOOSE A LEVEL", 52,
          TextAlignment::MiddleCenter, palette::title);

    GameObject* view = Node("Scroll", panel, at::centre, {0.0f, 70.0f}, {kViewWidth, kViewHeight});
    auto* scroll = view->AddComponent<ScrollRect>();
    // The window takes drags anywhere, not only on the buttons.
    auto* backing = view->AddComponent<Image>();
    backing->color = Color(0.0f, 0.0f, 0.0f, 0.25f);
    GameObject* row = GameObject::Create("Content", view->transform());
    h.levelRow = row->AddComponent<UIRect>();
    h.levelRow->SetAnchor({0.0f, 0.5f});
    h.levelRow->pivot = {0.0f, 0.5f};
    // One slot for each level after the first, plus one whole window. That leaves half a window
    // outside the centres of the first and last levels, so both can be brought to the middle.
    h.levelRow->sizeDelta = {LevelSelection::kSlotWidth * float(LevelSelection::kLevelCount - 1) + kViewWidth,
                             kViewHeight};
    scroll->content = h.levelRow;
    scroll->horizontal = true;
    scroll->vertical = false;
    for (int i = 0; i < LevelSelection::kLevelCount; ++i) h.levelButtons.push_back(LevelButton(row->transform(), i));
    // Arrows over the window's ends step the row one level at a time, for a mouse or a pad.
    h.levelPrevButton = RowArrow("PrevButton", view->transform(), at::left, "<", h.levelRow, +1.0f);
    // Both arrows are children of the window and not of the row, so they stay put while the row
    // slides. They are added after the row and so draw over it.
    h.levelNextButton = RowArrow("NextButton", view->transform(), at::right, ">", h.levelRow, -1.0f);

    Image* objective = Box("Objective", panel, at::centre, {0.0f, -120.0f}, {900.0f, 110.0f}, palette::chip);
    h.objectiveText1 = Label("Objective1", objective->transform(), at::top, {0.0f, -8.0f}, {870.0f, 48.0f}, "", 30,
                             TextAlignment::MiddleCenter, palette::title);
    h.objectiveText2 = Label("Objective2", objective->transform(), at::bottom, {0.0f, 8.0f}, {870.0f, 44.0f}, "", 22);

    h.levelBackButton = MakeButton("BackButton", panel, at::bottom, {-230.0f, 30.0f}, {260.0f, 90.0f},
                                   palette::track, "BACK", 32);
    h.levelPlayButton = MakeButton("PlayButton", panel, at::bottom, {150.0f, 30.0f}, {420.0f, 90.0f}, palette::go,
                                   "DRIVE", 40);
    h.levelSelectionPanel->SetActive(false);
}

void BuildLoadingPanel(HomeScreen& h) {
    h.loadingPanel = Fill("LoadingPanel", h.root);
    Transform* panel = h.loadingPanel->transform();
    // Fully opaque, unlike the level page's 0.96, so nothing of the pages behind shows through.
    h.loadingPanel->AddComponent<Image>()->color = Color(0.04f, 0.06f, 0.12f, 1.0f);
    Label("Title", panel, at::centre, {0.0f, 60.0f}, {800.0f, 80.0f}, "LOADING", 60, TextAlignment::MiddleCenter,
          palette::title);
    GameObject* bar = Node("ProgressBar", panel, at::centre, {0.0f, -30.0f}, {700.0f, 36.0f});
    h.loadingSlider = bar->AddComponent<Slider>();
    // The bar only reports progress, so the player must not be able to drag it.
    h.loadingSlider->interactable = false;
    h.loadingPanel->SetActive(false);
}

} // namespace rs
