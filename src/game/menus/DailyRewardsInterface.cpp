/*
 * Draws the daily calendar that sits on the same object and passes the player's presses to it. The
 * work starts when the calendar reports its clock set: UpdateUI then has the calendar work out its
 * day, paints the tiles and picks the button to show. While readyToClaim is false, Update rewrites
 * the countdown, and at its end ShowTimeDue calls UpdateUI again. A claim comes back through the
 * calendar's event, which opens the prize popup.
 */
#include "game/menus/DailyRewardsInterface.h"

#include <chrono>
#include <cstdio>

#include "game/menus/DailyRewards.h"
#include "game/menus/MenuPanels.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"

namespace rs {

DailyRewards* DailyRewardsInterface::Calendar() const { return GetComponent<DailyRewards>(); }

// A failed clock request leaves the calendar unusable for the run, so both flags are tested, not
// just the presence of the component.
bool DailyRewardsInterface::Running() const {
    const DailyRewards* c = Calendar();
    return c && c->isInitialized && !c->isErrorConnect;
}

void DailyRewardsInterface::Show(const Ref<GameObject>& object, bool shown, const char* field) const {
    MenuPanels::Show(object, shown, "DailyRewardsInterface", field);
}

void DailyRewardsInterface::Awake() { Show(dailyRewardPanel, false, "dailyRewardPanel"); }

// Both events are static and outlive this panel, so whatever is added here must be removed in
// OnDisable. The calendar waits a frame before it sets its clock, which gives this listener time
// to register.
void DailyRewardsInterface::OnEnable() {
    DailyRewards::onClaimPrize.Add<&DailyRewardsInterface::OnClaimPrize>(this);
    DailyRewards::onInitialize.Add<&DailyRewardsInterface::OnInitialize>(this);
}

void DailyRewardsInterface::OnDisable() {
    DailyRewards::onClaimPrize.Remove<&DailyRewardsInterface::OnClaimPrize>(this);
    DailyRewards::onInitialize.Remove<&DailyRewardsInterface::OnInitialize>(this);
}

void DailyRewardsInterface::Start() {
    Show(panelDebug, isDebug, "panelDebug");
    Show(buttonCloseGo, false, "buttonCloseGo");
    // The listeners hold a Ref instead of a bare this and test it on each press, since a button
    // can be pressed after the panel is gone.
    const Ref<DailyRewardsInterface> self(this);
    if (Button* claim = buttonClaim.get()) {
        claim->onClick.AddListener([self] {
            DailyRewardsInterface* ui = self.get();
            if (!ui || !ui->Running()) return;
            ui->Calendar()->ClaimPrize();
            // UpdateUI sets this flag again from the calendar's state after the claim, which
            // starts the countdown if no further day is waiting.
            ui->readyToClaim = false;
            ui->UpdateUI();
            MenuPanels::Click();
        });
    }
    if (Button* close = buttonCloseReward.get()) {
        close->onClick.AddListener([self] {
            DailyRewardsInterface* ui = self.get();
            if (!ui) return;
            ui->Show(ui->panelReward, false, "panelReward");
            const DailyRewards* c = ui->Calendar();
            ui->Show(ui->dailyRewardPanel, c && c->keepOpen, "dailyRewardPanel");
            MenuPanels::Click();
        });
    }
    if (Button* close = buttonClose.get()) {
        close->onClick.AddListener([self] {
            if (DailyRewardsInterface* ui = self.get()) ui->Show(ui->dailyRewardPanel, false, "dailyRewardPanel");
            MenuPanels::Click();
        });
    }
}

void DailyRewardsInterface::OnInitialize(bool error, std::string /*message*/) {
    if (error) return;   // the calendar stays idle and its panel hidden for the run
    const DailyRewards* c = Calendar();
    if (!c) return;
    // A waiting prize opens the panel even when keepOpen is false; with nothing to claim, keepOpen
    // alone decides.
    Show(dailyRewardPanel, c->availableReward > 0 || c->keepOpen, "dailyRewardPanel");
    UpdateUI();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    const DailyRewards* c = Calendar();
    if (!c) return;
    Show(panelReward, true, "panelReward");
    MenuPanels::SetText(textReward, c->GetReward(day).successMessage, "DailyRewardsInterface", "textReward");
}

void DailyRewardsInterface::UpdateUI() {
    DailyRewards* c = Calendar();
    if (!c || !Running()) return;
    // 1. Where the streak stands now.
    c->CheckRewards();

    // 2. Each tile's state.
    bool available = false;
    for (const Ref<DailyRewardUI>& ref : dailyRewardsUI) {
        DailyRewardUI* tile = ref.get();
        if (!tile) continue;
        // The waiting day is tested first, so it wins over the claimed test. With lastReward 2 and
        // availableReward 3, tiles 1 and 2 are claimed, 3 is available and 4 to 7 are not yet.
        // With availableReward 0, tiles 1 and 2 stay claimed and the rest are unavailable.
        if (tile->day == c->availableReward) {
            tile->state = DailyRewardState::UNCLAIMED_AVAILABLE;
            available = true;
        } else if (tile->day <= c->lastReward) {
            tile->state = DailyRewardState::CLAIMED;
        } else {
            tile->state = DailyRewardState::UNCLAIMED_UNAVAILABLE;
        }
        tile->Refresh();
    }

    // 3. Claim, or close and the time still to wait.
    Show(buttonClaimGo, available, "buttonClaimGo");
    Show(buttonCloseGo, !available, "buttonCloseGo");
    if (available) MenuPanels::SetText(textTimeDue, "You can claim your reward!", "DailyRewardsInterface", "textTimeDue");

    // 4. A waiting day that no tile shows still stops the countdown, so a short list of tiles
    // cannot make it ask again every frame.
    readyToClaim = available || c->availableReward > 0;
    // Fills the text at once instead of a frame later. ShowTimeDue can call UpdateUI in turn, so
    // CheckRewards must offer a day by the time the 24 hours are over; that is what ends the
    // exchange.
    if (!readyToClaim) ShowTimeDue();
}

std::string DailyRewardsInterface::TimeDueText(long long remainingSeconds) {
    if (remainingSeconds < 0) remainingSeconds = 0;
    // Whole hours, not the hours of the day, so a wait longer than a day reads right too.
    char text[64];
    // For example, 90061 seconds give 25 hours, 1501 % 60 = 1 minute and 1 second: "25:01:01".
    std::snprintf(text, sizeof text, "Next Daily Reward in %02lld:%02lld:%02lld", remainingSeconds / 3600,
                  remainingSeconds / 60 % 60, remainingSeconds % 60);
    return text;
}

// Uses the calendar without a null test, so it may be called only after Running() has returned
// true, as UpdateUI and Update do.
void DailyRewardsInterface::ShowTimeDue() {
    const DailyRewards* c = Calendar();
    // The wait ends 24 hours after lastRewardTime, not at midnight. With a last reward at 10:00
    // and the clock at 09:15 the next day, 45 minutes remain and the text ends in 00:45:00.
    const CalendarTime::Ticks remaining = c->lastRewardTime + std::chrono::hours{24} - c->now;
    if (remaining <= CalendarTime::Ticks::zero()) {
        readyToClaim = true;
        UpdateUI();
        return;
    }
    // A started second counts whole: the countdown reads 00:00:01 until the prize is there.
    const auto seconds = std::chrono::ceil<std::chrono::seconds>(remaining).count();
    MenuPanels::SetText(textTimeDue, TimeDueText(seconds), "DailyRewardsInterface", "textTimeDue");
}

void DailyRewardsInterface::Update() {
    if (!readyToClaim && Running()) ShowTimeDue();
}

void DailyRewardsInterface::OnResetClick() {
    if (DailyRewards* c = Calendar()) {
        c->Reset();
        // Cleared before UpdateUI runs, so the calendar works out its day with no earlier reward
        // time in place.
        c->lastRewardTime = {};
    }
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceDayClick() {
    // Only the calendar's clock moves; lastRewardTime stays, so the wait shrinks by the same
    // amount. With 10 hours left, a day's step puts the clock 14 hours past the end of the wait.
    if (DailyRewards* c = Calendar()) c->now += std::chrono::hours{24};
    UpdateUI();
}

void DailyRewardsInterface::OnAdvanceHourClick() {
    if (DailyRewards* c = Calendar()) c->now += std::chrono::hours{1};
    UpdateUI();
}

void DailyRewardsInterface::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("dailyRewardPanel", dailyRewardPanel);
    visitor.Field("panelDebug", panelDebug);
    visitor.Field("isDebug", isDebug);
    visitor.Field("panelReward", panelReward);
    visitor.Field("textReward", textReward);
    visitor.Field("buttonCloseReward", buttonCloseReward);
    visitor.Field("buttonClaimGo", buttonClaimGo);
    visitor.Field("buttonCloseGo", buttonCloseGo);
    visitor.Field("buttonClaim", buttonClaim);
    visitor.Field("buttonClose", buttonClose);
    visitor.Field("textTimeDue", textTimeDue);
    visitor.Field("dailyRewardsGroup", dailyRewardsGroup);
    // Read-only because UpdateUI derives it from the calendar; a value set from outside would be
    // overwritten.
    visitor.ReadOnly("readyToClaim", readyToClaim);
    visitor.Field("dailyRewardsUI", dailyRewardsUI);
    visitor.Field("doubleRewardButton", doubleRewardButton);
}

} // namespace rs
