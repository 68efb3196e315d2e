/*
 * Builds the settings dialog in two passes: BuildSettingsPanel lays out the controls and stores
 * them in HomeScreen, then WireSettings hangs a Settings controller on the panel and connects it
 * to them. Clicks and slider moves run operations of that controller, which holds the six choice
 * images, while a SpriteTint on the same panel maps look names to colours. The second pass reads
 * fields the first one fills, so the order is fixed, and h.root has to exist beforehand.
 */
#include "content/home/SettingsPanel.h"

#include "content/home/HomeScreen.h"
#include "content/home/OnClick.h"
#include "content/hud/HudWidgets.h"
#include "content/hud/SpriteTint.h"
#include "game/menus/Settings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

namespace {

// Captions start at x 40 and are 200 wide, so they end at 240, where the controls of each row
// begin. The caller passes the y of its row.
Text* Heading(std::string_view name, Transform* card, float y, std::string_view text) {
    return Label(name, card, at::topLeft, {40.0f, y}, {200.0f, 60.0f}, text, 28, TextAlignment::MiddleLeft,
                 palette::muted);
}

void WireSettings(HomeScreen& h) {
    auto* s = h.settingsPanel->AddComponent<Settings>();
    s->lowQualityImage = h.lowQualityImage;
    s->mediumQualityImage = h.mediumQualityImage;
    s->highQualityImage = h.highQualityImage;
    s->buttonsImage = h.buttonsImage;
    s->steeringImage = h.steeringImage;
    s->tiltImage = h.tiltImage;
    // Scheme images and quality images use separate pairs of names, yet the looks below give both
    // pairs the same two colours.
    s->controlSelected = "ControlSelected";
    s->controlNotSelected = "ControlNotSelected";
    s->selected = "Selected";
    s->notSelected = "NotSelected";
    s->soundSlider = h.soundSlider;

    OnClick(h.lowQualityButton, *s, [](Settings& c) { c.SetLowQuality(); });
    OnClick(h.mediumQualityButton, *s, [](Settings& c) { c.SetMediumQuality(); });
    OnClick(h.highQualityButton, *s, [](Settings& c) { c.SetHighQuality(); });
    OnClick(h.qualityDownButton, *s, [](Settings& c) { c.DecreaseQuality(); });
    OnClick(h.qualityUpButton, *s, [](Settings& c) { c.IncreaseQuality(); });
    OnClick(h.buttonsControlButton, *s, [](Settings& c) { c.SetButtonsControl(); });
    OnClick(h.tiltControlButton, *s, [](Settings& c) { c.SetTiltControl(); });
    OnClick(h.steeringControlButton, *s, [](Settings& c) { c.SetSteeringnsControl(); });
    OnClick(h.settingsCloseButton, *s, [](Settings& c) { c.Back(); });
    // The slider's new value is dropped because SetSound takes no argument; the controller holds
    // the slider itself in soundSlider. As with the buttons, the Ref turns a late event into a
    // no-op.
    Ref<Settings> target(s);
    h.soundSlider->onValueChanged.AddListener([target](float) {
        if (Settings* c = target.get()) c->SetSound();
    });

    // The chosen quality and scheme, shown by colour.
    const Color chosen{0.2f, 0.74f, 0.3f, 1.0f};
    auto* tint = h.settingsPanel->AddComponent<SpriteTint>();
    tint->images = {h.lowQualityImage, h.mediumQualityImage, h.highQualityImage, h.buttonsImage, h.tiltImage,
                    h.steeringImage};
    // The keys are read back from the controller, so this must follow the assignments above; a
    // name changed there then reaches the tint without a second edit.
    tint->looks = {{s->selected, chosen}, {s->notSelected, palette::track}, {s->controlSelected, chosen},
                   {s->controlNotSelected, palette::track}};
}

} // namespace

void BuildSettingsPanel(HomeScreen& h) {
    h.settingsPanel = Dialog("SettingsPanel", h.root, {900.0f, 560.0f}, "SETTINGS");
    Transform* card = CardOf(h.settingsPanel);

    // Quality: a step down, the three choices, a step up.
    Heading("QualityCaption", card, -110.0f, "QUALITY");
    // The row is packed with gaps of 12: the step down covers 240 to 300, LOW 312 to 472, MEDIUM
    // 484 to 644, HIGH 656 to 816 and the step up 828 to 888, leaving 12 of the 900-wide card.
    h.qualityDownButton = MakeButton("QualityDown", card, at::topLeft, {240.0f, -110.0f}, {60.0f, 60.0f},
                                     palette::track, "<", 32);
    h.lowQualityButton = MakeButton("LowQuality", card, at::topLeft, {312.0f, -110.0f}, {160.0f, 60.0f},
                                    palette::track, "LOW", 26);
    h.mediumQualityButton = MakeButton("MediumQuality", card, at::topLeft, {484.0f, -110.0f}, {160.0f, 60.0f},
                                       palette::track, "MEDIUM", 26);
    h.highQualityButton = MakeButton("HighQuality", card, at::topLeft, {656.0f, -110.0f}, {160.0f, 60.0f},
                                     palette::track, "HIGH", 26);
    h.qualityUpButton = MakeButton("QualityUp", card, at::topLeft, {828.0f, -110.0f}, {60.0f, 60.0f}, palette::track,
                                   ">", 32);
    h.lowQualityImage = h.lowQualityButton->GetComponent<Image>();
    h.mediumQualityImage = h.mediumQualityButton->GetComponent<Image>();
    h.highQualityImage = h.highQualityButton->GetComponent<Image>();

    // Volume.
    Heading("VolumeCaption", card, -210.0f, "VOLUME");
    GameObject* volume = Node("VolumeSlider", card, at::topLeft, {240.0f, -220.0f}, {620.0f, 40.0f});
    h.soundSlider = volume->AddComponent<Slider>();
    // The range is set before WireSettings adds the value listener, so setting it up cannot reach
    // SetSound.
    h.soundSlider->SetMinValue(0.0f);
    h.soundSlider->SetMaxValue(1.0f);

    // Control scheme for driving.
    Heading("ControlsCaption", card, -300.0f, "CONTROLS");
    h.buttonsControlButton = MakeButton("ButtonsControl", card, at::topLeft, {240.0f, -300.0f}, {200.0f, 70.0f},
                                        palette::track, "ARROWS", 26);
    h.tiltControlButton = MakeButton("TiltControl", card, at::topLeft, {450.0f, -300.0f}, {200.0f, 70.0f},
                                     palette::track, "TILT", 26);
    h.steeringControlButton = MakeButton("SteeringControl", card, at::topLeft, {660.0f, -300.0f}, {200.0f, 70.0f},
                                         palette::track, "WHEEL", 26);
    h.buttonsImage = h.buttonsControlButton->GetComponent<Image>();
    h.tiltImage = h.tiltControlButton->GetComponent<Image>();
    h.steeringImage = h.steeringControlButton->GetComponent<Image>();

    h.settingsBackButton = MakeButton("BackButton", card, at::bottom, {0.0f, 30.0f}, {260.0f, 80.0f}, palette::go,
                                      "DONE", 32);
    h.settingsCloseButton = MakeButton("CloseButton", card, at::topRight, {-16.0f, -12.0f}, {60.0f, 60.0f},
                                       palette::stop, "X", 30);
    // Hidden first, wired second: the controller is added to an inactive panel and has its
    // references before the dialog can be shown.
    h.settingsPanel->SetActive(false);
    WireSettings(h);
}

} // namespace rs
