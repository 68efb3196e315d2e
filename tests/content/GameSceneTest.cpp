// The gameplay scene as the player meets it: it loads clean, the controller is fully wired,
// the interface's buttons take a player's click, and every named spot of the complex stands
// on drivable ground.

#include <set>
#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "content/GameScenes.h"
#include "content/models/ComplexLayout.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/kits/MeshDamage.h"
#include "platform/kits/PaintCanvas.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/media/Material.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Texture.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

namespace L = ComplexLayout;

class GameSceneTest : public GameSceneContentTest {
protected:
    // The prefs have to be set before LoadScene, because the scene comes up according to them:
    // mode 1 has a level, mode 0 has none. A failed ASSERT in here ends only this function, not
    // the calling test.
    void LoadGame(int mode) {
        Prefs::SetInt("Mode", mode);
        Prefs::SetInt("CurrentLevel", 0);
        Prefs::SetInt("CurrentVehicle", 0);
        ASSERT_TRUE(SceneManager::LoadScene("game"));
        Frames(3);
        ASSERT_EQ(SceneManager::GetActiveScene().name, "game");
    }

};

// Collects the path of every reference (lists included) that reads as empty.
class EmptyReferences final : public FieldVisitor {
public:
    std::vector<std::string> empty;
    std::string prefix;

    // Builds a dotted path while it walks: a child b of list a is reported as a.b. Kinds other
    // than references and lists are passed over.
    void Visit(std::string_view name, FieldAccess& field) override {
        const std::string path = prefix + std::string(name);
        if (field.kind() == FieldKind::Reference) {
            const FieldValue v = field.Get();
            // get_if gives null when the value is not an ObjectLink; that counts as empty, just
            // like a link without an object.
            if (auto* link = std::get_if<ObjectLink>(&v); !link || !link->object) empty.push_back(path);
        } else if (field.kind() == FieldKind::List) {
            // The prefix is extended for the children only. Without the restore, fields visited
            // after the list would carry its name in their paths.
            const std::string saved = prefix;
            prefix = path + ".";
            field.VisitChildren(*this);
            prefix = saved;
        }
    }
};

TEST_F(GameSceneTest, LoadsCleanInBothModesWithEveryReferenceWired) {
    for (int mode : {1, 0}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        // Cleared before the load, so that the second round does not see entries from the first.
        Log::ClearCapture();
        LoadGame(mode);
        for (const LogEntry& e : Log::Captured()) {
            EXPECT_NE(e.level, LogLevel::Error) << e.text;
        }
        GameManager* manager = FindObjectOfType<GameManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(GameManager::instance, manager);

        EmptyReferences walk;
        manager->Reflect(walk);
        // Filled at level start (the vehicle, the level) or by a ticket machine in use.
        std::set<std::string> runTime = {"vehicleObj", "vehicleTransform", "parkingAnim", "camPos"};
        // Mode 0 runs without a level, so an empty levelInfo is tolerated there only.
        if (mode == 0) runTime.insert("levelInfo");
        // The names in runTime may be empty but need not be: vehicleObj is on the list and is
        // still required to be set below.
        for (const std::string& path : walk.empty) {
            EXPECT_TRUE(runTime.count(path)) << path << " is not wired";
        }
        EXPECT_TRUE(manager->vehicleObj) << "no player vehicle";
        // Comparing two bools covers both modes: levelInfo must be null in mode 0 and set in mode
        // 1.
        EXPECT_EQ(manager->levelInfo == nullptr, mode == 0);
        EXPECT_EQ(manager->starsImage.size(), 5u);
        EXPECT_EQ(manager->serviceStations.size(), 7u);
        EXPECT_FALSE(manager->vehicleTemplates.empty());
        EXPECT_FALSE(manager->levelTemplates.empty());
        EXPECT_TRUE(manager->freeModeTemplate);
        EXPECT_EQ(manager->aIContoller->maxVehicles, mode == 1 ? 0 : 8) << "level 0 has no traffic";
    }
}

TEST_F(GameSceneTest, ShownButtonsTakeAPlayersClickAndReachTheController) {
    LoadGame(1);
    GameManager* manager = GameManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->objectivePanel->activeSelf());

    // Every shown button is on top where the player would press it, and does something.
    std::vector<Button*> shown;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->isActiveAndEnabled()) shown.push_back(b);
        // The listener check covers hidden buttons the search returns as well, not just those
        // collected in shown.
        EXPECT_GT(b->onClick.listenerCount(), 0u) << b->gameObject()->Path() << " does nothing";
    }
    ASSERT_EQ(shown.size(), 1u) << "only the objective's start button is up at first";

    // Starts the sound record afresh, so that the press on the start button is the first one
    // counted at the end.
    Recorder::Clear();
    // ClickAsPlayer returns an empty string when the press went through and some text when it did
    // not, as with the covered pause button further down.
    EXPECT_EQ(ClickAsPlayer(*shown[0]->gameObject()), "");
    EXPECT_TRUE(manager->gameplayPanel->activeSelf());
    EXPECT_FALSE(manager->objectivePanel->activeSelf());

    // On the driving screen: the chooser, then pause and resume through the real widgets.
    const struct {
        const char* path;
        int controls;
    } choices[] = {{"Canvas/GameplayPanel/ControlChooser/TiltControl", 1},
                   {"Canvas/GameplayPanel/ControlChooser/SteeringControl", 2},
                   {"Canvas/GameplayPanel/ControlChooser/ButtonsControl", 0}};
    // Each value differs from the one before (1, 2, 0), so a button that stores nothing is caught;
    // the closing 0 has to overwrite the 2.
    for (const auto& c : choices) {
        GameObject* button = GameObject::Find(c.path);
        ASSERT_NE(button, nullptr) << c.path;
        EXPECT_EQ(ClickAsPlayer(*button), "") << c.path;
        EXPECT_EQ(Prefs::GetInt("Controls"), c.controls) << c.path;
    }
    GameObject* pause = GameObject::Find("Canvas/GameplayPanel/PauseButton");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(ClickAsPlayer(*pause), "");
    EXPECT_TRUE(manager->isPaused);
    // The pause menu covers the driving screen: its buttons are pressable, the pedals are not.
    EXPECT_NE(ClickAsPlayer(*pause), "");
    GameObject* resume = GameObject::Find("Canvas/PausePanel/Card/ResumeButton");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(ClickAsPlayer(*resume), "");
    EXPECT_FALSE(manager->isPaused);

    // The rating prompt's stars and answers.
    manager->rateUsPanel->SetActive(true);
    GameObject* star = GameObject::Find("Canvas/RateUsPanel/Card/Stars/Star2");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(ClickAsPlayer(*star), "");
    EXPECT_EQ(manager->rateStars, 2);
    GameObject* later = GameObject::Find("Canvas/RateUsPanel/Card/RateLaterButton");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(ClickAsPlayer(*later), "");
    EXPECT_FALSE(manager->rateUsPanel->activeSelf());

    // Each press played exactly one click: three chooser buttons, pause, resume, star, later.
    int clicks = 0;
    for (const auto& entry : Recorder::Peek("sounds")) {
        // Searches the entry's JSON text, so each entry adds at most 1.
        clicks += entry.dump().find("ButtonClick") != std::string::npos;
    }
    // Start, three chooser buttons, pause and resume, star and later make 8. The refused second
    // press on pause must add no sound.
    EXPECT_EQ(clicks, 1 + 3 + 2 + 2);
}

// The complex's scenery is marked to give its arrays back once a window uploads it; nothing
// that reads a mesh later (dents, paint, collision, labels) may be among it, and a headless
// run, which uploads nothing, keeps every array.
TEST_F(GameSceneTest, OnlySceneryIsMarkedAndHeadlessFreesNothing) {
    LoadGame(1);
    ASSERT_EQ(ClickAsPlayer(*GameObject::Find("Canvas/ObjectivePanel/Card/StartButton")), "");
    Frames(30);
    int marked = 0, vehicles = 0;
    for (MeshFilter* filter : FindObjectsOfType<MeshFilter>(true)) {
        GameObject& object = *filter->gameObject();
        vehicles += object.GetComponent<MeshDamage>() != nullptr;
        const auto& mesh = filter->sharedMesh();
        if (!mesh) continue;
        EXPECT_TRUE(mesh->isReadable()) << object.Path();
        if (!mesh->markedNoLongerReadable()) continue;
        ++marked;
        EXPECT_FALSE(object.GetComponent<MeshDamage>() || object.GetComponent<PaintCanvas>() ||
                     object.GetComponent<MeshCollider>() || object.GetComponent<TextMeshLabel>())
            << object.Path() << " reads its mesh, yet it is marked";
    }
    EXPECT_GT(vehicles, 0) << "the player's car is there to be checked";
    EXPECT_GT(marked, 100) << "the complex's scenery is marked";
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>(true)) {
        const auto& material = renderer->sharedMaterial();
        if (material && material->mainTexture) {
            EXPECT_TRUE(material->mainTexture->isReadable()) << renderer->gameObject()->Path();
        }
    }
}

TEST_F(GameSceneTest, EveryNamedSpotStandsOnDrivableGround) {
    LoadGame(1);
    std::vector<std::pair<std::string, Vector3>> spots;
    for (std::size_t i = 0; i < L::kFuelBays.size(); ++i) spots.push_back({"fuel bay", L::kFuelBays[i].position});
    for (const auto& s : L::kWashBays) spots.push_back({"wash bay", s.position});
    for (const auto& s : L::kTyreShops) spots.push_back({"tyre shop", s.position});
    spots.push_back({"repair spot", L::kRepairSpot.position});
    spots.push_back({"makeover spot", L::kMakeoverSpot.position});
    for (const auto& s : L::kNorthLotBays) spots.push_back({"north lot bay", s.position});
    for (const auto& s : L::kSouthLotBays) spots.push_back({"south lot bay", s.position});
    for (const auto& s : L::kTicketGates) spots.push_back({"ticket gate", s.position});
    for (const auto& s : L::kStartPoints) spots.push_back({"start point", s.position});
    spots.push_back({"free mode start", L::kFreeModeStart.position});
    // Road pieces are tested at their midpoint: from x = 0 to x = 10 gives x = 5.
    for (const auto& road : L::kRoadLoop) spots.push_back({"loop", (road.from + road.to) * 0.5f});

    for (const auto& [what, at] : spots) {
        // The ray starts 1 above the spot and is 3 long, so for a spot at height 0 it covers 1
        // down to -2. The ASSERT matters, because hit.collider is dereferenced after it.
        RaycastHit hit;
        // From just under a car's roof: what the wheels would meet first.
        ASSERT_TRUE(Physics::Raycast(at + Vector3(0.0f, 1.0f, 0.0f), Vector3::down(), hit, 3.0f))
            << what << " at " << at.x << ", " << at.z << " has nothing under it";
        // A hit alone is not enough: what the ray meets must carry the Ground tag, so an object
        // standing on the spot fails with its path in the message.
        EXPECT_EQ(hit.collider->gameObject()->tag(), "Ground")
            << what << " at " << at.x << ", " << at.z << " stands on " << hit.collider->gameObject()->Path();
    }
}

} // namespace
} // namespace rs::test
