/*
 * Drives the engine frame by frame and checks which behaviour hooks run, in what order and how
 * often. Probe behaviours write "label.Hook" entries into a shared trace, and TakeTrace hands it
 * over and empties it, so a comparison covers just what happened since the previous call. Tests
 * typically build objects, drop the setup entries, act, run frames, then compare the whole trace
 * or counts from CountOf. Frames of 0.02 s are used where the number of fixed steps must be exact;
 * Frames without a length runs at 1/60 s. Objects that are to die are watched through Ref handles,
 * which read empty afterwards.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/core/Ref.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

// Whole entries are compared, so counting "x.Update" does not pick up "x.FixedUpdate", and an
// absent entry gives 0.
int CountOf(const Strings& trace, const std::string& entry) {
    return int(std::count(trace.begin(), trace.end(), entry));
}

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, HooksRunInOrderOverTheFirstFrames) {
    // Outside a build, Awake and OnEnable run inside AddComponent itself.
    GameObject::Create("plain")->AddComponent<Probe>();
    // No label was set on this probe, so its entries carry the default "p".
    EXPECT_EQ(TakeTrace(), (Strings{"p.Awake", "p.OnEnable"}));

    MakeProbe("a");
    EXPECT_EQ(TakeTrace(), (Strings{"a.Awake", "a.OnEnable"}));

    // 0.02 s frames give exactly one fixed step each.
    engine.Frame(0.02f);
    // A pass covers the whole world: p and a both finish one hook before either gets the next, and
    // within a pass they run in creation order. The second, equal frame then shows that Start does
    // not repeat.
    EXPECT_EQ(TakeTrace(), (Strings{"p.Start", "a.Start", "p.FixedUpdate", "a.FixedUpdate", "p.Update", "a.Update",
                                    "p.LateUpdate", "a.LateUpdate"}));
    engine.Frame(0.02f);
    EXPECT_EQ(TakeTrace(), (Strings{"p.FixedUpdate", "a.FixedUpdate", "p.Update", "a.Update", "p.LateUpdate",
                                    "a.LateUpdate"}));
}

TEST_F(Lifecycle, BuildDefersAwakeUntilTheOutermostBuildCloses) {
    // Declared outside the build because the checks read both probes after it has closed.
    Probe* first = nullptr;
    Probe* second = nullptr;
    {
        // Leaving this scope is the step under test: its end releases the waiting Awakes, while
        // the end of the inner scope must not.
        BuildScope outer;
        {
            BuildScope inner;
            first = GameObject::Create("first")->AddComponent<Probe>();
            first->label = "first";
            first->configured = 1;
        }
        EXPECT_TRUE(Trace().empty()) << "an inner build closing must not wake anything";
        second = GameObject::Create("second")->AddComponent<Probe>();
        second->label = "second";
        // Set after AddComponent and after moving: Awake must see both.
        first->configured = 7;
        second->configured = 8;
        first->transform()->SetPosition({1, 2, 3});
    }
    // Waking goes object by object: first gets both Awake and OnEnable before second gets Awake,
    // unlike the frame passes, where one hook visits both probes before the next hook begins.
    EXPECT_EQ(TakeTrace(), (Strings{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable"}));
    EXPECT_EQ(first->configuredInAwake, 7);
    EXPECT_EQ(second->configuredInAwake, 8);
    EXPECT_EQ(first->positionInAwake, Vector3(1, 2, 3));
}

TEST_F(Lifecycle, BehaviourOnAnInactiveObjectWakesOnFirstActivation) {
    struct Case {
        const char* name;
        bool hideParent;   // else the object itself is hidden
        bool inBuild;
    };
    // The four rows cross two choices: whether the object or its parent is hidden, and whether
    // that happens before AddComponent or after it but inside a build.
    const Case cases[] = {
        {"object hidden", false, false},
        {"parent hidden", true, false},
        {"object hidden inside a build", false, true},
        {"parent hidden inside a build", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        GameObject* object = GameObject::Create("object", parent->transform());
        GameObject* hidden = c.hideParent ? parent : object;
        Probe* p = nullptr;
        {
            // The optional lets one block run with or without a build, and the build closes at the
            // brace below, after the object is hidden. Without a build the hiding must come before
            // AddComponent, which would otherwise run Awake at once.
            std::optional<BuildScope> build;
            if (c.inBuild) build.emplace();
            if (!c.inBuild) hidden->SetActive(false);
            p = object->AddComponent<Probe>();
            p->label = "x";
            if (c.inBuild) hidden->SetActive(false);   // hidden before the build closes
        }
        EXPECT_FALSE(object->activeInHierarchy());
        Frames(3);
        EXPECT_TRUE(TakeTrace().empty());

        // The label set after AddComponent shows up even in x.Awake, because Awake had not run
        // until this activation.
        hidden->SetActive(true);
        EXPECT_EQ(TakeTrace(), (Strings{"x.Awake", "x.OnEnable"}));
        engine.Frame(0.02f);
        EXPECT_EQ(TakeTrace(), (Strings{"x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));

        // Later cycles toggle enable only: no second Awake or Start.
        hidden->SetActive(false);
        hidden->SetActive(true);
        engine.Frame(0.02f);
        EXPECT_EQ(TakeTrace(), (Strings{"x.OnDisable", "x.OnEnable", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));
        // Destroying the parent takes the object with it. The destroy is carried out by the next
        // frame, and TakeTrace then drops the closing hooks so the next case starts with an empty
        // trace.
        Destroy(parent);
        engine.Frame(0.02f);
        TakeTrace();
    }
}

TEST_F(Lifecycle, UpdatesOnlyForStartedEnabledBehavioursOnActiveObjects) {
    struct Case {
        const char* name;
        std::function<void(Probe&, GameObject& parent)> act;
        bool updates;
    };
    const Case cases[] = {
        {"untouched", [](Probe&, GameObject&) {}, true},
        {"disabled", [](Probe& p, GameObject&) { p.SetEnabled(false); }, false},
        {"disabled and enabled again", [](Probe& p, GameObject&) { p.SetEnabled(false); p.SetEnabled(true); }, true},
        {"object hidden", [](Probe& p, GameObject&) { p.gameObject()->SetActive(false); }, false},
        {"parent hidden", [](Probe&, GameObject& parent) { parent.SetActive(false); }, false},
        {"moved under a hidden parent",
         [](Probe& p, GameObject& parent) {
             // Detaching makes the probe's object active again as a root, so it is the second
             // SetParent, not SetActive, that hides it in the end.
             parent.SetActive(false);
             p.transform()->SetParent(nullptr);
             p.transform()->SetParent(parent.transform());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        Probe* p = MakeProbe("x", parent->transform());
        c.act(*p, *parent);
        // Drops what creation and the act wrote. Start has not run yet at this point, so it still
        // falls inside the counted frames.
        TakeTrace();
        Frames(2, 0.02f);
        const Strings trace = TakeTrace();
        // Two frames of 0.02 s hold one fixed step each, so a single number serves FixedUpdate,
        // Update and LateUpdate alike.
        const int expected = c.updates ? 2 : 0;
        EXPECT_EQ(CountOf(trace, "x.Start"), c.updates ? 1 : 0);
        EXPECT_EQ(CountOf(trace, "x.FixedUpdate"), expected);
        EXPECT_EQ(CountOf(trace, "x.Update"), expected);
        EXPECT_EQ(CountOf(trace, "x.LateUpdate"), expected);
        Destroy(parent);
        engine.Frame(0.02f);
    }
}

TEST_F(Lifecycle, StartRunsOnceInTheNextFramesStartPass) {
    Probe* spawner = MakeProbe("spawner");
    Probe* late = nullptr;
    // The frame count already reads 2 during the second frame's Update, so late is born in the
    // middle of that pass. It gets Awake and OnEnable at once but sits out the rest of the frame,
    // LateUpdate included, because its Start is still to come.
    spawner->onHook = [&](Probe&, const std::string& hook) {
        if (hook == "Update" && Time::frameCount() == 2) late = MakeProbe("late");
    };
    engine.Frame(0.02f);
    TakeTrace();
    engine.Frame(0.02f);
    EXPECT_EQ(TakeTrace(), (Strings{"spawner.FixedUpdate", "spawner.Update", "late.Awake", "late.OnEnable",
                                    "spawner.LateUpdate"}));
    engine.Frame(0.02f);
    // The start pass comes before the fixed steps: late is started even before the older spawner
    // gets its FixedUpdate, so late's own first FixedUpdate finds it started.
    EXPECT_EQ(TakeTrace(), (Strings{"late.Start", "spawner.FixedUpdate", "late.FixedUpdate", "spawner.Update",
                                    "late.Update", "spawner.LateUpdate", "late.LateUpdate"}));

    // Disabled before its first frame: no Start until enabled, then exactly one.
    Probe* shy = MakeProbe("shy");
    shy->SetEnabled(false);
    Frames(2);
    // Counted rather than compared as a whole trace, since spawner and late keep writing entries
    // too, and 1/60 s frames do not hold a fixed step each time.
    EXPECT_EQ(CountOf(TakeTrace(), "shy.Start"), 0);
    shy->SetEnabled(true);
    Frames(2);
    shy->SetEnabled(false);
    shy->SetEnabled(true);
    Frames(2);
    // Covers all four frames since the previous TakeTrace, including the switch off and on after
    // Start had run.
    EXPECT_EQ(CountOf(TakeTrace(), "shy.Start"), 1);
}

TEST_F(Lifecycle, SetActivePropagatesThroughTheHierarchy) {
    Probe* root = MakeProbe("root");
    Probe* child = MakeProbe("child", root->transform());
    Probe* grandchild = MakeProbe("grandchild", child->transform());
    Probe* off = MakeProbe("off", root->transform());
    // This object's own flag is off before the root is toggled, so it must add no entry to the
    // traces below.
    off->gameObject()->SetActive(false);
    TakeTrace();

    root->gameObject()->SetActive(false);
    EXPECT_EQ(TakeTrace(), (Strings{"root.OnDisable", "child.OnDisable", "grandchild.OnDisable"}));
    // Hiding the root leaves the child's own flag set. What turns false is the combined state,
    // which also needs the ancestors to be active.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_FALSE(grandchild->gameObject()->activeInHierarchy());
    EXPECT_FALSE(grandchild->isActiveAndEnabled());

    root->gameObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), (Strings{"root.OnEnable", "child.OnEnable", "grandchild.OnEnable"}));
    EXPECT_TRUE(grandchild->gameObject()->activeInHierarchy());
    EXPECT_FALSE(off->gameObject()->activeInHierarchy()) << "its own flag still hides it";

    // Hiding a child that is already hidden by its parent changes nothing visible.
    root->gameObject()->SetActive(false);
    TakeTrace();
    child->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
    // The child's own flag was cleared while the root was hidden, so the root comes back alone.
    // The grandchild's flag is still set, but it has to wait for the child.
    EXPECT_EQ(TakeTrace(), (Strings{"root.OnEnable"}));
    child->gameObject()->SetActive(true);
    EXPECT_EQ(TakeTrace(), (Strings{"child.OnEnable", "grandchild.OnEnable"}));
}

TEST_F(Lifecycle, SetEnabledCallsOnDisableAndOnEnableOnce) {
    Probe* p = MakeProbe("p");
    TakeTrace();
    p->SetEnabled(false);
    // The second call finds the flag already off and must not run the hook again.
    p->SetEnabled(false);
    EXPECT_EQ(TakeTrace(), (Strings{"p.OnDisable"}));
    EXPECT_FALSE(p->isActiveAndEnabled());
    p->SetEnabled(true);
    p->SetEnabled(true);
    EXPECT_EQ(TakeTrace(), (Strings{"p.OnEnable"}));

    // On a hidden object only the flag changes; the hooks follow the object.
    p->gameObject()->SetActive(false);
    TakeTrace();
    p->SetEnabled(false);
    p->gameObject()->SetActive(true);
    // The object returns with its behaviour switched off, so showing it runs no OnEnable; that
    // hook waits for SetEnabled(true).
    EXPECT_TRUE(TakeTrace().empty());
    p->SetEnabled(true);
    EXPECT_EQ(TakeTrace(), (Strings{"p.OnEnable"}));
}

TEST_F(Lifecycle, ExceptionInAnyHookIsLoggedAndTheOthersRun) {
    const char* hooks[] = {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable",
                           "OnDestroy"};
    // One round per hook, and the steps below reach them all: the build runs Awake and OnEnable,
    // three frames run Start to LateUpdate, SetEnabled(false) runs OnDisable, and the destroy with
    // its last frame runs OnDestroy.
    for (const char* hook : hooks) {
        SCOPED_TRACE(hook);
        Log::ClearCapture();
        Probe* calm = MakeProbe("calm");
        Probe* bomb = nullptr;
        {
            // The build holds Awake back until onHook is in place. Without it, Awake and OnEnable
            // would be over before there was anything to throw.
            BuildScope build;
            bomb = GameObject::Create("Bomb")->AddComponent<Probe>();
            bomb->onHook = [hook](Probe&, const std::string& h) {
                if (h == hook) throw std::runtime_error("boom in " + h);
            };
        }
        Frames(3, 0.02f);
        bomb->SetEnabled(false);
        Destroy(bomb->gameObject());
        Frames(1, 0.02f);
        EXPECT_TRUE(Log::Contains(std::string("Probe.") + hook + " on 'Bomb'"));
        EXPECT_TRUE(Log::Contains(std::string("boom in ") + hook));
        // Three frames and then one more make 4 updates, so the other probe's exception cost this
        // one nothing.
        EXPECT_EQ(calm->updates, 4);
        Destroy(calm->gameObject());
        Frames(1);
    }
}

TEST_F(Lifecycle, ForeignExceptionsAndMissingReferencesAreCaughtPerBehaviour) {
    Probe* odd = MakeProbe("Odd");
    odd->onHook = [](Probe&, const std::string& h) {
        // An int does not derive from std::exception and carries no message, hence the "unknown
        // exception" in the log.
        if (h == "Update") throw 42;
    };
    Probe* broken = MakeProbe("Broken");
    // Left empty on purpose: using -> on it throws, and the engine logs that like any other
    // exception from a hook.
    Ref<GameObject> gone;
    broken->onHook = [&gone](Probe&, const std::string& h) {
        if (h == "Update") gone->SetName("never");
    };
    Probe* calm = MakeProbe("calm");
    Frames(2);
    EXPECT_EQ(calm->updates, 2);
    EXPECT_TRUE(Log::Contains("Probe.Update on 'Odd' failed: unknown exception"));
    EXPECT_TRUE(Log::Contains("Probe.Update on 'Broken' failed: reference to a missing or destroyed object"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", parent->transform());
    Probe* other = MakeProbe("other");
    Ref<GameObject> parentObject = parent->gameObject();
    Ref<GameObject> childObject = child->gameObject();
    Ref<Probe> childProbe = child;
    Ref<Transform> childTransform = child->transform();
    const std::size_t objectsBefore = engine.world().objectCount();
    Frames(1);

    bool usableInLateUpdate = false;
    // The destroy is requested in Update and looked at in LateUpdate of the same frame. By then
    // the request has reached the child, yet its handles still resolve. The test on childObject is
    // needed because this hook also runs in a later frame, when the handle is empty.
    other->onHook = [&](Probe&, const std::string& h) {
        if (h == "Update") Destroy(parentObject.get());
        if (h == "LateUpdate" && childObject) {
            usableInLateUpdate = childObject->destroyRequested() && childProbe->transform() == childTransform.get();
        }
    };
    TakeTrace();
    Frames(1);
    EXPECT_TRUE(usableInLateUpdate);
    const Strings trace = TakeTrace();
    // The destroyed behaviours still got this frame's updates, then OnDisable before OnDestroy.
    EXPECT_EQ(CountOf(trace, "child.LateUpdate"), 1);
    // OnDisable goes through the whole dying hierarchy before the first OnDestroy, parent before
    // child in both rounds.
    const Strings tail(trace.end() - 4, trace.end());
    EXPECT_EQ(tail, (Strings{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));

    EXPECT_FALSE(parentObject);
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childProbe);
    EXPECT_FALSE(childTransform);
    EXPECT_EQ(engine.world().objectCount(), objectsBefore - 2);
    EXPECT_THROW(childProbe->label, MissingReference);

    // New objects reuse the freed slots; the old handles must still read empty.
    for (int i = 0; i < 4; ++i) GameObject::Create("reuse")->AddComponent<Probe>();
    EXPECT_FALSE(childObject);
    EXPECT_FALSE(childProbe);
    // The frame length matters for the count below. The two earlier frames of 1/60 s made one
    // fixed step and left about 0.013 s; adding 0.02 s gives 0.033 s, which is again one step.
    engine.Frame(0.02f);
    // Four newcomers (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate) and `other`.
    EXPECT_EQ(TakeTrace().size(), 4u * 6 + 3);
}

TEST_F(Lifecycle, HooksThatReshapeADyingHierarchyLeaveNoDanglingLinks) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", parent->transform());
    Probe* first = MakeProbe("first", parent->transform());
    Probe* second = MakeProbe("second", parent->transform());
    GameObject* bystander = GameObject::Create("bystander");
    Ref<GameObject> childObject = child->gameObject();
    // The parent gets its OnDestroy before its children, so these four changes hit the hierarchy
    // while the child, first and second are still waiting for theirs.
    parent->onHook = [&](Probe& self, const std::string& hook) {
        if (hook != "OnDestroy") return;
        GameObject::Create("late", self.transform())->AddComponent<Probe>()->label = "late";   // hung under it
        childObject->transform()->SetParent(bystander->transform());   // moved out to safety
        first->transform()->SetParent(second->transform());           // shuffled inside
        self.gameObject()->AddComponent<Probe>()->label = "added";     // added to the dying object
    };
    Destroy(parent->gameObject());
    TakeTrace();
    Frames(1);
    const Strings trace = TakeTrace();
    EXPECT_FALSE(childObject) << "a child destroyed with its parent stays destroyed";
    // The child was moved here just before it died, so the bystander must not keep a link to it.
    EXPECT_EQ(bystander->transform()->childCount(), 0u);
    EXPECT_EQ(GameObject::Find("late"), nullptr);
    EXPECT_EQ(CountOf(trace, "late.OnDestroy"), 1) << "what a hook hung there is destroyed properly";
    // The bystander is the one object left; parent, child, first, second and the newly hung object
    // are all gone.
    EXPECT_EQ(engine.world().objectCount(), 1u);
    Frames(2);
    // The bystander has no probe, so an entry here would come from a behaviour that outlived its
    // object.
    EXPECT_TRUE(TakeTrace().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    Probe* keep = MakeProbe("keep");
    Probe* drop = keep->gameObject()->AddComponent<Probe>();
    drop->label = "drop";
    Ref<Probe> dropRef = drop;
    TakeTrace();
    Destroy(drop);
    Destroy(drop);   // twice is harmless
    // The component is still usable after both calls, because its removal also waits for the end
    // of the frame.
    EXPECT_TRUE(dropRef);
    Frames(1);
    const Strings trace = TakeTrace();
    EXPECT_EQ(CountOf(trace, "drop.OnDisable"), 1);
    EXPECT_EQ(CountOf(trace, "drop.OnDestroy"), 1);
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(keep->gameObject()->GetComponent<Probe>(), keep);
    // The two left are the Transform and keep.
    EXPECT_EQ(keep->gameObject()->components().size(), 2u);

    Log::ClearCapture();
    // The request is refused with a log entry, and the object keeps its Transform.
    Destroy(keep->transform());
    Frames(1);
    EXPECT_TRUE(Log::Contains("A Transform cannot be destroyed"));
    EXPECT_NE(keep->transform(), nullptr);
}

TEST_F(Lifecycle, DelayedDestroyCountsScaledSeconds) {
    struct Case {
        const char* name;
        float delay;
        int pauseAfter;   // frames before the pause; -1: none
        int pausedFrames;
        uint64_t expectedFrame;
    };
    const Case cases[] = {
        {"one second", 1.0f, -1, 0, 60},
        {"half a second", 0.5f, -1, 0, 30},
        {"paused in between", 1.0f, 30, 100, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts the frame count again so that expectedFrame counts from this case. At 1/60 s a
        // frame, 1 second is 60 frames; the paused case needs 30 + 100 + 30 = 160, since frames at
        // time scale 0 do not use up the delay.
        Time::Reset();
        Ref<GameObject> target = GameObject::Create("target");
        Destroy(target.get(), c.delay);
        Frames(1);
        EXPECT_TRUE(target);
        // A delay that is still running does not yet count as a destroy request.
        EXPECT_FALSE(target->destroyRequested());
        uint64_t frame = 0;
        if (c.pauseAfter >= 0) {
            // One frame has already run above, so pauseAfter - 1 more bring the total to 30.
            Frames(c.pauseAfter - 1);
            Time::SetTimeScale(0);
            Frames(c.pausedFrames);
            EXPECT_TRUE(target);
            Time::SetTimeScale(1);
        }
        frame = FrameWhen([&] { return !target; }, 1000);
        EXPECT_EQ(frame, c.expectedFrame);
    }
}

TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithABoundedCatchUp) {
    Probe* p = MakeProbe("p");
    auto fixedSteps = [&](int frames, float dt) {
        TakeTrace();
        Frames(frames, dt);
        return CountOf(TakeTrace(), "p.FixedUpdate");
    };
    struct Case {
        const char* name;
        float timeScale;
        int frames;
        float dt;
        int steps;
    };
    // The rows share one running clock, so their order matters. The stall row offers 1.0 s, or 50
    // steps of 0.02 s, in one frame. The row after it expects 2: its own step and one carried
    // over, with the rest of the backlog dropped.
    const Case cases[] = {
        {"one step a frame", 1, 5, 0.02f, 5},
        {"half a step a frame", 1, 4, 0.01f, 2},
        {"paused", 0, 5, 0.02f, 0},
        {"double speed", 2, 3, 0.02f, 6},
        {"a stall is capped", 1, 1, 1.0f, Engine::maxFixedStepsPerFrame},
        {"and not paid back later", 1, 1, 0.02f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        EXPECT_EQ(fixedSteps(c.frames, c.dt), c.steps);
    }
    EXPECT_EQ(p->updates, 5 + 4 + 5 + 3 + 1 + 1) << "Update runs once a frame whatever the clock";
}

TEST_F(Lifecycle, TheClockRefusesNonsense) {
    Frames(3);
    const double before = Time::timeAsDouble();
    engine.Frame(std::numeric_limits<float>::quiet_NaN());
    engine.Frame(-1.0f);
    engine.Frame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::timeAsDouble(), before);
    // The three bad lengths still count as frames, 3 + 3 = 6, although they add no time.
    EXPECT_EQ(Time::frameCount(), 6u);
    for (float scale : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Log::ClearCapture();
        // Back to 1 first. Otherwise the 0 left by the previous round would also be there if the
        // bad value had simply been ignored.
        Time::SetTimeScale(1);
        Time::SetTimeScale(scale);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_TRUE(Log::Contains("is not valid"));
    }
}

} // namespace
} // namespace rs::test
