#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace rs {

// The settings panel: graphics quality, master volume and the driving control scheme. Every
// choice takes effect at once and is stored.
class Settings final : public Behaviour {
public:
    Ref<Image> lowQualityImage;
    Ref<Image> mediumQualityImage;
    Ref<Image> highQualityImage;
    Ref<Image> buttonsImage;
    Ref<Image> steeringImage;
    Ref<Image> tiltImage;
    std::string controlSelected;
    std::string controlNotSelected;
    Ref<Slider> soundSlider;
    int qualityLevel = 2;
    std::string selected;
    std::string notSelected;

    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void DecreaseQuality();
    void IncreaseQuality();
    void SetSound();
    void SetButtonsControl();
    void SetTiltControl();
    void SetSteeringnsControl();
    void Back();

    // 1..3: the step a decrease or increase from `level` lands on.
    static int Lower(int level);
    static int Higher(int level);

    void OnEnable() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void ChooseQuality(int level);
    void RunQuality(int level);
    void ChooseControls(int scheme);
    bool setUp_ = false;
};

} // namespace rs
