/*
 * Controls the home screen and pays the daily prizes. Awake undoes a leftover pause, writes
 * defaults for missing preferences and only then applies the stored ones. The button handlers swap
 * panels or hand over to outside pages. While the menu is enabled it listens for the calendar's
 * claims and turns each claimed day into coins or a vehicle in the player's profile.
 */
#include "game/menus/MainMenu.h"

#include "game/ads/AdMob_QV.h"
#include "game/menus/DailyRewards.h"
#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/AppServices.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Time.h"
#include "platform/media/AudioListener.h"
#include "platform/store/Prefs.h"

namespace rs {

void MainMenu::Show(const Ref<GameObject>& panel, bool shown, const char* field) const {
    MenuPanels::Show(panel, shown, "MainMenu", field);
}

void MainMenu::Awake() {
    // A pause left over from the level must not freeze the menus.
    Time::SetTimeScale(1.0f);
    // Only the presence of the key counts, not its value; the panel returns at each start until
    // AcceptPolicy has written it.
    Show(policyPanel, !Prefs::HasKey("PrivacyPolicy"), "policyPanel");
    // Each default is written only when its key is missing, so a player's own choice survives, and
    // the reads further down find a value.
    if (!Prefs::HasKey("Controls")) Prefs::SetInt("Controls", 0);
    if (!Prefs::HasKey("Sound")) Prefs::SetFloat("Sound", 1.0f);
    if (!Prefs::HasKey("QualityLevel")) Prefs::SetInt("QualityLevel", 3);
    ShowCoins();
    AudioListener::SetVolume(Prefs::GetFloat("Sound", 1.0f));
    MenuPanels::SetNumber(xpText, Prefs::GetInt("XPPoints", 0), "MainMenu", "xpText");
    if (AdMob_QV* ads = AdMob_QV::instance.get()) ads->DestroyBanner();

    // The player's quality choice holds from the first frame, not only once settings are opened.
    const int quality = Prefs::GetInt("QualityLevel", 3);
    // An out-of-range value is replaced only for this run: a stored 7 selects the top level, but
    // the preference keeps its 7 and the error is logged again next time.
    if (quality < QualitySettings::minLevel || quality > QualitySettings::maxLevel) {
        Log::Error("MainMenu: stored QualityLevel ", quality, " is not 1, 2 or 3; using High");
        QualitySettings::SetQualityLevel(QualitySettings::maxLevel);
    } else {
        QualitySettings::SetQualityLevel(quality);
    }
}

// The event is static, so each Add needs its Remove in OnDisable; a second registration would pay
// the same prize twice.
void MainMenu::OnEnable() { DailyRewards::onClaimPrize.Add<&MainMenu::OnClaimPrizeDailyRewards>(this); }

void MainMenu::OnDisable() { DailyRewards::onClaimPrize.Remove<&MainMenu::OnClaimPrizeDailyRewards>(this); }

// Reads the balance from the profile at every call, so it must be called after each change to the
// coins. Without a profile it shows 0, and a negative balance is hidden only in the text, not
// mended in the profile.
void MainMenu::ShowCoins() const {
    DatabaseManager* profile = MenuPanels::Profile("MainMenu", "the balance");
    int coins = profile ? profile->GetCoins() : 0;
    if (coins < 0) {
        Log::Error("MainMenu: the balance is negative (", coins, "); shown as 0");
        coins = 0;
    }
    MenuPanels::SetNumber(coinsText, coins, "MainMenu", "coinsText");
}

void MainMenu::Play() {
    Show(modePanel, true, "modePanel");
    Show(mainPanel, false, "mainPanel");
    MenuPanels::Click();
}

void MainMenu::OpenBikesPanel() {
    Show(vehicleSelectionPanel, true, "vehicleSelectionPanel");
    Show(modePanel, false, "modePanel");
    MenuPanels::Click();
}

void MainMenu::SelectMode(int i) {
    // The mode is stored before the vehicle page opens. Without a profile the page opens all the
    // same, with no mode recorded.
    if (DatabaseManager* profile = MenuPanels::Profile("MainMenu", "the play mode")) profile->SetCurrentMode(i);
    Show(vehicleSelectionPanel, true, "vehicleSelectionPanel");
    Show(modePanel, false, "modePanel");
    MenuPanels::Click();
}

void MainMenu::BackFromModeSelection() {
    Show(mainPanel, true, "mainPanel");
    Show(modePanel, false, "modePanel");
    MenuPanels::Click();
}

void MainMenu::OpenStore() {
    Show(storePanel, true, "storePanel");
    MenuPanels::Click();
}

void MainMenu::OpenSettings() {
    Show(settingsPanel, true, "settingsPanel");
    MenuPanels::Click();
}

void MainMenu::CloseSettings() {
    Show(settingsPanel, false, "settingsPanel");
    MenuPanels::Click();
}

void MainMenu::RateUs() {
    // The market scheme opens the game's own entry in the device's store app, found by its package
    // id.
    AppServices::OpenURL("market://details?id=" + AppServices::packageId());
    MenuPanels::Click();
}

void MainMenu::MoreGame() {
    if (DatabaseManager* profile = MenuPanels::Profile("MainMenu", "the more-games page")) {
        AppServices::OpenURL(profile->moreGamesURL);
    }
    MenuPanels::Click();
}

void MainMenu::OpenPrivacyPolicy() {
    if (DatabaseManager* profile = MenuPanels::Profile("MainMenu", "the privacy policy")) {
        AppServices::OpenURL(profile->privacyPolicyURL);
    }
    MenuPanels::Click();
}

// Only asks the question; the game ends in QuitYes.
void MainMenu::Quit() { Show(quitPanel, true, "quitPanel"); }

void MainMenu::QuitYes() { AppServices::Quit(); }

void MainMenu::QuitNo() { Show(quitPanel, false, "quitPanel"); }

void MainMenu::AcceptPolicy() {
    Show(policyPanel, false, "policyPanel");
    // This is the key Awake looks for, so the gate stays closed from the next start on.
    Prefs::SetInt("PrivacyPolicy", 1);
}

// Nothing is stored on refusal, so the policy is shown again at the next start.
void MainMenu::DeclinePolicy() { AppServices::Quit(); }

void MainMenu::GiveCoins(int amount) {
    if (DatabaseManager* profile = MenuPanels::Profile("MainMenu", "a daily prize")) profile->AddCoins(amount);
    // The new total is read back from the profile rather than added up here, so the text shows
    // what was really stored.
    ShowCoins();
}

// Days 1, 2, 4 and 6 pay coins, days 3, 5 and 7 a vehicle. Any other number pays nothing, and
// without a profile no prize is stored.
void MainMenu::OnClaimPrizeDailyRewards(int day) {
    DatabaseManager* profile = MenuPanels::Profile("MainMenu", "a daily prize");
    switch (day) {
    case 1: GiveCoins(5000); break;
    case 2: GiveCoins(10000); break;
    case 3:
        if (profile) profile->SetVehicle(4);
        break;
    case 4: GiveCoins(20000); break;
    case 5:
        // Vehicle 0 is always the player's, so the prize is the first one really missing.
        for (int i = 1; profile && i < kVehicleCount; ++i) {
            // A stored 0 marks a vehicle the player lacks. With 1 and 2 owned and 3 missing, the
            // loop sets 3 and stops, so one claim gives one vehicle. If 1 to 14 are all owned, the
            // day adds nothing.
            if (profile->GetVehicle(i) == 0) {
                profile->SetVehicle(i);
                break;
            }
        }
        break;
    case 6: GiveCoins(50000); break;
    case 7:
        // The last vehicle of the list, 14 with a count of 15, so a change to kVehicleCount also
        // changes this prize.
        if (profile) profile->SetVehicle(kVehicleCount - 1);
        break;
    default: break;
    }
}

void MainMenu::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("policyPanel", policyPanel);
    visitor.Field("mainPanel", mainPanel);
    visitor.Field("modePanel", modePanel);
    visitor.Field("vehicleSelectionPanel", vehicleSelectionPanel);
    visitor.Field("storePanel", storePanel);
    visitor.Field("settingsPanel", settingsPanel);
    visitor.Field("quitPanel", quitPanel);
    visitor.Field("coinsText", coinsText);
    visitor.Field("xpText", xpText);
}

} // namespace rs
