/*
 * Restores the stored quality, volume and control scheme when the panel is first enabled, then
 * handles the presses that change them. Quality and control choices each funnel into one function,
 * ChooseQuality or ChooseControls, which marks the chosen image, stores the number, applies it to
 * the platform and plays the click. Restoring goes through those same functions, so images, store
 * and platform agree from the first showing.
 */
#include "game/menus/Settings.h"

#include <algorithm>
#include <array>

#include "game/menus/MenuPanels.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/kits/DriverInput.h"
#include "platform/media/AudioListener.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

void Look(const Ref<Image>& image, const std::string& sprite, const char* field) {
    if (Image* i = image.get()) i->spriteName = sprite;
    else Log::Warning("Settings: ", field, " is not set");
}

} // namespace

// One step at a time, held at the end of the scale: Lower(3) is 2 and Lower(1) stays 1, while
// Higher(2) is 3 and Higher(3) stays 3.
int Settings::Lower(int level) { return std::max(level - 1, 1); }
int Settings::Higher(int level) { return std::min(level + 1, 3); }

void Settings::OnEnable() {
    // The stored choices are read back once per object; later openings keep what the handlers have
    // set since.
    if (setUp_) return;
    setUp_ = true;
    qualityLevel = Prefs::GetInt("QualityLevel", 2);
    // Anything but 1..3 leaves the indicators and the engine as they are.
    if (qualityLevel >= 1 && qualityLevel <= 3) RunQuality(qualityLevel);
    else Log::Error("Settings: stored QualityLevel ", qualityLevel, " is not 1, 2 or 3");
    // Without notifying: showing the stored volume is not choosing one.
    if (Slider* slider = soundSlider.get()) slider->SetValueWithoutNotify(Prefs::GetFloat("Sound", 0.0f));
    else Log::Warning("Settings: soundSlider is not set");
    // With nothing stored the buttons scheme, 0, is chosen. A value other than 0 or 1 falls
    // through to steering, which then stores 2 in its place.
    const int controls = Prefs::GetInt("Controls", 0);
    if (controls == 1) SetTiltControl();
    else if (controls == 0) SetButtonsControl();
    else SetSteeringnsControl();
}

// Any level other than 1 or 2 ends up as high quality, so OnEnable checks the range before
// calling.
void Settings::RunQuality(int level) {
    if (level == 1) SetLowQuality();
    else if (level == 2) SetMediumQuality();
    else SetHighQuality();
}

void Settings::ChooseQuality(int level) {
    const std::array<const Ref<Image>*, 3> images{&lowQualityImage, &mediumQualityImage, &highQualityImage};
    const std::array<const char*, 3> fields{"lowQualityImage", "mediumQualityImage", "highQualityImage"};
    // Levels count from 1 and the arrays from 0, hence i + 1: level 2 gives index 1, the medium
    // image, the selected sprite and the other two the unselected one. The images and fields
    // arrays must keep the same order for warnings to name the right field.
    for (int i = 0; i < 3; ++i) Look(*images[std::size_t(i)], i + 1 == level ? selected : notSelected, fields[std::size_t(i)]);
    Prefs::SetInt("QualityLevel", level);
    QualitySettings::SetQualityLevel(level);
    MenuPanels::Click();
}

void Settings::SetLowQuality() { ChooseQuality(1); }
void Settings::SetMediumQuality() { ChooseQuality(2); }
void Settings::SetHighQuality() { ChooseQuality(3); }

void Settings::DecreaseQuality() {
    qualityLevel = Lower(qualityLevel);
    RunQuality(qualityLevel);
}

void Settings::IncreaseQuality() {
    qualityLevel = Higher(qualityLevel);
    RunQuality(qualityLevel);
}

// Reads the slider's current position instead of taking a value. Without a slider neither the
// stored volume nor the listener changes.
void Settings::SetSound() {
    Slider* slider = soundSlider.get();
    if (!slider) {
        Log::Warning("Settings: soundSlider is not set");
        return;
    }
    const float volume = slider->value();
    Prefs::SetFloat("Sound", volume);
    AudioListener::SetVolume(volume);
}

// Schemes are 0 for buttons, 1 for tilt and 2 for steering. The same number is stored and cast to
// MobileControllerMode, so renumbering here would change both the meaning of saved choices and the
// input mode selected.
void Settings::ChooseControls(int scheme) {
    Look(buttonsImage, scheme == 0 ? controlSelected : controlNotSelected, "buttonsImage");
    Look(tiltImage, scheme == 1 ? controlSelected : controlNotSelected, "tiltImage");
    Look(steeringImage, scheme == 2 ? controlSelected : controlNotSelected, "steeringImage");
    Prefs::SetInt("Controls", scheme);
    DriverInput::SetMode(static_cast<MobileControllerMode>(scheme));
    MenuPanels::Click();
}

void Settings::SetButtonsControl() { ChooseControls(0); }
void Settings::SetTiltControl() { ChooseControls(1); }
void Settings::SetSteeringnsControl() { ChooseControls(2); }

void Settings::Back() { gameObject()->SetActive(false); }

void Settings::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("lowQualityImage", lowQualityImage);
    visitor.Field("mediumQualityImage", mediumQualityImage);
    visitor.Field("highQualityImage", highQualityImage);
    visitor.Field("buttonsImage", buttonsImage);
    visitor.Field("steeringImage", steeringImage);
    visitor.Field("tiltImage", tiltImage);
    visitor.Field("controlSelected", controlSelected);
    visitor.Field("controlNotSelected", controlNotSelected);
    visitor.Field("soundSlider", soundSlider);
    visitor.Field("qualityLevel", qualityLevel);
    visitor.Field("selected", selected);
    visitor.Field("notSelected", notSelected);
}

} // namespace rs
