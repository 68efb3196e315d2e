/*
 * Shows the calendar's canvas when the host is enabled. When the host is destroyed it hides the
 * canvas and closes both dialogs, so neither is still open on a later visit.
 */
#include "content/home/DailyRewardsHost.h"

#include "game/menus/DailyRewardsInterface.h"
#include "platform/core/GameObject.h"

namespace rs {

void DailyRewardsHost::OnEnable() {
    if (Canvas* c = calendarCanvas.get()) c->SetEnabled(true);
}

void DailyRewardsHost::OnDestroy() {
    if (Canvas* c = calendarCanvas.get()) c->SetEnabled(false);
    if (DailyRewardsInterface* ui = calendar.get()) {
        for (const Ref<GameObject>& panel : {ui->dailyRewardPanel, ui->panelReward}) {
            if (GameObject* p = panel.get()) p->SetActive(false);
        }
    }
}

} // namespace rs
