/*
 * Runs scene loading and object templates inside the test engine, a frame at a time, and checks
 * which objects live, which die and what their hooks saw. A load request only becomes pending; the
 * switch comes as the frame finishes, when the old objects are destroyed, the builder runs and its
 * objects wake. Templates hold waking back in the same way until their recipe is done. Probe
 * components supply the evidence: their hooks go into a trace, and Awake copies the configured
 * value and the position. The scene tests therefore request a load, run frames and then inspect.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

bool Has(const Strings& trace, const std::string& entry) {
    return std::find(trace.begin(), trace.end(), entry) != trace.end();
}

// Registers two small scenes before each test, so a load can be asked for by name or by index. The
// base fixture is constructed first, which makes engine usable in the constructor.
class Scenes : public EngineTest {
protected:
    Scenes() {
        // Each scene holds one probe named after it, configured after AddComponent.
        for (auto [name, index] : {std::pair{"Menu", 0}, std::pair{"Level", 1}}) {
            // Copied into the builder, because the builder runs long after this loop has ended.
            // The counter is reached through this, so the fixture has to outlive the builders it
            // registers.
            std::string sceneName = name;
            engine.scenes().Register(sceneName, index, [this, sceneName] {
                ++builds[sceneName];
                Probe* p = GameObject::Create(sceneName + "Probe")->AddComponent<Probe>();
                // Awake can read the 5 set here only if it is held back until the builder returns.
                p->label = sceneName;
                p->configured = 5;
            });
        }
    }
    static Probe* FindProbe(const std::string& name) {
        GameObject* o = GameObject::Find(name);
        return o ? o->GetComponent<Probe>() : nullptr;
    }
    // Builder runs per scene name; they tell a rebuilt scene from one that was kept.
    std::map<std::string, int> builds;
};

TEST_F(Scenes, LoadSwitchesAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Probe* early = MakeProbe("early");
    Probe* keeper = MakeProbe("keeper");
    Probe* keeperChild = MakeProbe("keeperChild", keeper->transform());
    DontDestroyOnLoad(keeperChild->gameObject());   // keeps the whole root
    Ref<Probe> earlyRef = early;
    std::vector<int> unloading;
    std::vector<std::string> loaded;
    engine.scenes().sceneUnloading.Add([&](int handle) { unloading.push_back(handle); });
    engine.scenes().sceneLoaded.Add([&](const SceneInfo& s) { loaded.push_back(s.name); });
    const int firstHandle = SceneManager::GetActiveScene().handle;

    EXPECT_TRUE(SceneManager::LoadScene("Menu"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "") << "nothing changes before the end of the frame";
    EXPECT_TRUE(engine.scenes().loadPending());
    TakeTrace();
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 0);
    EXPECT_FALSE(earlyRef);
    const Strings trace = TakeTrace();
    EXPECT_TRUE(Has(trace, "early.OnDestroy"));
    EXPECT_FALSE(Has(trace, "keeper.OnDestroy"));
    Probe* menu = FindProbe("MenuProbe");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->configuredInAwake, 5) << "scene builds wake their objects once built";
    EXPECT_EQ(menu->gameObject()->sceneHandle(), SceneManager::GetActiveScene().handle);
    EXPECT_EQ(keeperChild->gameObject()->sceneHandle(), World::persistentScene);
    EXPECT_EQ(unloading, (std::vector<int>{firstHandle}));
    EXPECT_EQ(loaded, (Strings{"Menu"}));

    // Asked for by index from inside a frame: that frame still runs in the old scene.
    Ref<Probe> menuRef = menu;
    std::string sceneSeenInLateUpdate;
    // keeper carries the hook because it survives the switch. Frame 1 has already run, so
    // Frames(2) runs frames 2 and 3: the request is made in Update of frame 3, LateUpdate still
    // reads Menu, and Level is active when Frames returns. The frame test also limits this to a
    // single request.
    keeper->onHook = [&](Probe&, const std::string& hook) {
        if (hook == "Update" && Time::frameCount() == 3) SceneManager::LoadScene(1);
        if (hook == "LateUpdate" && Time::frameCount() == 3) sceneSeenInLateUpdate = SceneManager::GetActiveScene().name;
    };
    Frames(2);
    EXPECT_EQ(sceneSeenInLateUpdate, "Menu");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_FALSE(menuRef);
    EXPECT_TRUE(Has(TakeTrace(), "Menu.OnDestroy"));
    EXPECT_NE(FindProbe("LevelProbe"), nullptr);
    EXPECT_NE(GameObject::Find("keeper/keeperChild"), nullptr);

    // Reloading the same scene builds it afresh under a new handle.
    const int levelHandle = SceneManager::GetActiveScene().handle;
    Ref<Probe> levelRef = FindProbe("LevelProbe");
    SceneManager::LoadScene("Level");
    Frames(1);
    EXPECT_NE(SceneManager::GetActiveScene().handle, levelHandle);
    EXPECT_FALSE(levelRef);
    EXPECT_EQ(builds["Level"], 2);
}

TEST_F(Scenes, UnknownScenesAreRefused) {
    SceneManager::LoadScene("Menu");
    Frames(1);
    struct Case {
        const char* name;
        std::function<bool()> load;
    };
    // The registered indexes are 0 and 1, so 7, 9 and -1 all miss. The async calls signal a
    // refusal with a null operation, which the lambdas turn into the same bool.
    const Case cases[] = {
        {"unknown name", [] { return SceneManager::LoadScene("Nowhere"); }},
        {"name differing in case", [] { return SceneManager::LoadScene("menu"); }},
        {"empty name", [] { return SceneManager::LoadScene(""); }},
        {"unknown index", [] { return SceneManager::LoadScene(7); }},
        {"negative index", [] { return SceneManager::LoadScene(-1); }},
        {"unknown name, async", [] { return SceneManager::LoadSceneAsync("Nowhere") != nullptr; }},
        {"unknown index, async", [] { return SceneManager::LoadSceneAsync(9) != nullptr; }},
    };
    // If a refused load rebuilt Menu, the active name would still match, but this Ref would read
    // false.
    Ref<Probe> menu = FindProbe("MenuProbe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearCapture();
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(Log::Contains("couldn't be loaded because it is not registered"));
        EXPECT_FALSE(engine.scenes().loadPending());
        Frames(2);
        EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
        EXPECT_TRUE(menu);
    }
}

TEST_F(Scenes, AsyncLoadReportsProgressThenSwitches) {
    struct Case {
        const char* name;
        int frames;
        bool byIndex;
    };
    // A frame count of 0 leaves the manager's own setting alone, which is then expected to be 10.
    const Case cases[] = {{"by name, default length", 0, false}, {"by index, 4 frames", 4, true}, {"single frame", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Menu, because the one before it ended in Level and the name check
        // in the loop would be true too early.
        SceneManager::LoadScene("Menu");
        Frames(1);
        if (c.frames > 0) engine.scenes().SetAsyncLoadFrames(c.frames);
        const int expectedFrames = c.frames > 0 ? c.frames : 10;
        std::shared_ptr<AsyncOperation> op =
            c.byIndex ? SceneManager::LoadSceneAsync(1) : SceneManager::LoadSceneAsync("Level");
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->progress(), 0.0f);
        EXPECT_FALSE(op->isDone());
        float last = 0;
        int frames = 0;
        // The cap of 100 turns an operation that never finishes into a failed check instead of a
        // hang. last starts at 0, so progress must rise in the first frame already.
        while (!op->isDone() && frames < 100) {
            Frames(1);
            ++frames;
            EXPECT_GT(op->progress(), last);
            EXPECT_LE(op->progress(), 1.0f);
            last = op->progress();
            EXPECT_EQ(SceneManager::GetActiveScene().name == "Level", op->isDone());
        }
        EXPECT_EQ(frames, expectedFrames);
        EXPECT_EQ(op->progress(), 1.0f);
        EXPECT_NE(FindProbe("LevelProbe"), nullptr);
        engine.scenes().SetAsyncLoadFrames(10);
    }
}

TEST_F(Scenes, BuildersMayRegisterScenesAndFailWithoutStoppingTheGame) {
    // A boot scene that registers the rest, as the game's first scene does.
    auto tag = std::make_shared<std::string>("levels");
    // tag is a capture of the running builder, which reads it after registering itself anew. The
    // manager therefore has to keep the old callable alive until it returns, although its entry
    // has been replaced and twenty others were added meanwhile.
    engine.scenes().Register("Boot", 2, [this, tag] {
        for (int i = 0; i < 20; ++i) {
            engine.scenes().Register("Extra" + std::to_string(i), 10 + i, [] { GameObject::Create("extra"); });
        }
        engine.scenes().Register("Boot", 2, [] {});   // even itself
        GameObject::Create(*tag);
    });
    SceneManager::LoadScene("Boot");
    Frames(1);
    EXPECT_NE(GameObject::Find("levels"), nullptr);
    EXPECT_TRUE(engine.scenes().Has("Extra19"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Boot");

    engine.scenes().Register("Broken", 40, [] {
        GameObject::Create("half");
        throw std::runtime_error("no track data");
    });
    // An int is no std::exception, so a handler for that type alone would let it through.
    engine.scenes().Register("Odd", 41, [] { throw 3; });
    for (const char* scene : {"Broken", "Odd"}) {
        SCOPED_TRACE(scene);
        Log::ClearCapture();
        SceneManager::LoadScene(scene);
        EXPECT_NO_THROW(Frames(1));
        EXPECT_TRUE(Log::Contains(std::string("Building scene '") + scene + "' failed"));
        EXPECT_EQ(SceneManager::GetActiveScene().name, scene);
    }
    // Index 10 is Extra0, registered by Boot as 10 + 0, so a builder's registrations outlive its
    // scene.
    SceneManager::LoadScene(10);
    Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Extra0");
    EXPECT_EQ(GameObject::Find("half"), nullptr) << "a failed build's objects still belong to it";
}

TEST_F(Scenes, ObjectsSpawnedWhileASceneUnloadsGoWithIt) {
    SceneManager::LoadScene("Menu");
    Frames(1);
    // Debris made by an OnDestroy during the unload belongs to the dying scene, not the next.
    Probe* menu = FindProbe("MenuProbe");
    // The new probe gets no hook of its own, so its destruction makes no further debris.
    menu->onHook = [](Probe&, const std::string& hook) {
        if (hook == "OnDestroy") GameObject::Create("debris")->AddComponent<Probe>()->label = "debris";
    };
    SceneManager::LoadScene("Level");
    Frames(1);
    EXPECT_EQ(GameObject::Find("debris"), nullptr);
    // Find passes over inactive objects, so the counts are checked as well: one root, LevelProbe,
    // and nothing else in the whole world.
    EXPECT_EQ(engine.world().RootObjects(SceneManager::GetActiveScene().handle).size(), 1u);
    EXPECT_EQ(engine.world().objectCount(), 1u);
}

// ---------------------------------------------------------------- templates

class Templates : public EngineTest {};

// The recipe runs with waking held back, then the pose is applied, and then the hooks run from the
// root down. The values the probes copy in Awake prove that order.
TEST_F(Templates, InstantiateWakesAFullyConfiguredHierarchy) {
    ObjectTemplate car("Car", [](GameObject& root) {
        Probe* body = root.AddComponent<Probe>();
        body->label = "body";
        root.transform()->SetLocalPosition({5, 5, 5});   // replaced by the pose given
        GameObject* wheel = GameObject::Create("Wheel", root.transform());
        wheel->transform()->SetLocalPosition({1, 0, 0});
        Probe* w = wheel->AddComponent<Probe>();
        w->label = "wheel";
        body->configured = 3;
        w->configured = 4;
    });
    GameObject* garage = GameObject::Create("Garage");
    garage->transform()->SetPosition({10, 0, 0});
    garage->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    garage->transform()->SetLocalScale({2, 2, 2});

    const Quaternion pose = Quaternion::Euler(0, 45, 0);
    GameObject* root = car.Instantiate({1, 2, 3}, pose, garage->transform());
    ASSERT_NE(root, nullptr);
    // Garage has no probe, so the trace holds the car's hooks alone: parent before child, and each
    // Awake directly followed by its OnEnable.
    EXPECT_EQ(TakeTrace(), (Strings{"body.Awake", "body.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
    EXPECT_EQ(root->name(), "Car");
    EXPECT_EQ(root->transform()->parent(), garage->transform());
    EXPECT_TRUE(ApproxEqual(root->transform()->position(), Vector3(1, 2, 3), 1e-4f));
    EXPECT_LT(Quaternion::Angle(root->transform()->rotation(), pose), 0.01f);

    auto* body = root->GetComponent<Probe>();
    auto* wheel = root->transform()->Find("Wheel")->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(body->configuredInAwake, 3);
    EXPECT_EQ(wheel->configuredInAwake, 4);
    EXPECT_TRUE(ApproxEqual(body->positionInAwake, Vector3(1, 2, 3), 1e-4f)) << "Awake sees the final pose";
    // The wheel's position follows from the root's final pose. The 45 degree turn takes (2, 0, 0)
    // to about (1.41, 0, -1.41), so the wheel stands near (2.41, 2, 1.59).
    EXPECT_TRUE(ApproxEqual(wheel->positionInAwake, wheel->transform()->position(), 1e-4f));
    // One local unit along the car's right, doubled by the garage's scale.
    EXPECT_TRUE(ApproxEqual(wheel->transform()->position(), Vector3(1, 2, 3) + pose * Vector3(2, 0, 0), 1e-4f));

    // Without a pose the recipe's own local pose stands.
    GameObject* second = car.Instantiate(garage->transform());
    // The parent still acts on these numbers: in the world this car stands at (20, 10, -10).
    EXPECT_EQ(second->transform()->localPosition(), Vector3(5, 5, 5));
    EXPECT_EQ(second->GetComponent<Probe>()->configuredInAwake, 3);

    // Inside a frame it works the same, and the copies are independent.
    Probe* spawner = MakeProbe("spawner");
    Probe* spawned = nullptr;
    spawner->onHook = [&](Probe&, const std::string& hook) {
        // spawned is null until the first copy exists, so a single car is made however many frames
        // run. The check inside the hook shows that Awake has run by the time Instantiate returns.
        if (hook == "Update" && !spawned) {
            spawned = car.Instantiate()->GetComponent<Probe>();
            EXPECT_EQ(spawned->configuredInAwake, 3);
        }
    };
    Frames(1);
    ASSERT_NE(spawned, nullptr);
    EXPECT_NE(spawned, body);
    EXPECT_EQ(spawned->transform()->parent(), nullptr);
}

TEST_F(Templates, EmptyTemplateIsRefused) {
    ObjectTemplate empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Instantiate(), nullptr);
    EXPECT_EQ(empty.Instantiate(Vector3::zero(), Quaternion::identity()), nullptr);
    EXPECT_TRUE(Log::Contains("Instantiate of an empty template"));
    EXPECT_FALSE(engine.world().building()) << "a refused instantiate leaves no build open";
}

} // namespace
} // namespace rs::test
