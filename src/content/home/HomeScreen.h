#pragma once

#include <vector>

namespace rs {

class Button;
class Dropdown;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
class Transform;
class UIRect;

// The home scene's interface on one canvas, one panel per screen, handed from the panel
// builders to the wiring through these pointers. Panels stack in the order they are built.
struct HomeScreen {
    GameObject* canvas = nullptr;
    Transform* root = nullptr;

    // Main menu (MainMenuPanels.cpp).
    GameObject* mainPanel = nullptr;
    GameObject* modePanel = nullptr;
    GameObject* quitPanel = nullptr;
    GameObject* policyPanel = nullptr;
    Text* coinsText = nullptr;
    Text* xpText = nullptr;
    Button* playButton = nullptr;
    Button* settingsButton = nullptr;
    Button* storeButton = nullptr;
    Button* achievementsButton = nullptr;
    GameObject* achievementsNotification = nullptr;
    Button* dailyRewardsButton = nullptr;
    Button* moreGamesButton = nullptr;
    Button* rateButton = nullptr;
    Button* privacyButton = nullptr;
    Button* quitButton = nullptr;
    Dropdown* languageDropdown = nullptr;
    Button* freeModeButton = nullptr;
    Button* challengeModeButton = nullptr;
    Button* garageButton = nullptr;
    Button* modeBackButton = nullptr;
    Button* quitYesButton = nullptr;
    Button* quitNoButton = nullptr;
    Button* acceptPolicyButton = nullptr;
    Button* declinePolicyButton = nullptr;
    Button* readPolicyButton = nullptr;

    // Settings (SettingsPanel.cpp).
    GameObject* settingsPanel = nullptr;
    Image* lowQualityImage = nullptr;
    Image* mediumQualityImage = nullptr;
    Image* highQualityImage = nullptr;
    Button* lowQualityButton = nullptr;
    Button* mediumQualityButton = nullptr;
    Button* highQualityButton = nullptr;
    Button* qualityDownButton = nullptr;
    Button* qualityUpButton = nullptr;
    Slider* soundSlider = nullptr;
    Image* buttonsImage = nullptr;
    Image* tiltImage = nullptr;
    Image* steeringImage = nullptr;
    Button* buttonsControlButton = nullptr;
    Button* tiltControlButton = nullptr;
    Button* steeringControlButton = nullptr;
    Button* settingsBackButton = nullptr;    // the main menu's close, with its click
    Button* settingsCloseButton = nullptr;   // the panel's own back

    // Level selection and the loading screen (LevelSelectionPanel.cpp).
    GameObject* levelSelectionPanel = nullptr;
    GameObject* loadingPanel = nullptr;
    Slider* loadingSlider = nullptr;
    UIRect* levelRow = nullptr;
    std::vector<Button*> levelButtons;
    Button* levelPrevButton = nullptr;
    Button* levelNextButton = nullptr;
    Text* objectiveText1 = nullptr;
    Text* objectiveText2 = nullptr;
    Button* levelPlayButton = nullptr;
    Button* levelBackButton = nullptr;

    // Screens with builders of their own (the showroom, achievements, store and daily rewards).
    GameObject* vehicleSelectionPanel = nullptr;
    GameObject* storePanel = nullptr;
    GameObject* achievementsPanel = nullptr;
    GameObject* dailyRewardsPanel = nullptr;
};

} // namespace rs
