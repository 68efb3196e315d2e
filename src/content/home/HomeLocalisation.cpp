/*
 * Ties the home screens' fixed captions to text keys in place of the English words the panels were
 * built with. A table pairs node paths under the canvas root with keys, and one pass hands the
 * whole table to LocaliseAll. The level buttons are made in a loop, so their captions are found by
 * name from the button list rather than listed. The panels must already be built, since both ways
 * look up existing nodes.
 */
#include "content/home/HomeLocalisation.h"

#include <array>
#include <string>

#include "content/home/HomeScreen.h"
#include "content/localisation/LocalisedLabels.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// Paths start below the canvas root and must match the names the panel builders give their nodes,
// so renaming a node means changing its entry here. Some keys serve two places, such as
// common.back for the mode and level pages and home.quit for the main page and the quit dialog.
constexpr std::array homeLabels = {
    LabelKey{"MainPanel/CoinsBox/Caption", "home.coins"},
    LabelKey{"MainPanel/SettingsButton", "home.settingsShort"},
    LabelKey{"MainPanel/QuitButton", "home.quit"},
    LabelKey{"MainPanel/Subtitle", "home.subtitle"},
    LabelKey{"MainPanel/PlayButton", "home.play"},
    LabelKey{"MainPanel/StoreButton", "common.store"},
    LabelKey{"MainPanel/DailyRewardsButton", "home.daily"},
    LabelKey{"MainPanel/AchievementsButton/Text", "home.awards"},
    LabelKey{"MainPanel/MoreGamesButton", "home.moreGames"},
    LabelKey{"MainPanel/RateButton", "result.rateUs"},
    LabelKey{"MainPanel/PrivacyButton", "home.privacy"},
    LabelKey{"ModePanel/Card/Title", "home.chooseMode"},
    LabelKey{"ModePanel/Card/FreeModeButton/Title", "home.freeRide"},
    LabelKey{"ModePanel/Card/FreeModeButton/Line", "home.freeRideLine"},
    LabelKey{"ModePanel/Card/ChallengeButton/Title", "home.challenge"},
    LabelKey{"ModePanel/Card/ChallengeButton/Line", "home.challengeLine"},
    LabelKey{"ModePanel/Card/BackButton", "common.back"},
    LabelKey{"ModePanel/Card/GarageButton", "home.garage"},
    LabelKey{"QuitPanel/Card/Title", "home.leaveTitle"},
    LabelKey{"QuitPanel/Card/Question", "home.progressSaved"},
    LabelKey{"QuitPanel/Card/NoButton", "home.stay"},
    LabelKey{"QuitPanel/Card/YesButton", "home.quit"},
    LabelKey{"PolicyPanel/Card/Title", "home.policyTitle"},
    LabelKey{"PolicyPanel/Card/Text1", "home.policy1"},
    LabelKey{"PolicyPanel/Card/Text2", "home.policy2"},
    LabelKey{"PolicyPanel/Card/Text3", "home.policy3"},
    LabelKey{"PolicyPanel/Card/ReadPolicyButton", "home.readPolicy"},
    LabelKey{"PolicyPanel/Card/DeclineButton", "home.decline"},
    LabelKey{"PolicyPanel/Card/AcceptButton", "home.accept"},
    LabelKey{"SettingsPanel/Card/Title", "home.settings"},
    LabelKey{"SettingsPanel/Card/QualityCaption", "home.quality"},
    LabelKey{"SettingsPanel/Card/LowQuality", "home.low"},
    LabelKey{"SettingsPanel/Card/MediumQuality", "home.medium"},
    LabelKey{"SettingsPanel/Card/HighQuality", "home.high"},
    LabelKey{"SettingsPanel/Card/VolumeCaption", "home.volume"},
    LabelKey{"SettingsPanel/Card/ControlsCaption", "hud.controls"},
    LabelKey{"SettingsPanel/Card/ButtonsControl", "hud.arrows"},
    LabelKey{"SettingsPanel/Card/TiltControl", "hud.tilt"},
    LabelKey{"SettingsPanel/Card/SteeringControl", "hud.wheel"},
    LabelKey{"SettingsPanel/Card/BackButton", "hud.done"},
    LabelKey{"LevelSelectionPanel/Title", "home.chooseLevel"},
    LabelKey{"LevelSelectionPanel/BackButton", "common.back"},
    LabelKey{"LevelSelectionPanel/PlayButton", "home.drive"},
    LabelKey{"LoadingPanel/Title", "common.loading"},
    LabelKey{"StorePanel/Card/Title", "home.coinStore"},
};

} // namespace

void LocaliseHomeScreen(const HomeScreen& h) {
    // Without a canvas root there are no nodes to search, so nothing is done.
    if (!h.root) return;
    LocaliseAll(h.root, homeLabels);
    // Every level button carries the same caption over its number.
    for (Button* level : h.levelButtons) {
        // An empty slot is passed over and the remaining levels still get their caption.
        if (!level) continue;
        // The name is the one LevelButton gives the small line. Its sibling "Number" is left
        // alone, as a figure needs no translation.
        Transform* caption = level->transform()->Find("Caption");
        if (caption) Localise(caption->GetComponent<Text>(), "home.level");
    }
}

} // namespace rs
