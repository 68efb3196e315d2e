/*
 * Checks how the settings panel loads, shows, applies and stores quality, volume and control
 * scheme. MakeSettings returns the panel hidden with the click recording emptied, so a test can
 * still write its keys before the first showing sets the panel up. The sprite names on the images
 * reveal which choice looks selected, while the static quality, volume and input settings reveal
 * what was really applied. The step arithmetic is tested on its own, without a panel.
 */
#include <vector>

#include "game/menus/MenusFixture.h"
#include "game/menus/Settings.h"
#include "platform/core/QualitySettings.h"
#include "platform/kits/DriverInput.h"
#include "platform/media/AudioListener.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace rs::test {
namespace {

class SettingsTest : public MenusTest {
protected:
    // The volume, the quality and the input mode are static, so a choice made in one test would
    // otherwise reach the next.
    ~SettingsTest() override {
        AudioListener::Reset();
        QualitySettings::SetQualityLevel(QualitySettings::maxLevel);
        DriverInput::SetMode(MobileControllerMode::TouchScreenButtons);
    }

    // Built hidden, as the home scene does; showing it runs the set-up.
    Settings* MakeSettings() {
        MakeLongLived();
        Settings* s = Make<Settings>("SettingsPanel", [](Settings& c) {
            c.gameObject()->SetActive(false);
            const auto image = [](const char* name) { return GameObject::Create(name)->AddComponent<Image>(); };
            c.lowQualityImage = image("Low");
            c.mediumQualityImage = image("Medium");
            c.highQualityImage = image("High");
            c.buttonsImage = image("Buttons");
            c.steeringImage = image("Steering");
            c.tiltImage = image("Tilt");
            c.soundSlider = GameObject::Create("Volume")->AddComponent<Slider>();
            // Quality and control images use different words, so a sprite assigned from the wrong
            // pair shows up in the comparison.
            c.selected = "on";
            c.notSelected = "off";
            c.controlSelected = "chosen";
            c.controlNotSelected = "other";
        });
        // Discards clicks from building, so a count taken after the showing holds only what the
        // showing played.
        Clicks();
        return s;
    }
    static std::vector<std::string> Quality(const Settings& s) {
        return {s.lowQualityImage->spriteName, s.mediumQualityImage->spriteName, s.highQualityImage->spriteName};
    }
    // The order is buttons, tilt, wheel, with the wheel in position 2 to match its stored value.
    // It differs from the order in which MakeSettings creates the images.
    static std::vector<std::string> Controls(const Settings& s) {
        return {s.buttonsImage->spriteName, s.tiltImage->spriteName, s.steeringImage->spriteName};
    }
};

TEST(SettingsSteps, QualityStepsStayInsideLowToHigh) {
    struct Case {
        int from, lower, higher;
    };
    // Each function limits only the end it moves towards. Lower stops at 1, so 0 gives 1 but 7
    // gives 6; Higher stops at 3, so 7 gives 3 and 0 gives 1.
    for (const Case& c : std::vector<Case>{{1, 1, 2}, {2, 1, 3}, {3, 2, 3}, {0, 1, 1}, {7, 6, 3}}) {
        EXPECT_EQ(Settings::Lower(c.from), c.lower) << c.from;
        EXPECT_EQ(Settings::Higher(c.from), c.higher) << c.from;
    }
}

TEST_F(SettingsTest, FirstShowingAppliesTheStoredChoices) {
    Prefs::SetInt("QualityLevel", 3);
    Prefs::SetFloat("Sound", 0.4f);
    Prefs::SetInt("Controls", 7);
    Settings* s = MakeSettings();
    s->gameObject()->SetActive(true);
    EXPECT_EQ(s->qualityLevel, 3);
    EXPECT_EQ(Quality(*s), (std::vector<std::string>{"off", "off", "on"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    EXPECT_FLOAT_EQ(s->soundSlider->value(), 0.4f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("Sound"), 0.4f) << "showing the volume does not store it again";
    EXPECT_EQ(Controls(*s), (std::vector<std::string>{"other", "other", "chosen"})) << "7 shows as the wheel";
    EXPECT_EQ(Prefs::GetInt("Controls"), 2) << "and is stored as 2";
    EXPECT_EQ(DriverInput::mode(), MobileControllerMode::SteeringWheel);
    // Set-up goes through the same clicking paths as a player's choice, so a test that counts
    // later clicks has to empty the recording after the first showing.
    EXPECT_EQ(Clicks(), 2) << "the quality and the scheme each click once";

    // Later showings keep what the panel shows.
    Prefs::SetInt("Controls", 1);
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    // The key was changed to 1 behind the panel's back, yet the wheel stays chosen: stored values
    // are read on the first showing only.
    EXPECT_EQ(Controls(*s), (std::vector<std::string>{"other", "other", "chosen"}));
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(SettingsTest, AbsentQualityShowsMedium) {
    Settings* s = MakeSettings();
    s->gameObject()->SetActive(true);
    // The main menu writes 3 when the key is missing, so this fallback of 2 matters only when the
    // panel is shown without that default in place.
    EXPECT_EQ(s->qualityLevel, 2);
    EXPECT_EQ(Quality(*s), (std::vector<std::string>{"off", "on", "off"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(Controls(*s), (std::vector<std::string>{"chosen", "other", "other"}));
}

TEST_F(SettingsTest, SteppingQualityClampsAndClicksEveryTime) {
    Prefs::SetInt("QualityLevel", 3);
    Settings* s = MakeSettings();
    s->gameObject()->SetActive(true);
    Clicks();
    s->IncreaseQuality();
    // At the upper limit the level stays at 3, but the press still clicks.
    EXPECT_EQ(s->qualityLevel, 3);
    EXPECT_EQ(Clicks(), 1);
    // From 3 the presses give 2, then 1, then 1 again at the lower limit, and each result is
    // stored and applied at once.
    for (int expected : {2, 1, 1}) {
        s->DecreaseQuality();
        EXPECT_EQ(s->qualityLevel, expected);
        EXPECT_EQ(Prefs::GetInt("QualityLevel"), expected);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), expected);
        EXPECT_EQ(Clicks(), 1);
    }
    EXPECT_EQ(Quality(*s), (std::vector<std::string>{"on", "off", "off"}));
    // A direct choice leaves the step position where it was.
    s->SetHighQuality();
    // From here the two values differ: the step position is 1 while the applied quality is 3.
    EXPECT_EQ(s->qualityLevel, 1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
}

TEST_F(SettingsTest, TheSliderSetsAndStoresTheMasterVolume) {
    Settings* s = MakeSettings();
    s->gameObject()->SetActive(true);
    Clicks();
    s->soundSlider->SetValue(0.0f);
    s->SetSound();
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // A volume of 0 is a real choice and must be stored; the fallback of -1 would reveal a missing
    // key.
    EXPECT_EQ(Prefs::GetFloat("Sound", -1.0f), 0.0f);
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(SettingsTest, BackHidesThePanelSilently) {
    Settings* s = MakeSettings();
    s->gameObject()->SetActive(true);
    Clicks();
    s->Back();
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // This Back is silent, unlike the one on the level selection panel, which clicks once.
    EXPECT_EQ(Clicks(), 0);
}

} // namespace
} // namespace rs::test
