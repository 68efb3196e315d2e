/*
 * Steps the engine frame by frame and checks on which frame coroutines and delayed calls run, and
 * what ends them. Test routines live on a behaviour that stamps each mark with the current frame
 * number, so one list comparison checks both order and timing. Calls made between steps belong to
 * the frame last finished, which is why work started before any step is stamped 0. The expected
 * numbers rest on the default step of 1/60 s, so one unpaused second is 60 frames. Tests that loop
 * over cases destroy their object and step one more frame, so that nothing runs on into the next
 * case.
 */
#include <stdexcept>

#include "EngineTestSupport.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

// Counts routine frames torn down, so a stopped routine is seen to be destroyed, not leaked.
int& FramesTornDown() {
    // Grows for the whole process and is not reset, so a test has to compare readings taken before
    // and after. Unlike a runner's own teardowns field, it can still be read once the runner is
    // gone.
    static int count = 0;
    return count;
}
// Placed as a local in a routine, it is destroyed with the coroutine frame, whether the routine
// finishes, throws or is stopped while suspended.
struct FrameGuard {
    // Refers to a field of the runner, so the frame has to be torn down while that runner still
    // exists.
    int& count;
    ~FrameGuard() {
        ++count;
        ++FramesTornDown();
    }
};

class Runner : public Behaviour {
public:
    Strings marks;   // "tag@frame"
    bool flag = false;
    int checks = 0;
    int teardowns = 0;
    int ticks = 0;
    int finishedChildren = 0;
    // Off by default, so that tests comparing the whole marks list get no "late" entries they did
    // not ask for.
    bool markLate = false;
    // StopsItself(false) stops whatever this holds, so the test has to store the handle before the
    // routine resumes.
    Coroutine self;
    std::function<void(Runner&)> onUpdate;

    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (markLate) Mark("late");
    }
    void Mark(const std::string& tag) {
        marks.push_back(tag + "@" + std::to_string(Time::frameCount()));
        Trace().push_back(name() + ":" + marks.back());   // outlives the runner
    }

    Routine Seconds(float s) {
        Mark("start");
        co_await WaitForSeconds(s);
        Mark("done");
    }
    Routine Realtime(float s) {
        co_await WaitForSecondsRealtime(s);
        Mark("real");
    }
    Routine Instant() {
        Mark("instant");
        // Makes this a coroutine even though it has nothing to wait for; without it the body would
        // be a plain function that returns no Routine.
        co_return;
    }
    Routine Next() {
        Mark("start");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("next");
    }
    Routine Ends() {
        for (int i = 0; i < 3; ++i) {
            co_await EndOfFrame{};
            Mark("eof");
        }
    }
    Routine Until() {
        co_await WaitUntil([this] {
            // Counted on each evaluation, including the one made when the wait begins, so tests
            // can tell how often the condition is polled.
            ++checks;
            return flag;
        });
        Mark("until");
    }
    Routine Inner(int frames) {
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Mark("inner");
    }
    // The value after co_return becomes the result of the co_await in Outer.
    RoutineOf<int> Answer() {
        co_await NextFrame{};
        co_return 42;
    }
    Routine Outer() {
        Mark("outer");
        co_await Inner(2);
        const int v = co_await Answer();
        Mark("answer" + std::to_string(v));
    }
    Routine Forever() {
        // The loop has no exit, so this guard fires only when the frame is destroyed from outside.
        // That makes teardowns a count of stopped Forever routines.
        FrameGuard guard{teardowns};
        for (;;) {
            co_await NextFrame{};
            ++ticks;
        }
    }
    // With true the error is raised inside StartCoroutine, since a routine runs at once up to its
    // first wait. The co_await in the untaken branch still makes the body a coroutine, so the
    // exception goes to the routine's machinery and not straight out of the call.
    Routine Throws(bool beforeFirstWait) {
        if (!beforeFirstWait) co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    Routine Awaits() {
        FrameGuard guard{teardowns};
        // The error appears one frame later in the inner routine and has to travel out through
        // this co_await, ending the outer routine too.
        co_await Throws(false);
        Mark("unreachable");
    }
    Routine BadCondition() {
        co_await NextFrame{};
        co_await WaitUntil([]() -> bool { throw std::runtime_error("condition broke"); });
        Mark("unreachable");
    }
    Routine StopsItself(bool all) {
        FrameGuard guard{teardowns};
        // StartCoroutine must return before the test can store the handle in self. Without this
        // wait, the stop below would run on a handle that is not set yet.
        co_await NextFrame{};
        Mark("stopping");
        if (all) {
            StopAllCoroutines();
        } else {
            StopCoroutine(self);
        }
        // Stopping does not cut the running code short: it goes on to this wait and is not resumed
        // from it.
        co_await NextFrame{};
        Mark("unreachable");
    }
    // Adds a level of nesting without a guard of its own, so tearing down the pair raises the
    // counts by one, from Forever's guard.
    Routine Deep() { co_await Forever(); }
    Routine HidesItself() {
        co_await NextFrame{};
        gameObject()->SetActive(false);
        // Still runs, because hiding the object takes effect on the routine at its next wait, not
        // in the middle of a step.
        Mark("hid");
        co_await NextFrame{};
        Mark("unreachable");
    }
    Routine DestroysItself() {
        co_await NextFrame{};
        Destroy(gameObject());
        co_await EndOfFrame{};   // the object lives to the end of this frame
        Mark("eof");
        co_await NextFrame{};
        Mark("unreachable");
    }
    Routine Child() {
        co_await NextFrame{};
        ++finishedChildren;
    }
    Routine Fan(int count) {
        // Each child runs to its first wait inside this call, so the scheduler takes on new
        // routines while it is still busy with this one.
        for (int i = 0; i < count; ++i) StartCoroutine(Child());
        co_await NextFrame{};
        Mark("fanned");
    }
};

class Routines : public EngineTest {
protected:
    static Runner* MakeRunner(const std::string& name = "Owner", Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Runner>();
    }
};

TEST_F(Routines, StartRunsSynchronouslyToTheFirstWait) {
    Runner* r = MakeRunner();
    Coroutine waiting = r->StartCoroutine(r->Seconds(1));
    // No frame has been stepped yet, so the mark can only come from StartCoroutine itself.
    EXPECT_EQ(r->marks, (Strings{"start@0"}));
    EXPECT_TRUE(r->IsRunning(waiting));

    Coroutine instant = r->StartCoroutine(r->Instant());
    EXPECT_EQ(r->marks.back(), "instant@0");
    EXPECT_FALSE(r->IsRunning(instant)) << "a routine that never waits has ended already";
}

TEST_F(Routines, SecondsWaitsEndOnExactFrames) {
    struct Case {
        const char* name;
        float seconds;
        float dt;
        int warmupFrames;
        bool fromUpdate;   // started inside Update instead of between frames
        // Roughly seconds / dt, with a minimum of one: 0.5 s at 1/60 gives 30, and zero seconds
        // gives 1. The 20000-frame warm-up shows that a large elapsed time does not shift the end
        // by a frame.
        uint64_t framesLater;
    };
    const Case cases[] = {
        {"1 s at 60 fps", 1.0f, 1.0f / 60, 0, false, 60},
        {"1 s at 60 fps from Update", 1.0f, 1.0f / 60, 5, true, 60},
        {"0.5 s at 60 fps", 0.5f, 1.0f / 60, 3, false, 30},
        {"2 s at 60 fps after a long run", 2.0f, 1.0f / 60, 20000, false, 120},
        {"1 s at 30 fps", 1.0f, 1.0f / 30, 0, false, 30},
        {"1 s at 144 fps", 1.0f, 1.0f / 144, 7, false, 144},
        {"0.1 s at 10 fps", 0.1f, 0.1f, 0, false, 1},
        {"zero waits a frame", 0.0f, 1.0f / 60, 0, false, 1},
        {"zero from Update waits a frame", 0.0f, 1.0f / 60, 2, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner* r = MakeRunner();
        Frames(c.warmupFrames, c.dt);
        // Right for a start between frames; the Update variant overwrites it with the frame in
        // which the routine really starts.
        uint64_t startFrame = Time::frameCount();
        if (c.fromUpdate) {
            r->onUpdate = [&](Runner& self) {
                // Seconds leaves its "start" mark before StartCoroutine returns, so a non-empty
                // list means the routine has been started and later updates must not start
                // another.
                if (!self.marks.empty()) return;
                startFrame = Time::frameCount();
                self.StartCoroutine(self.Seconds(c.seconds));
            };
        } else {
            r->StartCoroutine(r->Seconds(c.seconds));
        }
        // Two marks mean "start" and "done"; the large number bounds the stepping should the
        // routine fail to finish.
        const uint64_t doneFrame = FrameWhen([&] { return r->marks.size() == 2; }, 100000, c.dt);
        EXPECT_EQ(doneFrame - startFrame, c.framesLater);
        // The update callback holds references to this iteration's locals, so the runner has to go
        // before they do.
        Destroy(r->gameObject());
        Frames(1, c.dt);
    }
}

TEST_F(Routines, PauseFreezesScaledWaitsButNotRealtimeWaits) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Seconds(1));
    r->StartCoroutine(r->Realtime(1));
    Frames(30);
    Time::SetTimeScale(0);
    Frames(100);
    // Half of the scaled second passes in frames 1 to 30 and the clock then stands still to frame
    // 130. The realtime wait ignores that and ends at 60, while the scaled one needs 30 more
    // frames, 131 to 160.
    EXPECT_EQ(r->marks, (Strings{"start@0", "real@60"}));
    Time::SetTimeScale(1);
    Frames(40);
    EXPECT_EQ(r->marks, (Strings{"start@0", "real@60", "done@160"}));
}

TEST_F(Routines, NextFrameAndEndOfFrameNeverResumeTooEarly) {
    Runner* r = MakeRunner();
    Frames(2);
    r->markLate = true;
    r->onUpdate = [](Runner& self) {
        // Starts both routines once, in a single known frame. Ends leaves no mark before its first
        // wait, so "start@3" appears only once.
        if (Time::frameCount() != 3) return;
        self.StartCoroutine(self.Next());
        self.StartCoroutine(self.Ends());
    };
    Frames(3);
    // Started in frame 3's Update: NextFrame goes on in frames 4 and 5; each EndOfFrame comes
    // after that frame's LateUpdate, and waiting for it again from there means the next frame.
    EXPECT_EQ(r->marks, (Strings{"start@3", "late@3", "eof@3", "next@4", "late@4", "eof@4", "next@5", "late@5",
                                 "eof@5"}));
}

TEST_F(Routines, WaitUntilIsCheckedOnceAFrameAfterTheUpdates) {
    Runner* r = MakeRunner();
    r->flag = true;
    r->StartCoroutine(r->Until());
    EXPECT_EQ(r->marks, (Strings{"until@0"})) << "a condition already true does not wait";

    r->flag = false;
    r->checks = 0;
    r->StartCoroutine(r->Until());
    Frames(5);
    // One check when the wait began plus one in each of the five frames.
    EXPECT_EQ(r->checks, 6);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(r->marks.back(), "until@6");

    // Set during Update: seen by this frame's check.
    r->flag = false;
    r->StartCoroutine(r->Until());
    r->onUpdate = [](Runner& self) {
        // The routine starts at frame 6 and the steps cover 7 to 11, so a check made before Update
        // would give 11 and not 10.
        if (Time::frameCount() == 10) self.flag = true;
    };
    Frames(5);
    EXPECT_EQ(r->marks.back(), "until@10");
}

TEST_F(Routines, NestedRoutinesHandBackTheirResults) {
    Runner* r = MakeRunner();
    Coroutine outer = r->StartCoroutine(r->Outer());
    Frames(2);
    EXPECT_TRUE(r->IsRunning(outer));
    Frames(2);
    // Inner uses frames 1 and 2, and Answer begins within frame 2 and resumes in 3. Passing from
    // one nested routine to the next costs no extra frame.
    EXPECT_EQ(r->marks, (Strings{"outer@0", "inner@2", "answer42@3"}));
    EXPECT_FALSE(r->IsRunning(outer)) << "the handle goes stale when the routine ends";
}

TEST_F(Routines, StopCoroutineAndStopAllCoroutines) {
    Runner* r = MakeRunner();
    Coroutine first = r->StartCoroutine(r->Forever());
    Coroutine second = r->StartCoroutine(r->Forever());
    Frames(2);
    // Two routines, each ticking once in each of the two frames.
    EXPECT_EQ(r->ticks, 4);

    // Keeps the old value, because StopCoroutine empties the variable it is given.
    const Coroutine stale = first;
    r->StopCoroutine(first);
    EXPECT_FALSE(r->IsRunning(stale));
    EXPECT_FALSE(first) << "StopCoroutine clears the caller's handle";
    EXPECT_EQ(r->teardowns, 1);
    Frames(2);
    EXPECT_EQ(r->ticks, 6);
    r->StopCoroutine(first);   // stopping again is harmless

    // A new routine may reuse the slot; the old handle must not reach it.
    Coroutine third = r->StartCoroutine(r->Forever());
    // StopCoroutine writes to its argument and stale is const, so a separate copy is passed.
    Coroutine copyOfStale = stale;
    r->StopCoroutine(copyOfStale);
    EXPECT_TRUE(r->IsRunning(third));

    r->StopAllCoroutines();
    EXPECT_FALSE(r->IsRunning(second));
    EXPECT_FALSE(r->IsRunning(third));
    // One from the first stop and two from this one. The third routine never reached a frame, so
    // ticks stays at 6.
    EXPECT_EQ(r->teardowns, 3);
    Frames(2);
    EXPECT_EQ(r->ticks, 6);
}

TEST_F(Routines, ARoutineCanStopItself) {
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "StopAllCoroutines" : "StopCoroutine(own handle)");
        Runner* r = MakeRunner();
        const uint64_t startFrame = Time::frameCount();
        // The sibling starts afterwards and shows how far the stop reaches: StopAllCoroutines
        // takes it down as well, giving two teardowns, while stopping the own handle leaves it
        // running and gives one.
        r->self = r->StartCoroutine(r->StopsItself(all));
        Coroutine sibling = r->StartCoroutine(r->Forever());
        Frames(3);
        ASSERT_EQ(r->marks.size(), 1u);
        // Frames keep counting across both passes, so the expected mark is relative to the start.
        EXPECT_EQ(r->marks[0], "stopping@" + std::to_string(startFrame + 1));
        EXPECT_EQ(r->IsRunning(sibling), !all);
        EXPECT_EQ(r->teardowns, all ? 2 : 1);
        Destroy(r->gameObject());
        Frames(1);
    }
}

TEST_F(Routines, ARoutineMayHideOrDestroyItsOwnObject) {
    Runner* hider = MakeRunner("Hider");
    Coroutine hide = hider->StartCoroutine(hider->HidesItself());
    // Held through a Ref because the object is gone by the end of frame 1, after which the Ref
    // tests false.
    Ref<Runner> destroyer = MakeRunner("Destroyer");
    Coroutine destroy = destroyer->StartCoroutine(destroyer->DestroysItself());
    Frames(4);
    // The shared trace is compared because the destroyed runner's own marks cannot be read any
    // more.
    EXPECT_EQ(Trace(), (Strings{"Hider:hid@1", "Destroyer:eof@1"}));
    EXPECT_FALSE(hider->IsRunning(hide));
    // Asked through the other runner, since the one that started this routine no longer exists.
    EXPECT_FALSE(hider->IsRunning(destroy));
    EXPECT_FALSE(destroyer);
}

TEST_F(Routines, OwnerStateDecidesWhetherRoutinesGoOn) {
    struct Case {
        const char* name;
        std::function<void(Runner&, GameObject& parent)> act;
        // Whether the routine should survive the action. Disabling the behaviour is the one case
        // here that lets it go on; hiding ends it for good, even if the object is shown again at
        // once.
        bool goesOn;
        bool nested = false;
    };
    const Case cases[] = {
        {"behaviour disabled", [](Runner& r, GameObject&) { r.SetEnabled(false); }, true},
        {"object hidden", [](Runner& r, GameObject&) { r.gameObject()->SetActive(false); }, false},
        {"object hidden and shown again",
         [](Runner& r, GameObject&) {
             r.gameObject()->SetActive(false);
             r.gameObject()->SetActive(true);
         },
         false},
        {"parent hidden", [](Runner&, GameObject& parent) { parent.SetActive(false); }, false},
        {"object destroyed", [](Runner& r, GameObject&) { Destroy(r.gameObject()); }, false},
        {"parent destroyed", [](Runner&, GameObject& parent) { Destroy(&parent); }, false},
        {"behaviour destroyed", [](Runner& r, GameObject&) { Destroy(&r); }, false},
        {"destroyed while nested", [](Runner& r, GameObject&) { Destroy(r.gameObject()); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<GameObject> parent = GameObject::Create("parent");
        Runner* r = MakeRunner("Owner", parent->transform());
        Ref<Runner> ref = r;
        r->StartCoroutine(c.nested ? r->Deep() : r->Forever());
        Frames(2);
        // Taken before the action, so that the difference below counts only frames torn down
        // because of it.
        const int tornDown = FramesTornDown();
        c.act(*r, *parent);
        Frames(3);
        EXPECT_EQ(FramesTornDown() - tornDown, c.goesOn ? 0 : 1);
        if (ref) {
            // Two ticks come before the action, and three more follow if the routine goes on.
            // Where the runner was destroyed there is nothing to read, and the teardown count
            // alone decides.
            EXPECT_EQ(ref->ticks, c.goesOn ? 5 : 2);
        }
        Destroy(parent.get());
        Frames(1);
    }
}

TEST_F(Routines, AnErrorEndsOnlyItsOwnRoutine) {
    struct Case {
        const char* name;
        std::function<Routine(Runner&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"thrown after a wait", [](Runner& r) { return r.Throws(false); }, "routine broke"},
        {"thrown before the first wait", [](Runner& r) { return r.Throws(true); }, "routine broke"},
        {"thrown by a nested routine", [](Runner& r) { return r.Awaits(); }, "routine broke"},
        {"thrown by a wait condition", [](Runner& r) { return r.BadCondition(); }, "condition broke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Three cases expect the same text, so a message left from an earlier case would let a
        // later one pass wrongly.
        Log::ClearCapture();
        Runner* r = MakeRunner("Owner");
        Coroutine steady = r->StartCoroutine(r->Forever());
        Coroutine failing = r->StartCoroutine(c.make(*r));
        Frames(3);
        EXPECT_FALSE(r->IsRunning(failing));
        EXPECT_TRUE(r->IsRunning(steady));
        // The healthy routine ticks in all three frames, including the one in which its neighbour
        // fails.
        EXPECT_EQ(r->ticks, 3);
        EXPECT_TRUE(r->marks.empty()) << "no code after the failure ran";
        EXPECT_TRUE(Log::Contains(std::string("Routine of Runner on 'Owner' ended by an error: ") + c.message));
        Destroy(r->gameObject());
        Frames(1);
    }
}

TEST_F(Routines, InactiveObjectsCannotStartRoutines) {
    Runner* r = MakeRunner("Hidden");
    r->gameObject()->SetActive(false);
    Coroutine handle = r->StartCoroutine(r->Forever());
    // A refused start gives back an empty handle, and asking IsRunning about it simply answers
    // false.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(r->IsRunning(handle));
    EXPECT_TRUE(Log::Contains("couldn't be started because 'Hidden' is inactive"));
}

TEST_F(Routines, RoutinesStartedFromRoutinesSurviveSchedulerGrowth) {
    Runner* r = MakeRunner();
    r->StartCoroutine(r->Fan(600));
    Frames(2);
    // All 600 children are started in frame 0 from inside the running parent, and they and the
    // parent resume in frame 1. A lost or repeated child would change the count.
    EXPECT_EQ(r->finishedChildren, 600);
    EXPECT_EQ(r->marks, (Strings{"fanned@1"}));
}

// ---------------------------------------------------------------- delayed calls

class Caller : public Behaviour {
public:
    std::vector<uint64_t> pings;
    std::vector<uint64_t> pongs;
    void Ping() { pings.push_back(Time::frameCount()); }
    void Pong() { pongs.push_back(Time::frameCount()); }
    void PingOnce() {
        Ping();
        // Cancels the repeating call while that very call is being carried out.
        CancelInvoke<&Caller::PingOnce>();
    }
    void Boom() { throw std::runtime_error("invoke broke"); }
    // Throws something not derived from std::exception, so there is no what() text and the log has
    // to say "unknown exception".
    void Odd() { throw 7; }
};

class DelayedCall : public EngineTest {
protected:
    static Caller* MakeCaller(const std::string& name = "Caller") {
        return GameObject::Create(name)->AddComponent<Caller>();
    }
};

TEST_F(DelayedCall, InvokeCountsScaledSecondsOnExactFrames) {
    Caller* c = MakeCaller();
    c->Invoke<&Caller::Ping>(1.0f);
    c->Invoke<&Caller::Pong>(0.0f);
    EXPECT_TRUE(c->IsInvoking<&Caller::Ping>());
    Frames(70);
    EXPECT_EQ(c->pings, (std::vector<uint64_t>{60}));
    EXPECT_EQ(c->pongs, (std::vector<uint64_t>{1})) << "a zero delay still waits for the next frame";
    EXPECT_FALSE(c->IsInvoking());

    c->Invoke<&Caller::Ping>(1.0f);   // at frame 70
    Frames(30);
    Time::SetTimeScale(0);
    Frames(100);
    EXPECT_EQ(c->pings.size(), 1u) << "frozen while paused";
    Time::SetTimeScale(1);
    Frames(40);
    // Of the second call's 60 frames, 30 pass up to frame 100 and none during the pause up to 200,
    // so it fires 30 frames later, at 230.
    EXPECT_EQ(c->pings, (std::vector<uint64_t>{60, 230}));
}

TEST_F(DelayedCall, InvokeRepeatingKeepsItsRhythmAndPauses) {
    struct Case {
        const char* name;
        float first;
        float rate;
        std::vector<uint64_t> expected;   // over frames 1..80, paused over 41..60
    };
    // With a 0.25 s rate, calls fall due at unpaused frames 30, 45 and 60. The 20 paused frames
    // push the last two to 65 and 80. A zero rate means one call in each frame, but none while
    // paused.
    const Case cases[] = {
        {"every quarter second", 0.5f, 0.25f, {30, 65, 80}},
        {"every frame", 0.6f, 0.0f, {36, 37, 38, 39, 40, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 74,
                                     75, 76, 77, 78, 79, 80}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The expected lists hold absolute frame numbers, so the count has to restart for each
        // case.
        Time::Reset();
        Caller* c = MakeCaller();
        c->InvokeRepeating<&Caller::Ping>(k.first, k.rate);
        Frames(40);
        Time::SetTimeScale(0);
        Frames(20);
        Time::SetTimeScale(1);
        Frames(20);
        EXPECT_EQ(c->pings, k.expected);
        Destroy(c->gameObject());
        Frames(1);
    }
}

TEST_F(DelayedCall, CancelAndIsInvokingNameOneMethod) {
    Caller* c = MakeCaller();
    c->Invoke<&Caller::Ping>(0.5f);
    c->InvokeRepeating<&Caller::Pong>(0.1f, 0.1f);
    c->CancelInvoke<&Caller::Ping>();
    EXPECT_FALSE(c->IsInvoking<&Caller::Ping>());
    EXPECT_TRUE(c->IsInvoking<&Caller::Pong>());
    EXPECT_TRUE(c->IsInvoking());
    Frames(60);
    EXPECT_TRUE(c->pings.empty());
    // A call every 6 frames gives about 10 in 60; the lower bound leaves room for rounding of 0.1
    // s.
    EXPECT_GE(c->pongs.size(), 9u);
    c->CancelInvoke();
    const std::size_t pongs = c->pongs.size();
    Frames(30);
    EXPECT_EQ(c->pongs.size(), pongs);
    EXPECT_FALSE(c->IsInvoking());

    // A repeating call may cancel itself from inside.
    c->InvokeRepeating<&Caller::PingOnce>(0.1f, 0.1f);
    Frames(60);
    EXPECT_EQ(c->pings.size(), 1u);
    EXPECT_FALSE(c->IsInvoking<&Caller::PingOnce>());
}

TEST_F(DelayedCall, CallsDieWithTheirObject) {
    Caller* c = MakeCaller();
    Caller* other = MakeCaller("Other");
    c->Invoke<&Caller::Ping>(0.5f);
    c->InvokeRepeating<&Caller::Pong>(0.1f, 0.1f);
    other->Invoke<&Caller::Ping>(0.5f);
    Destroy(c->gameObject());
    Frames(60);
    // The same method at the same delay on another object still fires, so destroying one caller
    // drops only its own calls.
    EXPECT_EQ(other->pings, (std::vector<uint64_t>{30}));
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);

    // A delayed destroy ends its calls as well.
    Caller* later = MakeCaller("Later");
    later->InvokeRepeating<&Caller::Ping>(0.1f, 0.1f);
    Destroy(later->gameObject(), 0.5f);
    Frames(60);
    // A repeating call does not run out by itself, so zero pending shows that the destroy at 0.5 s
    // removed it.
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCall, FailingCallsAreLoggedAndTheRestRun) {
    Caller* bad = MakeCaller("Bad");
    Caller* good = MakeCaller("Good");
    bad->Invoke<&Caller::Boom>(0.1f);
    bad->Invoke<&Caller::Odd>(0.1f);
    // Due at the same time as the two failing calls and scheduled after them, so it runs only if
    // their exceptions are contained.
    good->Invoke<&Caller::Ping>(0.1f);
    EXPECT_NO_THROW(Frames(10));
    EXPECT_EQ(good->pings.size(), 1u);
    EXPECT_TRUE(Log::Contains("Delayed call on 'Bad' (Caller) failed: invoke broke"));
    EXPECT_TRUE(Log::Contains("Delayed call on 'Bad' (Caller) failed: unknown exception"));
    // The loop is not left half-run: later calls still work.
    good->Invoke<&Caller::Pong>(0.1f);
    Frames(10);
    EXPECT_EQ(good->pongs.size(), 1u);
}

} // namespace
} // namespace rs::test
