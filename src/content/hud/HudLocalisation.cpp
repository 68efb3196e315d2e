/*
 * Ties the gameplay screens' fixed captions to text keys. A constant table pairs object paths with
 * keys, and one function hands the whole table to LocaliseAll, which looks up each path under the
 * HUD's canvas and attaches the key to the label it finds. The paths are plain strings, so the
 * screens must already be built, under exactly these names, when the function runs. Renaming an
 * object in the HUD still compiles and shows up only as a logged error at run time.
 */
#include "content/hud/HudLocalisation.h"

#include <array>

#include "content/hud/GameHud.h"
#include "content/localisation/LocalisedLabels.h"
#include "platform/core/GameObject.h"

namespace rs {

namespace {

// Paths start below the canvas. A row may name the text object itself, as
// "GameplayPanel/DriveControls/Race/Text" does, or an object that holds it, as
// "PausePanel/Card/ResumeButton" does: LocaliseAll looks for a Text on the named object first and
// then among its children. Keys may repeat, as "hud.lock" does for three stickers, but a path
// belongs here once, because Localise adds another LocalizedText component for every row that
// reaches a label.
constexpr std::array hudLabels = {
    LabelKey{"GameplayPanel/TimerBox/Caption", "hud.time"},
    LabelKey{"GameplayPanel/ParkingBar/Caption", "hud.parking"},
    LabelKey{"FuelBar/Caption", "hud.fuel"},
    LabelKey{"GameplayPanel/ControlChooser/Caption", "hud.controls"},
    LabelKey{"GameplayPanel/ControlChooser/ButtonsControl", "hud.arrows"},
    LabelKey{"GameplayPanel/ControlChooser/TiltControl", "hud.tilt"},
    LabelKey{"GameplayPanel/ControlChooser/SteeringControl", "hud.wheel"},
    LabelKey{"GameplayPanel/DriveControls/Race/Text", "hud.gas"},
    LabelKey{"GameplayPanel/DriveControls/Brake/Text", "hud.brake"},
    LabelKey{"ObjectivePanel/Card/Title", "hud.mission"},
    LabelKey{"ObjectivePanel/Card/StartButton", "hud.start"},
    LabelKey{"PayButton", "hud.payTicket"},
    LabelKey{"CleaningOptionPanel/Card/Title", "hud.chooseWash"},
    LabelKey{"CleaningOptionPanel/Card/SimpleWash/Name", "hud.simpleWash"},
    LabelKey{"CleaningOptionPanel/Card/SimpleWash/Detail", "hud.simpleWashDetail"},
    LabelKey{"CleaningOptionPanel/Card/SimpleWash/PriceStrip/Price", "hud.coins20"},
    LabelKey{"CleaningOptionPanel/Card/ShineWash/Name", "hud.shineWash"},
    LabelKey{"CleaningOptionPanel/Card/ShineWash/Detail", "hud.shineWashDetail"},
    LabelKey{"CleaningOptionPanel/Card/ShineWash/PriceStrip/Price", "hud.coins50"},
    LabelKey{"PaintPanel/ToolBar/Title", "hud.makeover"},
    LabelKey{"PaintPanel/ToolBar/DoneButton", "hud.done"},
    LabelKey{"PaintPanel/DragArea/Text", "hud.dragToTurn"},
    LabelKey{"PaintPanel/DragArea/TutorialHand/Caption/Text", "hud.swipe"},
    LabelKey{"PaintPanel/ToolBar/Tools/Sticker2/Lock/Text", "hud.lock"},
    LabelKey{"PaintPanel/ToolBar/Tools/Sticker3/Lock/Text", "hud.lock"},
    LabelKey{"PaintPanel/ToolBar/Tools/Sticker4/Lock/Text", "hud.lock"},
    LabelKey{"FreeStickerPanel/Card/Title", "hud.freeSticker"},
    LabelKey{"FreeStickerPanel/Card/Message", "hud.freeStickerMessage"},
    LabelKey{"FreeStickerPanel/Card/WatchButton", "hud.watchVideo"},
    LabelKey{"NotEnoughCoinsPanel/Card/Title", "hud.notEnoughCoins"},
    LabelKey{"NotEnoughCoinsPanel/Card/Message", "hud.ticketCost"},
    LabelKey{"NotEnoughCoinsPanel/Card/CoinPackButton", "hud.coinPack"},
    LabelKey{"CoinAnimations/CoinsGiftAnim/Text", "hud.gift"},
    LabelKey{"PausePanel/Card/Title", "hud.paused"},
    LabelKey{"PausePanel/Card/ResumeButton", "hud.resume"},
    LabelKey{"PausePanel/Card/RestartButton", "hud.restart"},
    LabelKey{"PausePanel/Card/HomeButton", "hud.home"},
    LabelKey{"MissionFailPanel/Card/Title", "result.failed"},
    LabelKey{"MissionFailPanel/Card/ContinueOffer/ContinueButton", "result.continueVideo"},
    LabelKey{"MissionFailPanel/Card/HomeButton", "hud.home"},
    LabelKey{"MissionFailPanel/Card/RestartButton", "hud.restart"},
    LabelKey{"MissionCompletePanel/Card/Title", "result.complete"},
    LabelKey{"MissionCompletePanel/Card/DoubleRewardButton", "result.tripleCoins"},
    LabelKey{"MissionCompletePanel/Card/HomeButton", "hud.home"},
    LabelKey{"MissionCompletePanel/Card/RestartButton", "hud.restart"},
    LabelKey{"MissionCompletePanel/Card/NextButton", "result.next"},
    LabelKey{"RateUsPanel/Card/Title", "result.rateUs"},
    LabelKey{"RateUsPanel/Card/Message", "result.rateMessage"},
    LabelKey{"RateUsPanel/Card/RateLaterButton", "result.later"},
    LabelKey{"RateUsPanel/Card/RateNowButton", "result.rateNow"},
};

} // namespace

void LocaliseGameHud(const GameHud& hud) {
    // Without a canvas there is no root to search from, so the call does nothing and logs nothing,
    // instead of reporting every row as missing.
    if (!hud.canvas) return;
    // The returned count of missing labels is dropped, since LocaliseAll has logged each of them
    // and carried on with the remaining rows.
    LocaliseAll(hud.canvas->transform(), hudLabels);
}

} // namespace rs
