#pragma once

#include <array>
#include <vector>

namespace rs {

class Button;
class DragArea;
class DriveButton;
class GameManager;
class GameObject;
class Image;
class PaintToolButton;
class SteeringWheel;
class Text;

// The gameplay scene's interface on one canvas: the driving screen and every dialog of a
// level. Built hidden where the level start decides (the controller shows what it needs),
// and handed to the controller through these pointers.
struct GameHud {
    GameObject* canvas = nullptr;

    // Panels, in the order they stack (later ones draw over earlier ones).
    GameObject* gameplayPanel = nullptr;
    GameObject* payButton = nullptr;
    GameObject* objectivePanel = nullptr;
    GameObject* cleaningOptionPanel = nullptr;
    GameObject* paintPanel = nullptr;
    GameObject* freeStickerPanel = nullptr;
    GameObject* notEnoughCoinsPanel = nullptr;
    GameObject* crossButtonNotEnough = nullptr;
    GameObject* pausePanel = nullptr;
    GameObject* missionFailPanel = nullptr;
    GameObject* missionCompletePanel = nullptr;
    GameObject* doubleRewardButton = nullptr;
    GameObject* rateUsPanel = nullptr;

    // Coin animations over the balance chip.
    std::vector<GameObject*> coinAnims;
    GameObject* coinCutAnim = nullptr;
    GameObject* coinsGiftAnim = nullptr;

    // Labels.
    Text* timerText = nullptr;
    Text* coinsTextGameplay = nullptr;
    Text* coinsTextGameover = nullptr;
    Text* coinsEarnedText = nullptr;
    Text* levelCompleteRewardText = nullptr;
    Text* coinsTextGameComplete = nullptr;
    Text* objectiveText = nullptr;
    Text* infoText = nullptr;
    Text* continueTextFail = nullptr;
    Text* failReasonText = nullptr;
    Text* hitText = nullptr;
    Text* levelInfoText = nullptr;

    // Images.
    Image* parkingFillImage = nullptr;
    Image* fuelFillImage = nullptr;
    Image* continueFillImage = nullptr;
    std::array<Image*, 5> starsImage{};
    Image* buttonsImage = nullptr;
    Image* tiltImage = nullptr;
    Image* steeringImage = nullptr;
    Image* blackScreen = nullptr;   // full-screen fade over everything

    // Buttons, for wiring.
    Button* startButton = nullptr;
    Button* pauseButton = nullptr;
    Button* buttonsChoice = nullptr;
    Button* tiltChoice = nullptr;
    Button* steeringChoice = nullptr;
    Button* resumeButton = nullptr;
    Button* pauseRestartButton = nullptr;
    Button* pauseHomeButton = nullptr;
    Button* nextButton = nullptr;
    Button* winRestartButton = nullptr;
    Button* winHomeButton = nullptr;
    Button* doubleReward = nullptr;
    Button* continueButtonFail = nullptr;
    Button* failRestartButton = nullptr;
    Button* failHomeButton = nullptr;
    std::array<Button*, 5> starButtons{};
    Button* rateNowButton = nullptr;
    Button* rateLaterButton = nullptr;
    Button* pay = nullptr;
    Button* closeNotEnough = nullptr;
    Button* coinPackButton = nullptr;
    std::array<Button*, 2> cleaningButtons{};
    Button* doneMakeoverButton = nullptr;
    Button* freeStickerButton = nullptr;
    Button* closeStickerButton = nullptr;

    // The makeover's paint panel: brush colours and sizes, the stickers (GameManager's
    // paintToolButtons, lock mark as child 0; the locked ones also carry a Button that opens
    // the sticker offer), the drag band that turns the view and the first-time hint.
    std::vector<PaintToolButton*> paintColorButtons;
    std::vector<PaintToolButton*> paintSizeButtons;
    std::vector<PaintToolButton*> stickerButtons;
    std::vector<Button*> stickerOfferButtons;   // per sticker; null when it starts unlocked
    DragArea* makeoverDragArea = nullptr;
    GameObject* tutorialHand = nullptr;

    // On-screen driving controls.
    std::array<DriveButton*, 5> driveButtons{};   // race, brake, left, right, nitro
    SteeringWheel* steeringWheel = nullptr;
};

// Builds the canvas, its event system and every widget above.
GameHud BuildGameHud();
// Wires every button to the controller's operation, with the button click where the operation
// does not already play it.
void WireGameHud(const GameHud& hud, GameManager& manager);

} // namespace rs
