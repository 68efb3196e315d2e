#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/media/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs {

// The challenge levels in a scrolled row: open ones pressable, later ones locked, the chosen
// one highlighted with its objective under the row; the play button loads it.
class LevelSelection final : public Behaviour {
public:
    static constexpr int kLevelCount = 35;
    static constexpr float kSlotWidth = 400.0f;

    Ref<GameObject> vehicleSelectionPanel;
    Ref<GameObject> loadingPanel;
    // Each button's child 0 is its lock mark, child 1 the chosen level's highlight.
    std::vector<Ref<Button>> levelButtons;
    Ref<UIRect> content;
    std::shared_ptr<AnimatorController> currentLevelAnimator;
    Ref<Text> objectiveText1;
    Ref<Text> objectiveText2;
    std::vector<std::string> objs1;
    std::vector<std::string> objs2;
    int currentLevel = 0;
    WaitForSeconds wait{0.01f};
    Ref<Slider> loadingSlider;

    void CheckLevel(int i);
    void SelectLevel();
    void Back();
    void CheckUnlockLevels();

    // The scale of the buttons after each step of the pop-in, in tenths: 1, 2, ... 12, 11 ... 8, 9, 10.
    static std::vector<int> PopInSteps();

    void Awake() override;
    void OnEnable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    Routine PopIn();
    void SetScale(float s);
    void Highlight(int level, bool on);
    void ShowObjective(int level);
    // The highest level a player may press, from the profile, kept inside the row.
    int Unlocked() const;
    GameObject* Mark(int level, std::size_t child) const;
};

} // namespace rs
