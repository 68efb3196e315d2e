/*
 * Fills in one day tile in two separate steps. Initialize writes the labels from `day` and
 * `reward`, and Refresh sets highlight, tick and day colour from `state`, so each must be called
 * again after its own fields change.
 */
#include "game/menus/DailyRewardUI.h"

#include <string>

#include "game/menus/MenuPanels.h"
#include "platform/core/FieldVisitor.h"

namespace rs {

void DailyRewardUI::Initialize() {
    MenuPanels::SetText(textDay, "Day " + std::to_string(day), "DailyRewardUI", "textDay");
    std::string prize = std::to_string(reward.reward);
    // The unit goes on a second line, and an empty one adds no line.
    if (showRewardName && !reward.unit.empty()) prize += "\n" + reward.unit;
    MenuPanels::SetText(textReward, prize, "DailyRewardUI", "textReward");
}

void DailyRewardUI::Refresh() {
    // A claimed day stays lit like the waiting one; only the tick tells them apart.
    const bool lit = state != DailyRewardState::UNCLAIMED_UNAVAILABLE;
    MenuPanels::Show(hover, lit, "DailyRewardUI", "hover");
    if (claimedMark) claimedMark->SetActive(state == DailyRewardState::CLAIMED);
    if (Text* t = textDay.get()) t->color = lit ? Color::white() : colorUnclaimed;
}

void DailyRewardUI::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("showRewardName", showRewardName);
    visitor.Field("textDay", textDay);
    visitor.Field("textReward", textReward);
    visitor.Field("hover", hover);
    visitor.Field("day", day);
    visitor.Field("reward", reward);
    visitor.Field("state", state);
    visitor.Field("claimedMark", claimedMark);
}

} // namespace rs
