/*
 * Builds the playable level scene in one pass and hands its pieces to a GameManager. The world,
 * the camera view and the interface are built first and returned as structs; Wire then copies
 * their members into the manager, adding the templates, overlay materials and damage object made
 * on the way. The tints, button handlers and makeover rig come after that, since they are given
 * the manager as well as the interface. The order in BuildGameScene matters, because later calls
 * take what earlier ones returned.
 */
#include "content/GameScene.h"

#include "content/LongLivedObjects.h"
#include "content/ads/AdsSetup.h"
#include "content/crosspromo/CrossPromoPanels.h"
#include "content/hud/GameHud.h"
#include "content/hud/HudLocalisation.h"
#include "content/hud/SpriteTint.h"
#include "content/models/LevelTemplates.h"
#include "content/models/PaintVehicleTemplates.h"
#include "content/models/VehicleTemplates.h"
#include "content/stations/DamageRig.h"
#include "content/stations/MakeoverRig.h"
#include "content/world/ComplexWorld.h"
#include "game/gameplay/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

namespace {

// Shared by the sky, the fog and the camera's background, so distant shapes fade into the same
// colour that lies behind them.
const Color sky{0.58f, 0.78f, 0.96f, 1.0f};

// Carries two components from BuildView to Wire; these are plain pointers, and nothing is freed
// with the struct.
struct View {
    FollowCamera* follow = nullptr;
    ParticleSystem* coinBurst = nullptr;
};

// Sets the global render settings and creates the camera, its coin burst and the sun, returning
// just the two components the manager needs later.
View BuildView() {
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.52f, 1.0f});
    RenderSettings::SetSkyColor(sky);
    RenderSettings::SetFog(true);
    RenderSettings::SetFogColor(sky);
    RenderSettings::SetFogDensity(0.004f);

    View view;
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    // Until the vehicle is made, look over the avenue from the west.
    cameraObject->transform()->SetPosition({-30.0f, 12.0f, -20.0f});
    cameraObject->transform()->LookAt(Vector3{0.0f, 0.0f, 10.0f});
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = sky;
    camera->farClipPlane = 500.0f;
    view.follow = cameraObject->AddComponent<FollowCamera>();
    // Framed by the vehicle's own size once it is made; these hold until then.
    view.follow->distance = 7.0f;
    view.follow->height = 3.2f;
    view.follow->fitToTarget = true;
    view.follow->fieldOfView = 52.0f;
    // Both get the same angle, so the lens starts out at the follow camera's own value; change
    // them together.
    camera->fieldOfView = 52.0f;
    // After the follow camera, so the jolt of a hit goes on top of the pose it set this frame.
    cameraObject->AddComponent<CameraShake>();

    // The gift's coin burst, just in front of the lens so it fills the view wherever we are.
    GameObject* burst = GameObject::Create("CoinsPS", cameraObject->transform());
    burst->transform()->SetLocalPosition({0.0f, -0.6f, 4.0f});
    view.coinBurst = burst->AddComponent<ParticleSystem>();
    // Stays quiet until something plays it; the manager receives it as coinsPS.
    view.coinBurst->playOnAwake = false;
    view.coinBurst->looping = false;
    view.coinBurst->duration = 0.5f;
    // No steady stream: with a rate of zero, the 60 particles of burstCount are what a play emits.
    view.coinBurst->emissionRate = 0.0f;
    view.coinBurst->burstCount = 60;
    view.coinBurst->lifetime = 1.2f;
    view.coinBurst->startSpeed = 4.0f;
    view.coinBurst->startSize = 0.18f;
    view.coinBurst->gravityModifier = 0.5f;
    view.coinBurst->coneAngle = 60.0f;
    view.coinBurst->startColor = {1.0f, 0.82f, 0.15f, 1.0f};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetLocalEulerAngles({52.0f, -35.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->shadows = true;
    return view;
}

// Lit stars and the chosen control scheme, shown by colour.
void TintSprites(const GameHud& hud, const GameManager& manager) {
    auto* stars = hud.canvas->AddComponent<SpriteTint>();
    for (Image* image : hud.starsImage) stars->images.push_back(image);
    // Each look pairs a sprite with a colour. The sprites are read from the manager here, so it
    // must exist before this runs.
    stars->looks = {{manager.yellowStar, {1.0f, 0.8f, 0.12f, 1.0f}}, {manager.grayStar, {0.36f, 0.39f, 0.46f, 1.0f}}};
    auto* chooser = hud.canvas->AddComponent<SpriteTint>();
    chooser->images = {hud.buttonsImage, hud.tiltImage, hud.steeringImage};
    chooser->looks = {{manager.selected, {0.2f, 0.74f, 0.3f, 1.0f}}, {manager.notSelected, {0.16f, 0.19f, 0.27f, 1.0f}}};
}

// Fills a fresh manager. Plain fields are overwritten, but the coin animations, stations and stars
// are appended, so a second call on the same manager would list them twice.
void Wire(GameManager& m, const GameHud& h, const ComplexWorld& w, const View& v, GameObject* adsCallerEnd) {
    m.pausePanel = h.pausePanel;
    m.gameplayPanel = h.gameplayPanel;
    m.missionCompletePanel = h.missionCompletePanel;
    m.missionFailPanel = h.missionFailPanel;
    m.objectivePanel = h.objectivePanel;
    m.rateUsPanel = h.rateUsPanel;
    m.paintPanel = h.paintPanel;
    m.freeStickerPanel = h.freeStickerPanel;
    m.cleaningOptionPanel = h.cleaningOptionPanel;
    m.notEnoughCoinsPanel = h.notEnoughCoinsPanel;
    m.payButton = h.payButton;
    m.crossButtonNotEnough = h.crossButtonNotEnough;
    // The vehicles' dirt and soap overlays: transparent tints the vehicle fades in.
    m.dirtMat = Material::Create("Dirt", ShaderKind::Transparent, {0.42f, 0.3f, 0.18f, 0.0f});
    m.soapMat = Material::Create("Soap", ShaderKind::Transparent, {0.95f, 0.97f, 1.0f, 0.0f});
    // The templates are given the same two materials that the manager keeps, so both must exist
    // before this call.
    m.vehicleTemplates = VehicleTemplates({m.dirtMat, m.soapMat});
    m.levelTemplates = LevelTemplates();
    m.paintVehicleTemplates = PaintVehicleTemplates();
    m.freeModeTemplate = FreeModeTemplate();
    m.adsCallerEnd = adsCallerEnd;
    for (GameObject* slot : h.coinAnims) m.coinAnims.push_back(slot);
    m.coinCutAnim = h.coinCutAnim;
    m.coinsGiftAnim = h.coinsGiftAnim;
    for (GameObject* station : w.serviceStations) m.serviceStations.push_back(station);
    m.freeModePos = w.freeModePos;
    m.coinsPS = v.coinBurst;
    m.timerText = h.timerText;
    m.coinsTextGameplay = h.coinsTextGameplay;
    m.coinsTextGameover = h.coinsTextGameover;
    m.coinsEarnedText = h.coinsEarnedText;
    m.levelCompleteRewardText = h.levelCompleteRewardText;
    m.coinsTextGameComplete = h.coinsTextGameComplete;
    m.objectiveText = h.objectiveText;
    m.infoText = h.infoText;
    m.continueTextFail = h.continueTextFail;
    m.failReasonText = h.failReasonText;
    m.hitText = h.hitText;
    m.levelInfoText = h.levelInfoText;
    m.continueButtonFail = h.continueButtonFail;
    m.rateNowButton = h.rateNowButton;
    m.parkingFillImage = h.parkingFillImage;
    m.fuelFillImage = h.fuelFillImage;
    m.continueFillImage = h.continueFillImage;
    for (Image* star : h.starsImage) m.starsImage.push_back(star);
    m.followCamera = v.follow;
    m.aIContoller = w.traffic;
    m.arrowsMat = w.arrowsMat;
    // Not a copy like its neighbours: this call builds the damage object from the world's rig
    // data.
    m.damageObj = BuildDamageRig(w.damageRig);
    m.doubleRewardButton = h.doubleRewardButton;
    m.buttonsImage = h.buttonsImage;
    m.steeringImage = h.steeringImage;
    m.tiltImage = h.tiltImage;
    m.blackScreen = h.blackScreen;
}

} // namespace

void BuildGameScene() {
    EnsureLongLivedObjects();
    ComplexWorld world = BuildComplexWorld();
    View view = BuildView();
    GameHud hud = BuildGameHud();
    // This call and the next work on objects BuildGameHud has just made, so they cannot move above
    // it.
    LocaliseGameHud(hud);
    BuildResultPromotion(hud.missionCompletePanel, hud.missionFailPanel);

    // The end-of-level ad caller; shown by the leave step before the next scene loads.
    GameObject* adsCallerEnd = GameObject::Create("AdsCallerEnd");
    // Hidden before the caller is attached: showing the object is what asks for the advert, so an
    // active one could ask while the level is still being built.
    adsCallerEnd->SetActive(false);
    PlaceAdCaller(adsCallerEnd, AdLocation::GameEnd);
    PlaceAdCaller(hud.pausePanel, AdLocation::Pause);

    // Last, so its level start finds everything above in place.
    GameObject* controller = GameObject::Create("GameManager");
    // AddComponent returns before Wire has run, so whatever the manager does on being added sees
    // these fields still unset; work that needs them has to come later.
    auto* manager = controller->AddComponent<GameManager>();
    Wire(*manager, hud, world, view, adsCallerEnd);
    TintSprites(hud, *manager);
    WireGameHud(hud, *manager);
    BuildMakeoverRig(hud, *manager);
}

} // namespace rs
