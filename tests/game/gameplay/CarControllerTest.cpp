/*
 * Puts one vehicle through a small gameplay scene and checks how its contacts with parking spots,
 * pickups, dirt, ticket machines and traffic reach the game manager. Start builds the scene and
 * then picks up the car, level and spot that the manager made from its templates, so those
 * pointers mean nothing before it has run. Tests set the car's position directly and advance
 * frames of one fixed physics step each, which turns every waiting time into an exact frame count.
 * Results are read back from the fill bars, the overlay materials, the coin balance, the manager's
 * hit and game-over state and the captured log.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/CarController.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Material.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// Serves both as the vehicle's start and as the place to leave to. It is 40 m from the spot at the
// origin, and the pickups and patches are placed along x, so nothing overlaps the car here.
const Vector3 away(0, 0, 40);

// The tag decides what the car takes the volume for. The box is 3 m wide and reaches 1.5 m from
// its centre; together with the car's half metre, contact along one axis begins 2 m from centre to
// centre.
GameObject* Trigger(const std::string& name, const std::string& tag, const Vector3& at, Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetTag(tag);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = Vector3(3, 3, 3);
    box->isTrigger = true;
    return o;
}

// The gameplay scene cut down to what the vehicle touches: a profile, a sound manager, the
// controller with its bars and overlays, one level template with a parking spot and a pump
// worker, and one vehicle template. The controller's level start creates both, so the car
// meets the controller the way it does in the game. The car floats on a body without gravity,
// moved by hand, away from everything.
class CarControllerTest : public GameTest {
protected:
    CarControllerTest() { engine.AddSystem(&physics); }
    ~CarControllerTest() override {
        // The objects go first, while the physics world their bodies and colliders live in is
        // still registered. The world is a member of this fixture and dies right after this body,
        // so it must also be taken out of the engine, which would otherwise keep a pointer to it.
        engine.world().DestroyAll();
        engine.RemoveSystem(&physics);
    }

    void StartLevel(LevelType type, int mode = 1) {
        // Mode 1 plays a level and mode 0 is free mode, where no LevelInfo exists. Both values are
        // stored before any component is created. The 500 coins are the base of every balance
        // checked below.
        Prefs::SetInt("Mode", mode);
        Prefs::SetInt("Coins", 500);
        // Lives until this function returns, so all the manager's references and templates are in
        // place before the level start that Pick depends on.
        BuildScope build;
        GameObject::Create("Profile")->AddComponent<DatabaseManager>();
        GameObject* sounds = GameObject::Create("SoundManager");
        SoundManager* sm = sounds->AddComponent<SoundManager>();
        sm->soundsAudioSource = GameObject::Create("Effects", sounds->transform())->AddComponent<AudioSource>();
        // A short clip of constant level: only its name, coin, matters, because the recorded sound
        // events are compared by it.
        sm->coinPickClip = AudioClip::Generate("coin", 0.2, 8000, [](double) { return 0.1f; });

        barHolder = GameObject::Create("ParkingBar");
        parkingBar = GameObject::Create("Fill", barHolder->transform())->AddComponent<Image>();
        barHolder->SetActive(false);
        fuelBar = GameObject::Create("FuelBar")->AddComponent<Image>();
        fuelBar->gameObject()->SetActive(false);
        infoText = GameObject::Create("Text", GameObject::Create("Info")->transform())->AddComponent<Text>();
        dirt = Material::Create("Dirt", ShaderKind::Transparent, Color(0.4f, 0.3f, 0.2f, 1));
        soap = Material::Create("Soap", ShaderKind::Transparent, Color(0.9f, 0.9f, 1, 1));

        manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->parkingFillImage = parkingBar;
        manager->fuelFillImage = fuelBar;
        manager->infoText = infoText;
        manager->dirtMat = dirt;
        manager->soapMat = soap;
        manager->vehicleTemplates.emplace_back("Car", [](GameObject& root) {
            root.AddComponent<BoxCollider>()->size = Vector3(1, 1, 1);
            Rigidbody* body = root.AddComponent<Rigidbody>();
            // There is no ground in the scene. With gravity on, the car would fall out of the
            // volumes it is placed in.
            body->SetUseGravity(false);
            root.AddComponent<CarController>();
        });
        // The level type is captured by value because the template keeps this function beyond the
        // call, when the parameter is gone.
        manager->levelTemplates.emplace_back("Level", [type](GameObject& root) {
            auto* info = root.AddComponent<LevelInfo>();
            info->levelType = type;
            info->levelTime = 100;
            info->levelReward = 50;
            GameObject* start = GameObject::Create("Start", root.transform());
            start->transform()->SetPosition(away);
            info->vehicleStartPos = start->transform();
            GameObject* end = GameObject::Create("End", root.transform());
            // Half a metre from the spot's centre, so that a car carried to the end pose can be
            // told from one that merely stayed where it parked.
            end->transform()->SetPosition(Vector3(0, 0, 0.5f));
            info->parkingEndPos = end->transform();
            info->parkingPoint = Trigger("Spot", "ParkingPoint", Vector3::zero(), root.transform());
            GameObject* worker = GameObject::Create("Worker", root.transform());
            GameObject::Create("Rig", worker->transform())->AddComponent<Animator>();
            info->worker = worker;
        });
        manager->freeModeTemplate = ObjectTemplate("FreeMode", [](GameObject& root) {
            Trigger("Spot", "ParkingPoint", Vector3::zero(), root.transform());
        });
        manager->freeModePos = GameObject::Create("FreeStart")->transform();
        manager->freeModePos->SetPosition(away);
    }
    // The level start has run by now.
    void Pick() {
        car = manager->vehicleObj->GetComponent<CarController>();
        body = car->GetComponent<Rigidbody>();
        level = manager->levelInfo.get();
        // Free mode has no level to ask, so its spot is found by path and pump stays null. Tests
        // in mode 0 must not use level or pump.
        spot = level ? level->parkingPoint.get() : GameObject::Find("FreeMode/Spot");
        pump = level ? level->worker->GetComponentInChildren<Animator>() : nullptr;
    }
    void Start(LevelType type, int mode = 1) {
        StartLevel(type, mode);
        Pick();
    }

    void MoveTo(const Vector3& at) { car->transform()->SetPosition(at); }
    // One physics step per frame, so a second of waiting is exactly 50 frames.
    void Steps(int count) { Frames(count, Time::fixedDeltaTime()); }
    // Frames until `done`, counting the first one stepped.
    int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
        for (int n = 1; n <= limit; ++n) {
            Steps(1);
            if (done()) return n;
        }
        // A condition that never comes true gives -1 after the limit, so a comparison with the
        // expected count fails instead of the test hanging.
        return -1;
    }
    int FramesToFullBar() {
        return FramesUntil([this] { return parkingBar->fillAmount() >= 1.0f; });
    }
    // Drives onto the spot and waits for the full bar.
    void Park() {
        MoveTo(spot->transform()->position());
        // A failed ASSERT leaves only this helper, and the calling test carries on. The 50 frames
        // are one second at 0.02 s a frame.
        ASSERT_EQ(FramesToFullBar(), 50);
    }
    int Coins() const { return DatabaseManager::instance->GetCoins(); }
    std::size_t ErrorsLogged() const {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Error;
        return n;
    }
    // Printed next to a failed error count, so the output shows which errors were logged.
    std::string Errors() const {
        std::string out;
        for (const LogEntry& e : Log::Captured()) {
            if (e.level == LogLevel::Error) out += e.text + "\n";
        }
        return out;
    }

    PhysicsWorld physics;
    GameManager* manager = nullptr;
    LevelInfo* level = nullptr;
    GameObject* spot = nullptr;
    Animator* pump = nullptr;
    GameObject* barHolder = nullptr;
    Image* parkingBar = nullptr;
    Image* fuelBar = nullptr;
    Text* infoText = nullptr;
    std::shared_ptr<Material> dirt, soap;
    Rigidbody* body = nullptr;
    CarController* car = nullptr;
};

TEST_F(CarControllerTest, TheParkingBarFillsOnTheSpotAndStartsAgainAfterLeaving) {
    Start(LevelType::Service);
    MoveTo(Vector3(0, 0, 0));
    // 30 frames of 0.02 s are 0.6 s, and the bar takes one second to fill: 0.6.
    Steps(30);
    EXPECT_TRUE(barHolder->activeSelf());
    EXPECT_NEAR(parkingBar->fillAmount(), 0.6f, 1e-4f);

    MoveTo(away);
    Steps(1);
    EXPECT_EQ(parkingBar->fillAmount(), 0.0f);
    EXPECT_FALSE(barHolder->activeSelf());
    EXPECT_FALSE(car->isParking());
    Steps(20);
    EXPECT_EQ(parkingBar->fillAmount(), 0.0f) << "the stopped sequence must not fill on";

    // Back from 0, and full after 50 frames on the spot.
    MoveTo(Vector3(0.5f, 0, 0));
    // A sequence that carried on from the earlier 0.6 would need only 20 frames. The full 50 show
    // that it began at 0, and half a metre off centre is still inside the spot.
    EXPECT_EQ(FramesToFullBar(), 50);
    EXPECT_TRUE(barHolder->activeSelf());
    // A service level hands nothing over: the bar stays full and the car free.
    Steps(200);
    EXPECT_EQ(parkingBar->fillAmount(), 1.0f);
    EXPECT_FALSE(car->isParking());
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(manager->isGameOver);
    EXPECT_EQ(ErrorsLogged(), 0u) << Errors();
}

TEST_F(CarControllerTest, EnteringTheSpotTwiceRunsOneSequence) {
    Start(LevelType::Service);
    Collider& volume = *spot->GetComponent<BoxCollider>();
    MoveTo(spot->transform()->position());
    // Called by hand before physics has seen the move. The step that follows can report the same
    // entry again, which must not leave two sequences running.
    car->OnTriggerEnter(volume);
    Steps(20);
    car->OnTriggerEnter(volume);   // a second volume of the same spot, say
    // The 20 frames before had filled the bar to 0.4. Entering again restarts the sequence, so the
    // bar is back at 0.
    EXPECT_EQ(parkingBar->fillAmount(), 0.0f);
    // 25 of 50 frames give 0.5; two sequences side by side would have reached 1.
    Steps(25);
    EXPECT_NEAR(parkingBar->fillAmount(), 0.5f, 1e-4f) << "two sequences would fill twice as fast";
}

TEST_F(CarControllerTest, TheBarFillsOnlyWhileTheCarsMiddleStandsInsideTheSpot) {
    Start(LevelType::Service);
    // The 3 m volume overlaps the 1 m car from 2 m off: the bar shows but does not fill.
    MoveTo(spot->transform()->position() + Vector3(0, 0, 1.9f));
    // At 1.9 m the boxes still overlap by 0.1 m, but the car's middle lies outside the 1.5 m half
    // width. 60 frames would be more than enough to fill the bar if overlap alone counted.
    Steps(60);
    EXPECT_TRUE(barHolder->activeSelf());
    EXPECT_EQ(parkingBar->fillAmount(), 0.0f);
    // Over the middle but rolling through at 10 km/h: still nothing.
    MoveTo(spot->transform()->position());
    // 2.8 m/s is about 10 km/h and moves the car only 0.056 m in a frame. It stays well inside the
    // spot, so its speed is the one thing left that can hold the bar back.
    body->SetVelocity({0, 0, 2.8f});
    Steps(1);
    MoveTo(spot->transform()->position());
    Steps(1);
    EXPECT_EQ(parkingBar->fillAmount(), 0.0f);
    // Stopped in the middle: 50 frames to the full bar.
    body->SetVelocity(Vector3::zero());
    MoveTo(spot->transform()->position());
    EXPECT_EQ(FramesToFullBar(), 50);
}

TEST_F(CarControllerTest, AParkLevelIsWonThreeSecondsAfterTheFullBar) {
    Start(LevelType::Park);
    Park();
    // SimpleParking took the car to its end pose and froze it there.
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(car->transform()->position(), level->parkingEndPos->position());
    EXPECT_FALSE(manager->isGameOver);
    // 150 frames of 0.02 s are the three seconds, counted from the frame in which the bar became
    // full.
    EXPECT_EQ(FramesUntil([this] { return manager->isGameOver; }), 150);
    EXPECT_EQ(ErrorsLogged(), 0u) << Errors();
}

TEST_F(CarControllerTest, AFuelLevelRunsTheFuellingAndIsWonASecondAfterIt) {
    Start(LevelType::Fuel);
    Park();
    EXPECT_TRUE(body->isKinematic()) << "FuelParking froze the car";
    EXPECT_TRUE(spot->activeSelf());
    Steps(2);
    EXPECT_FALSE(spot->activeSelf()) << "the spot goes two frames after the full bar";
    EXPECT_TRUE(pump->GetBool("Fill"));
    EXPECT_TRUE(fuelBar->gameObject()->activeSelf());
    // The fuel bar is shown before it has gained anything; the count of 200 fuelling frames begins
    // with the next step.
    EXPECT_EQ(fuelBar->fillAmount(), 0.0f);

    // Hiding the spot ends the overlap; the parking bar goes but the fuelling goes on.
    Steps(1);
    EXPECT_FALSE(barHolder->activeSelf());
    // One frame adds 1/200 = 0.005.
    EXPECT_NEAR(fuelBar->fillAmount(), 0.005f, 1e-5f);
    // 1 + 198 = 199 frames make 0.995, so the bar must still be short of full and the worker still
    // filling. The next frame is the 200th.
    Steps(198);
    EXPECT_LT(fuelBar->fillAmount(), 1.0f);
    EXPECT_TRUE(pump->GetBool("Fill"));
    Steps(1);
    EXPECT_EQ(fuelBar->fillAmount(), 1.0f) << "200 frames of fuel";
    EXPECT_FALSE(pump->GetBool("Fill"));
    EXPECT_FALSE(manager->isGameOver);
    EXPECT_EQ(FramesUntil([this] { return manager->isGameOver; }), 50);
    EXPECT_EQ(ErrorsLogged(), 0u) << Errors();
}

TEST_F(CarControllerTest, ALevelThatIsAlreadyOverGetsNoService) {
    Start(LevelType::Fuel);
    // Set before the car parks. The bar fills as usual, as Park asserts, and the level's end is
    // noticed only when the service would begin.
    manager->isGameOver = true;
    Park();
    Steps(10);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(spot->activeSelf());
    EXPECT_FALSE(pump->GetBool("Fill"));
    EXPECT_FALSE(fuelBar->gameObject()->activeSelf());
    EXPECT_TRUE(Log::Contains("after the level ended"));
}

TEST_F(CarControllerTest, FreeModeFillsTheBarAndHandsNothingOver) {
    // The level type has no effect in mode 0, because no level is created from the template.
    Start(LevelType::Park, 0);
    ASSERT_FALSE(manager->levelInfo);
    ASSERT_NE(spot, nullptr);
    Park();
    // 300 frames are twice the wait before a park level is won, so a win wrongly asked for would
    // have happened by now.
    Steps(300);
    EXPECT_TRUE(Log::Contains("nothing to dispatch"));
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(manager->isGameOver);
    EXPECT_EQ(ErrorsLogged(), 0u) << "no win was asked for and no missing reference gone through\n" << Errors();
}

TEST_F(CarControllerTest, PickupsAreBankedOnceAndVanishWithTheirClip) {
    Start(LevelType::Park);
    GameObject* coin = Trigger("Coin1", "Coin", Vector3(10, 0, 0));
    GameObject* gift = Trigger("Gift1", "Gift", Vector3(20, 0, 0));
    Steps(1);
    // Throws away whatever was recorded so far, so that the list compared at the end holds the two
    // pickups and nothing else.
    Recorder::Drain("sounds");
    MoveTo(Vector3(10, 0, 0));
    Steps(1);
    EXPECT_FALSE(coin->activeSelf());
    // 500 to start with plus 100 for the coin; the gift then adds 1000 to make 1600.
    EXPECT_EQ(Coins(), 600);
    MoveTo(Vector3(20, 0, 0));
    Steps(1);
    EXPECT_FALSE(gift->activeSelf());
    // The car stays where the gift was for five more frames, in which it must not be paid a second
    // time.
    Steps(5);
    EXPECT_EQ(Coins(), 1600);
    std::vector<std::string> clips;
    for (const auto& e : Recorder::Drain("sounds")) clips.push_back(e["event"].get<std::string>() + ":" + e["clip"].get<std::string>());
    // Coin and gift play the same clip, once each.
    EXPECT_EQ(clips, (std::vector<std::string>{"oneshot:coin", "oneshot:coin"}));
}

TEST_F(CarControllerTest, ATicketMachineStopsTheCarOnce) {
    Start(LevelType::Park);
    GameObject* machine = Trigger("Ticket", "TicketTrigger", Vector3(10, 0, 0));
    Steps(1);
    MoveTo(Vector3(10, 0, 0));
    Steps(1);
    // TicketSystem got the machine: its collider is off, so it charges once, and the car waits.
    EXPECT_FALSE(machine->GetComponent<BoxCollider>()->enabled());
    EXPECT_TRUE(body->isKinematic());
    Steps(5);
    EXPECT_EQ(Coins(), 500) << "paying is the pay button's business";
}

TEST_F(CarControllerTest, OnlyVehiclesCountAsHits) {
    Start(LevelType::Park);
    // The lower-case vehicle is there because the tag has to match Vehicle exactly, including its
    // capital.
    for (const char* tag : {"Untagged", "Road", "Coin", "vehicle"}) {
        GameObject* thing = GameObject::Create(tag);
        thing->SetTag(tag);
        // The contact is handed to the car directly, so no bodies have to touch and the tag is the
        // only difference between the rounds.
        Collision c;
        c.gameObject = thing;
        car->OnCollisionEnter(c);
        EXPECT_TRUE(car->canCollide) << tag;
    }
    car->OnCollisionEnter(Collision{});   // no object at all: nothing to read
    EXPECT_TRUE(car->canCollide);
    EXPECT_EQ(manager->hitCounter, 0);
}

TEST_F(CarControllerTest, AHitBlocksTheNextOnesForThreeSeconds) {
    Start(LevelType::Park);
    GameObject* traffic = GameObject::Create("TrafficCar");
    traffic->SetTag("Vehicle");
    Collision c;
    c.gameObject = traffic;

    car->OnCollisionEnter(c);
    EXPECT_FALSE(car->canCollide);
    EXPECT_EQ(manager->hitCounter, 1);
    Steps(100);   // 2 s: a second touch of the same crash
    car->OnCollisionEnter(c);
    EXPECT_EQ(manager->hitCounter, 1);
    // 100 + 49 = 149 frames, one short of three seconds. If the ignored second touch had restarted
    // the wait, it would last until frame 250.
    Steps(49);
    EXPECT_FALSE(car->canCollide);
    Steps(1);   // 3 s after the first hit, not after the second
    EXPECT_TRUE(car->canCollide);
    EXPECT_FALSE(manager->isGameOver);
    car->OnCollisionEnter(c);   // 4 s apart counts again, and fails the level
    EXPECT_EQ(manager->hitCounter, 2);
    EXPECT_TRUE(manager->isGameOver);
}

TEST_F(CarControllerTest, ATrafficCarHitThroughPhysicsIsCounted) {
    Start(LevelType::Park);
    GameObject* traffic = GameObject::Create("TrafficCar");
    traffic->SetTag("Vehicle");
    traffic->transform()->SetPosition(Vector3(0, -10, 0));
    // The top of this box is at -9.5 and the bottom of the car's box at -8.5, so the car falls one
    // metre onto it. Without a rigidbody of its own the traffic car stays in place.
    traffic->AddComponent<BoxCollider>()->size = Vector3(4, 1, 4);
    MoveTo(Vector3(0, -8, 0));
    body->SetUseGravity(true);
    // 60 frames are 1.2 s, less than the three-second block after a hit. Further touches while the
    // car settles therefore do not raise the counter.
    Steps(60);   // falls, lands, settles: one crash
    EXPECT_EQ(manager->hitCounter, 1);
    EXPECT_FALSE(car->canCollide);
}

TEST_F(CarControllerTest, OverlapsStartClearAndDirtFadesInOnlyInsidePatches) {
    Start(LevelType::Wash);
    // Both materials were created with alpha 1. The level start clears only the alpha and leaves
    // the colour as it was.
    EXPECT_EQ(dirt->GetColor("_Color"), Color(0.4f, 0.3f, 0.2f, 0));
    EXPECT_EQ(soap->GetColor("_Color"), Color(0.9f, 0.9f, 1, 0));

    Trigger("Mud", "Dirt", Vector3(-10, 0, 0));
    MoveTo(Vector3(-10, 0, 0));
    Steps(100);   // the enter comes before the updates of the frame it happens in
    // 100 frames at 0.005 each make 0.5.
    EXPECT_NEAR(dirt->GetColor("_Color").a, 0.5f, 1e-4f);
    MoveTo(away);
    // Had the fade kept running, these 30 frames would have added another 0.15.
    Steps(30);
    EXPECT_FALSE(car->isDirt);
    EXPECT_NEAR(dirt->GetColor("_Color").a, 0.5f, 1e-4f) << "leaving pauses the fade";
    MoveTo(Vector3(-10, 0, 0));
    Steps(100);
    EXPECT_EQ(car->dirtColor.a, 1.0f) << "200 frames of dirt in all";
    EXPECT_TRUE(car->isDirt);
    EXPECT_NE(infoText->text(), "Take vehicle to service station");
    Steps(1);   // the frame after full dirt: the message, and the fade stops
    EXPECT_FALSE(car->isDirt);
    EXPECT_EQ(infoText->text(), "Take vehicle to service station");
    EXPECT_EQ(dirt->GetColor("_Color"), Color(0.4f, 0.3f, 0.2f, 1));
}

TEST_F(CarControllerTest, SoapFadesInWhenATemplateTurnsItOnAndWaitsForDirt) {
    Start(LevelType::Wash);
    car->isSoap = true;
    car->isDirt = true;
    car->dirtColor.a = 0.99f;
    // 0.99 plus two frames of 0.005 is full; the third frame clears isDirt. Soap has not moved,
    // because it waits as long as isDirt is set.
    Steps(3);   // dirt first: two frames to full, one to stop
    EXPECT_FALSE(car->isDirt);
    EXPECT_EQ(soap->GetColor("_Color").a, 0.0f);
    // Soap goes from 0 to full in 100 frames, 0.01 a frame and so twice as fast as dirt.
    Steps(100);
    EXPECT_EQ(car->soapColor.a, 1.0f);
    EXPECT_TRUE(car->isSoap);
    Steps(1);
    EXPECT_FALSE(car->isSoap);
    EXPECT_EQ(soap->GetColor("_Color"), Color(0.9f, 0.9f, 1, 1));
}

TEST_F(CarControllerTest, WithoutAGameManagerContactsOnlyLog) {
    Start(LevelType::Park);
    // Only the manager goes. The vehicle stays in the scene, and its later contacts find
    // GameManager::instance null.
    Destroy(manager->gameObject());
    Steps(1);
    ASSERT_EQ(GameManager::instance, nullptr);
    Log::ClearCapture();
    Collision hit;
    GameObject* traffic = GameObject::Create("TrafficCar");
    traffic->SetTag("Vehicle");
    hit.gameObject = traffic;
    car->OnCollisionEnter(hit);
    MoveTo(Vector3::zero());
    car->isDirt = true;
    // 60 frames are more than the 50 a bar would need. The dirt fade runs along without a manager
    // too and must add no warning to the two that are counted.
    Steps(60);
    EXPECT_EQ(WarningsContaining("no GameManager"), 2u);   // the hit and the spot
    EXPECT_FALSE(barHolder->activeSelf());
    EXPECT_EQ(ErrorsLogged(), 0u) << Errors();
}

TEST_F(CarControllerTest, TheInspectorSeesTheFieldsByTheirGameNames) {
    Start(LevelType::Park);
    struct Names final : FieldVisitor {
        std::vector<std::string> seen;
        // The name is copied into a string because a string_view does not own its characters. The
        // field's value is not looked at.
        void Visit(std::string_view name, FieldAccess&) override { seen.emplace_back(name); }
    } names;
    car->Reflect(names);
    // Checks for presence only: further fields may exist in any order, and a missing name is
    // printed by the failure.
    for (const char* field : {"parking", "dirtColor", "soapColor", "isDirt", "isSoap", "ParkingPoint", "Coin", "Gift",
                              "Dirt", "TicketTrigger", "Vehicle", "canCollide"}) {
        EXPECT_NE(std::find(names.seen.begin(), names.seen.end(), field), names.seen.end()) << field;
    }
}

} // namespace
} // namespace rs::test
