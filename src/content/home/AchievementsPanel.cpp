/*
 * Builds the dialog from the achievement data and fills the manager's list in the same pass. The
 * list keeps one element per data entry, even for those without a row, so positions in both agree.
 * The open and close buttons then switch the dialog and refresh the manager, while each claim
 * button passes on its entry's index.
 */
#include "content/home/AchievementsPanel.h"

#include "content/data/AchievementData.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "content/localisation/LocalisedLabels.h"
#include "game/menus/AchievementsManager.h"
#include "game/menus/MenuPanels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// Distance from the top of one row to the next; the band itself is 8 shorter, which leaves the gap
// between rows.
constexpr float rowHeight = 78.0f;

// One entry: its text on the left, the reward, and claim or claimed on the right.
Achievements BuildRow(Transform* list, const AchievementData& data, int row, Button*& claim) {
    Image* band = Box("Achievement" + std::to_string(data.index), list, at::top, {0.0f, -rowHeight * float(row)},
                      {820.0f, rowHeight - 8.0f}, palette::chip);
    Transform* t = band->transform();
    Text* text = Label("Text", t, at::left, {18.0f, 0.0f}, {430.0f, 60.0f}, data.text, 28, TextAlignment::MiddleLeft);
    Localise(text, data.textKey);
    Label("Reward", t, at::left, {460.0f, 0.0f}, {140.0f, 60.0f}, "+" + std::to_string(data.reward), 28,
          TextAlignment::MiddleCenter, palette::coin);
    claim = MakeButton("ClaimButton", t, at::right, {-10.0f, 0.0f}, {190.0f, 58.0f}, palette::go, "CLAIM", 28);
    Localise(claim->GetComponentInChildren<Text>(), "achievements.claim");
    Image* claimed = Box("ClaimedImage", t, at::right, {-10.0f, 0.0f}, {190.0f, 58.0f}, palette::track);
    Text* mark = Label("Text", claimed->transform(), at::centre, {0.0f, 0.0f}, {180.0f, 50.0f}, "CLAIMED", 26,
                       TextAlignment::MiddleCenter, palette::muted);
    Localise(mark, "achievements.claimed");
    // The button and the mark lie on the same spot, so both start hidden; the returned entry gives
    // the manager the means to show either.
    claim->gameObject()->SetActive(false);
    claimed->gameObject()->SetActive(false);

    Achievements entry;
    entry.claimButton = claim->gameObject();
    entry.claimedImage = claimed->gameObject();
    entry.reward = data.reward;
    return entry;
}

} // namespace

AchievementsPanel BuildAchievementsPanel(Transform* canvas, Button* openButton, GameObject* notification,
                                         Text* coinsText) {
    AchievementsPanel out;
    const std::vector<AchievementData>& data = ShippedAchievements();
    int rows = 0;
    for (const AchievementData& a : data) rows += a.text.empty() ? 0 : 1;
    // The list starts 100 below the card's top, so 150 leaves 50 under the last row. Five rows
    // give 150 + 390 = 540.
    const float height = 150.0f + rowHeight * float(rows);
    out.panel = Dialog("AchievementsPanel", canvas, {880.0f, height}, "ACHIEVEMENTS");
    Transform* card = CardOf(out.panel);
    Localise(card->Find("Title")->GetComponent<Text>(), "achievements.title");
    GameObject* list = Node("List", card, at::top, {0.0f, -100.0f}, {820.0f, rowHeight * float(rows)});
    Button* close = MakeButton("CloseButton", card, at::topRight, {-10.0f, -10.0f}, {64.0f, 64.0f}, palette::stop, "X", 34);

    BuildScope build;   // the manager's first refresh sees every entry
    // Without an open button the manager still needs an object to live on. The dialog takes that
    // place, and no listener for opening is added below.
    GameObject* holder = openButton ? openButton->gameObject() : out.panel;
    if (!openButton) Log::Error("Achievements: no button opens the panel; its manager sits on the panel itself");
    out.manager = holder->AddComponent<AchievementsManager>();
    AchievementsManager& m = *out.manager;
    m.coinsText = coinsText;
    m.notification = notification;

    int row = 0;
    for (const AchievementData& a : data) {
        if (a.text.empty()) {
            // An entry without a text (entry 0, which nothing raises) keeps its place in the
            // list of the manager but shows no row.
            m.achievements.push_back(Achievements{});
            continue;
        }
        Button* claim = nullptr;
        // The row number advances only for entries that are shown. With a textless entry 0, entry
        // 1 lands in row 0 on screen but at position 1 in the manager's list.
        m.achievements.push_back(BuildRow(list->transform(), a, row++, claim));
        // Copied out so that the listener holds a plain number and no reference to the loop's
        // entry.
        const int index = a.index;
        OnClick(claim, *out.manager, [index](AchievementsManager& manager) { manager.ClaimAchievement(index); });
    }

    if (openButton) {
        // The listener outlives this function, so it keeps a Ref and tests it at each click.
        Ref<GameObject> panel(out.panel);
        OnClick(openButton, *out.manager, [panel](AchievementsManager& manager) {
            if (!panel) return;
            panel->SetActive(true);
            // What was raised since the main page showed is claimable at once.
            manager.Refresh();
            MenuPanels::Click();
        });
    }
    Ref<GameObject> panel(out.panel);
    OnClick(close, *out.manager, [panel](AchievementsManager& manager) {
        if (panel) panel->SetActive(false);
        // Claims made in the panel show on the mark at once.
        manager.Refresh();
        MenuPanels::Click();
    });
    out.panel->SetActive(false);
    return out;
}

} // namespace rs
