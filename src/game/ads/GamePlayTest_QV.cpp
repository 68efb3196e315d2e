/*
 * Swaps the driving screen for one of three overlay panels and back again. The three opening
 * buttons show their own panel and hide gameOn, without closing the other two; btnBack and
 * btnBackMainMenu close all three through HidePanels.
 */
#include "game/ads/GamePlayTest_QV.h"

#include "game/menus/MenuPanels.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneManager.h"

namespace rs {

void GamePlayTest_QV::Show(const Ref<GameObject>& panel, bool shown, const char* field) {
    MenuPanels::Show(panel, shown, "GamePlayTest_QV", field);
}

// Hides all three whichever one is open, so the callers need not track it. A new overlay panel has
// to be added here.
void GamePlayTest_QV::HidePanels() {
    Show(gameOverPannel, false, "gameOverPannel");
    Show(gameSuccessPannel, false, "gameSuccessPannel");
    Show(pasuePannel, false, "pasuePannel");
}

void GamePlayTest_QV::btnPause() {
    Show(pasuePannel, true, "pasuePannel");
    Show(gameOn, false, "gameOn");
}

void GamePlayTest_QV::btnGameOver() {
    Show(gameOverPannel, true, "gameOverPannel");
    Show(gameOn, false, "gameOn");
}

void GamePlayTest_QV::btnGameSuccess() {
    Show(gameSuccessPannel, true, "gameSuccessPannel");
    Show(gameOn, false, "gameOn");
}

void GamePlayTest_QV::btnBack() {
    HidePanels();
    Show(gameOn, true, "gameOn");
}

void GamePlayTest_QV::btnBackMainMenu() {
    HidePanels();
    // Loads by number: 1 is also the default of MenuSceneName in Lovin_QV, which holds the menu's
    // build index.
    SceneManager::LoadScene(1);
}

void GamePlayTest_QV::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("pasuePannel", pasuePannel);
    v.Field("gameOverPannel", gameOverPannel);
    v.Field("gameSuccessPannel", gameSuccessPannel);
    v.Field("gameOn", gameOn);
}

} // namespace rs
