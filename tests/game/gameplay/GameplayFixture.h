/*
 * Builds a playable scene for the controller tests and gives them short helpers to advance time
 * and read results. A test first adjusts levels or vehicleScale, then calls StartLevel, which
 * stores the menu choices, makes sure the profile and ads singletons exist, and wires a new
 * GameManager inside a build scope. Templates copy their settings at that moment, so later changes
 * to the fields do not reach a level already started. StartLevel may be called again in one test;
 * gm then points to the newest controller, and the older one stays in the scene until the test
 * deactivates it.
 */
#pragma once

// A minimal gameplay scene built in code: the profile, every panel, label, image and button of
// the controller wired to plain objects, one vehicle template and a row of level templates.

#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/ads/AdMob_QV.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Animator.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs::test {

// Settings for one level template; Wire copies them into the LevelInfo of the level with the same
// index.
struct LevelSpec {
    LevelType type = LevelType::Park;
    int time = 120;
    int reward = 500;
    std::string objective = "Park";
};

class GameplayTest : public GameTest {
protected:
    // Index i of the list is level template i; ten plain parking levels unless a test says more.
    std::vector<LevelSpec> levels = std::vector<LevelSpec>(10);
    // Uniform scale of the car template, read when StartLevel wires the scene.
    float vehicleScale = 1.0f;
    // Null until the first StartLevel, so Body and direct uses of gm need a started level.
    GameManager* gm = nullptr;

    // Writes the menus' choices and the balance, then builds the scene; the controller wakes
    // (the level starts) when the build ends.
    GameManager* StartLevel(int mode, int level = 0, int coins = 0, int vehicle = 0) {
        // Written before the controller exists, because it reads these choices as it wakes.
        Prefs::SetInt("Mode", mode);
        Prefs::SetInt("CurrentLevel", level);
        Prefs::SetInt("CurrentVehicle", vehicle);
        Prefs::SetInt("Coins", coins);
        // A profile left from an earlier StartLevel keeps its balance in its own field, so writing
        // Prefs alone would leave the old amount in place.
        if (!DatabaseManager::instance) Make<DatabaseManager>("Profile");
        else DatabaseManager::instance->coins = coins;
        if (!AdMob_QV::instance) Make<AdMob_QV>("AdMob");
        // Holds back the waking of everything created below. The scope closes as the function
        // returns, so gm is assigned and Wire has filled the references before the level starts.
        // The two singletons are made before it so that they are ready by then.
        BuildScope build;
        GameObject* root = GameObject::Create("GameManager");
        gm = root->AddComponent<GameManager>();
        Wire(*gm);
        return gm;
    }

    static GameObject* Panel(const std::string& name) { return GameObject::Create(name); }
    // A label inside its own container object, as the clock and the info text are.
    static Text* Label(const std::string& name) {
        // The game hides some texts by switching off the parent object, which is why a label needs
        // a container; ParentShown reads that parent.
        GameObject* container = GameObject::Create(name + "Box");
        return GameObject::Create(name, container->transform())->AddComponent<Text>();
    }
    static Image* Img(const std::string& name) { return GameObject::Create(name)->AddComponent<Image>(); }
    static Button* Btn(const std::string& name) { return GameObject::Create(name)->AddComponent<Button>(); }

    void Wire(GameManager& g) {
        g.pausePanel = Panel("PausePanel");
        g.gameplayPanel = Panel("GameplayPanel");
        g.missionCompletePanel = Panel("MissionCompletePanel");
        g.missionFailPanel = Panel("MissionFailPanel");
        g.objectivePanel = Panel("ObjectivePanel");
        g.rateUsPanel = Panel("RateUsPanel");
        g.paintPanel = Panel("PaintPanel");
        g.freeStickerPanel = Panel("FreeStickerPanel");
        g.cleaningOptionPanel = Panel("CleaningOptionPanel");
        g.notEnoughCoinsPanel = Panel("NotEnoughCoinsPanel");
        g.payButton = Panel("PayButton");
        g.crossButtonNotEnough = Panel("CrossButtonNotEnough");
        // These panels start hidden, so a test that finds one shown knows the controller opened
        // it. The objective and gameplay panels stay as created, and the controller has to set
        // them for the mode.
        for (GameObject* p : {g.missionCompletePanel.get(), g.missionFailPanel.get(), g.rateUsPanel.get(),
                              g.pausePanel.get(), g.notEnoughCoinsPanel.get(), g.payButton.get()}) {
            p->SetActive(false);
        }
        const float scale = vehicleScale;
        // Captured by value: the builder is stored in the template and runs when the car is
        // created, when the local variable may be gone.
        g.vehicleTemplates.emplace_back("Car", [scale](GameObject& car) {
            car.transform()->SetLocalScale(Vector3(scale, scale, scale));
            car.AddComponent<Rigidbody>();
            car.AddComponent<VehicleController>();
        });
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // A copy for the builder to capture, so the level does not depend on the list staying
            // unchanged.
            const LevelSpec spec = levels[i];
            g.levelTemplates.emplace_back("Level" + std::to_string(i), [spec, i](GameObject& root) {
                auto* info = root.AddComponent<LevelInfo>();
                info->levelType = spec.type;
                info->levelTime = spec.time;
                info->levelReward = spec.reward;
                info->levelObjective = spec.objective;
                info->shortDescription = "Level " + std::to_string(i);
                auto* start = GameObject::Create("Start", root.transform())->transform();
                // Start and end share x = i and differ in z, 5 against 50, so a position tells
                // both the level and the pose: level 3 starts at (3, 0, 5) and ends at (3, 0, 50).
                start->SetPosition(Vector3(float(i), 0, 5));
                info->vehicleStartPos = start;
                auto* end = GameObject::Create("End", root.transform())->transform();
                end->SetPosition(Vector3(float(i), 0, 50));
                info->parkingEndPos = end;
                auto* cam = GameObject::Create("CameraEnd", root.transform())->transform();
                // The same camera pose for each level, away from the car's start and end poses.
                cam->SetPosition(Vector3(0, 10, 40));
                info->cameraEndPos = cam;
                info->parkingPoint = GameObject::Create("ParkingPoint", root.transform());
            });
        }
        // The empty builder adds no LevelInfo, so free mode runs without level data.
        g.freeModeTemplate = ObjectTemplate("FreeMode", [](GameObject&) {});
        g.adsCallerEnd = Panel("AdsCallerEnd");
        g.adsCallerEnd->SetActive(false);
        // Two slots are the smallest ring in which the next coin uses another slot and the third
        // comes back to the first.
        for (int i = 0; i < 2; ++i) {
            GameObject* anim = Panel("CoinAnim" + std::to_string(i));
            anim->SetActive(false);
            g.coinAnims.push_back(anim);
        }
        g.coinCutAnim = Panel("CoinCutAnim");
        g.coinCutAnim->SetActive(false);
        g.coinsGiftAnim = Panel("CoinsGiftAnim");
        g.coinsGiftAnim->SetActive(false);
        g.freeModePos = GameObject::Create("FreeModePos")->transform();
        // Negative x and z keep this pose apart from the level poses, whose coordinates are zero
        // or more.
        g.freeModePos->SetPosition(Vector3(-7, 0, -7));
        g.coinsPS = GameObject::Create("CoinsPS")->AddComponent<ParticleSystem>();
        // Without this, a system emitting from the start could pass for one started by a gift.
        g.coinsPS->playOnAwake = false;
        g.timerText = Label("TimerText");
        g.coinsTextGameplay = Label("CoinsTextGameplay");
        g.coinsTextGameover = Label("CoinsTextGameover");
        g.coinsEarnedText = Label("CoinsEarnedText");
        g.levelCompleteRewardText = Label("LevelCompleteRewardText");
        g.coinsTextGameComplete = Label("CoinsTextGameComplete");
        g.objectiveText = Label("ObjectiveText");
        g.infoText = Label("InfoText");
        g.continueTextFail = Label("ContinueTextFail");
        g.hitText = Label("HitText");
        g.levelInfoText = Label("LevelInfoText");
        g.continueButtonFail = Btn("ContinueButtonFail");
        g.rateNowButton = Btn("RateNowButton");
        g.parkingFillImage = Img("ParkingFill");
        g.fuelFillImage = Img("FuelFill");
        g.continueFillImage = Img("ContinueFill");
        for (int i = 0; i < 5; ++i) g.starsImage.push_back(Img("Star" + std::to_string(i)));
        GameObject* camera = GameObject::Create("MainCamera");
        // The follow camera and the shake sit on one object, since tests reach the shake through
        // followCamera.
        g.followCamera = camera->AddComponent<FollowCamera>();
        camera->AddComponent<CameraShake>();
        g.aIContoller = GameObject::Create("Traffic")->AddComponent<TrafficSystem>();
        g.arrowsMat = Material::Create("Arrows");
        g.damageObj = Panel("DamageRig");
        g.damageObj->SetActive(false);
        g.doubleRewardButton = Panel("DoubleRewardButton");
        // The control scheme test looks up these three images by object name, so the names must
        // match its table.
        g.buttonsImage = Img("ButtonsImage");
        g.steeringImage = Img("SteeringImage");
        g.tiltImage = Img("TiltImage");
    }

    // Seconds of game time at the default 60 frames a second.
    void Seconds(float s) { Frames(int(s * 60.0f + 0.5f)); }

    // Reads the live balance from the profile, not the stored Prefs value.
    int Coins() const { return DatabaseManager::instance->GetCoins(); }
    Rigidbody* Body() const { return gm->vehicleObj->GetComponent<Rigidbody>(); }
    // Looks at the object's own flag and not at its parents, so an inactive ancestor does not make
    // a panel count as hidden.
    static bool Shown(const Ref<GameObject>& o) { return o->activeSelf(); }
    static bool ParentShown(const Ref<Text>& t) { return t->transform()->parent()->gameObject()->activeSelf(); }

    // Returns copies in recorded order, so a result stays valid while more events come in. Peek
    // leaves the records in place, so counts add up over several levels until the recorder is
    // cleared. An event without a name is treated as having an empty one.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : Recorder::Peek("analytics")) {
            if (e.value("name", std::string()) == name) out.push_back(e);
        }
        return out;
    }
};

} // namespace rs::test
