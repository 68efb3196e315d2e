#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rs {

// The test gameplay scene's panels: the driving screen, pause, game over and success. An
// interstitial caller placed on a panel tries its advert each time the panel shows.
class GamePlayTest_QV final : public Behaviour {
public:
    Ref<GameObject> pasuePannel;
    Ref<GameObject> gameOverPannel;
    Ref<GameObject> gameSuccessPannel;
    Ref<GameObject> gameOn;

    void btnPause();
    void btnGameOver();
    void btnGameSuccess();
    void btnBack();
    void btnBackMainMenu();

    void Reflect(FieldVisitor& visitor) override;

private:
    void Show(const Ref<GameObject>& panel, bool shown, const char* field);
    void HidePanels();
};

} // namespace rs
