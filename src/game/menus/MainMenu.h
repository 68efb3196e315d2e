#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

namespace rs {

// The home screen's controller: the privacy gate, the first-run defaults, the balance and
// experience, the way from the main page to the mode page and on, outside pages, the quit
// question, and the daily calendar's prizes.
class MainMenu final : public Behaviour {
public:
    static constexpr int kVehicleCount = 15;

    Ref<GameObject> policyPanel;
    Ref<GameObject> mainPanel;
    Ref<GameObject> modePanel;
    Ref<GameObject> vehicleSelectionPanel;
    Ref<GameObject> storePanel;
    Ref<GameObject> settingsPanel;
    Ref<GameObject> quitPanel;
    Ref<Text> coinsText;
    Ref<Text> xpText;

    void Play();
    void OpenBikesPanel();
    void SelectMode(int i);
    void BackFromModeSelection();
    void OpenStore();
    void OpenSettings();
    void CloseSettings();
    void RateUs();
    void MoreGame();
    void OpenPrivacyPolicy();
    void Quit();
    void QuitYes();
    void QuitNo();
    void AcceptPolicy();
    void DeclinePolicy();

    // The calendar's claim: what day 1 to 7 pays.
    void OnClaimPrizeDailyRewards(int day);

    void OnEnable() override;
    void Awake() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Show(const Ref<GameObject>& panel, bool shown, const char* field) const;
    void ShowCoins() const;
    void GiveCoins(int amount);
};

} // namespace rs
