/*
 * Lays out a 440 by 440 advert card and gives its controller the parts to fill. The controller
 * sits on an outer holder and the visible parts on an inner panel, so the panel can be hidden
 * while the controller's object stays active.
 */
#include "content/ads/NativeAdPanel.h"

#include "content/hud/HudWidgets.h"
#include "game/ads/Native_AdsController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

using namespace hud;

Native_AdsController* BuildNativeAdPanel(Transform* parent) {
    GameObject* holder = Node("NativeAd", parent, at::left, {20.0f, 0.0f}, {440.0f, 440.0f});
    auto* controller = holder->AddComponent<Native_AdsController>();
    GameObject* panel = Node("NativePanel", holder->transform(), at::centre, {0.0f, 0.0f}, {440.0f, 440.0f});
    Box("Card", panel->transform(), at::centre, {0.0f, 0.0f}, {440.0f, 440.0f}, Color(0.96f, 0.96f, 0.96f));
    // The rows are counted down from the top edge: the picture ends at 16 + 230 = 246, the
    // headline covers 256 to 296 and the body 300 to 356, which leaves room for the button's top
    // at 440 - 14 - 48 = 378.
    controller->mainImage = Box("Picture", panel->transform(), at::top, {0.0f, -16.0f}, {408.0f, 230.0f}, Color::white());
    controller->adChoice = Box("AdChoices", panel->transform(), at::topRight, {-6.0f, -6.0f}, {24.0f, 24.0f}, Color::white());
    Box("AdBadge", panel->transform(), at::topLeft, {6.0f, -6.0f}, {30.0f, 20.0f}, Color(0.98f, 0.75f, 0.1f));
    Label("AdBadgeText", panel->transform(), at::topLeft, {6.0f, -6.0f}, {30.0f, 20.0f}, "Ad", 14, TextAlignment::MiddleCenter,
          Color(0.1f, 0.1f, 0.1f));
    controller->headline = Label("Headline", panel->transform(), at::top, {0.0f, -256.0f}, {408.0f, 40.0f}, "", 28,
                                 TextAlignment::MiddleLeft, Color(0.1f, 0.1f, 0.12f));
    Text* body = Label("Body", panel->transform(), at::top, {0.0f, -300.0f}, {408.0f, 56.0f}, "", 18, TextAlignment::UpperLeft,
                       Color(0.3f, 0.3f, 0.35f));
    body->wrap = true;
    controller->mainBodyText = body;
    Image* install = Box("InstallButton", panel->transform(), at::bottomRight, {-16.0f, 14.0f}, {170.0f, 48.0f}, Color(0.2f, 0.7f, 0.35f));
    // Half of the 48 height, so the ends are fully round.
    install->cornerRadius = 24.0f;
    controller->text_btn = Label("Text", install->transform(), at::centre, {0.0f, 0.0f}, {170.0f, 48.0f}, "", 22,
                                 TextAlignment::MiddleCenter, Color::white());
    controller->nativePanel = panel;
    // Only the inner panel is hidden; hiding the holder would switch off the controller with it.
    panel->SetActive(false);
    return controller;
}

} // namespace rs
