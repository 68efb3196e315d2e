#include "content/startup/StartupScene.h"

#include "content/LongLivedObjects.h"
#include "content/hud/HudWidgets.h"
#include "game/audio/SceneSwitch_QV.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"

namespace rs {

using namespace hud;

namespace {

// Seconds the card stays once everything is made: none, the card is up while the window, the
// clips and the home scene are prepared, and a player should not wait on a logo.
constexpr int kSwitchDelay = 0;

void BuildTitleCard() {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>()->backgroundColor = Color(0.04f, 0.06f, 0.12f, 1.0f);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<UIRect>()->Stretch();
    canvas->AddComponent<Canvas>();
    Transform* root = canvas->transform();
    Fill("Backdrop", root)->AddComponent<Image>()->color = Color(0.04f, 0.06f, 0.12f, 1.0f);
    GameObject* card = Node("TitleCard", root, at::centre, {0.0f, 20.0f}, {900.0f, 300.0f});
    Box("Stripe", card->transform(), at::centre, {0.0f, -10.0f}, {620.0f, 8.0f}, palette::cardEdge);
    Label("Title", card->transform(), at::centre, {0.0f, 60.0f}, {900.0f, 130.0f}, "ROADSIDE", 112,
          TextAlignment::MiddleCenter, palette::title);
    Label("Subtitle", card->transform(), at::centre, {0.0f, -60.0f}, {900.0f, 60.0f}, "SERVICE COMPLEX", 40,
          TextAlignment::MiddleCenter, palette::muted);
    Label("Loading", root, at::bottom, {0.0f, 40.0f}, {600.0f, 40.0f}, "Loading...", 26,
          TextAlignment::MiddleCenter, palette::muted);
}

} // namespace

void BuildStartupScene() {
    EnsureLongLivedObjects();
    BuildTitleCard();
    GameObject::Create("SceneSwitch")->AddComponent<SceneSwitch_QV>()->time = kSwitchDelay;
}

} // namespace rs
