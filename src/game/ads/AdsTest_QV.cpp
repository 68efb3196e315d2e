/*
 * Switches between two panels, always setting both so that one button press leaves the main menu
 * or the selection page showing, not both.
 */
#include "game/ads/AdsTest_QV.h"

#include "game/menus/MenuPanels.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneManager.h"

namespace rs {

void AdsTest_QV::BtnMainMenu() {
    MenuPanels::Show(MainMenuPannel, true, "AdsTest_QV", "MainMenuPannel");
    MenuPanels::Show(selectionPannel, false, "AdsTest_QV", "selectionPannel");
}

void AdsTest_QV::BtnSelection() {
    MenuPanels::Show(MainMenuPannel, false, "AdsTest_QV", "MainMenuPannel");
    MenuPanels::Show(selectionPannel, true, "AdsTest_QV", "selectionPannel");
}

// Loads by scene name, while GamePlayTest_QV goes back by number, so renaming the scene means
// changing gamePlayScene too.
void AdsTest_QV::BtnGamePlay() { SceneManager::LoadScene(gamePlayScene); }

void AdsTest_QV::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("MainMenuPannel", MainMenuPannel);
    v.Field("selectionPannel", selectionPannel);
}

} // namespace rs
