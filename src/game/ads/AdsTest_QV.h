#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace rs {

// The ad test scene's two pages: showing one enables the interstitial callers placed on it.
class AdsTest_QV final : public Behaviour {
public:
    static constexpr const char* gamePlayScene = "GamePlay";

    Ref<GameObject> MainMenuPannel;
    Ref<GameObject> selectionPannel;

    void BtnMainMenu();
    void BtnSelection();
    void BtnGamePlay();

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
