/*
 * Checks keyframe clips on their own, then whole animators that pick states and write poses to
 * transforms. The clip tests call WrapTime and Evaluate directly. The animator tests build a
 * controller, attach it to a small rig, set parameters and step quarter-second frames, then read
 * the state name, the state time and the posed transform. Entering a state through a transition
 * uses up that frame and leaves the new state at time zero, and the expected times count on this.
 * Log output and time scale are global, so tests that change them put them back.
 */
#include <memory>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"

namespace rs::test {
namespace {

using Mode = AnimatorConditionMode;
using Prop = AnimatedProperty;

constexpr float kFrame = 0.25f;   // exact in binary, so state times add up without drift

// Evaluate returns four components for every property; positions use the first three.
Vector3 Xyz(const Vector4& v) { return {v.x, v.y, v.z}; }

struct SampleCase {
    float time;
    Vector3 expected;
};

TEST(MediaAnimationClip, SamplesLinearlyBetweenKeysAndHoldsTheEnds) {
    AnimationClip clip("slide");
    clip.AddKey("", Prop::LocalPosition, 1, {2, 0, 0})
        .AddKey("", Prop::LocalPosition, 0, {0, 0, 0})   // out of order on purpose
        .AddKey("", Prop::LocalPosition, 2, {2, 4, 0});
    // Keys with the same path and property share one track, whatever order they are added in.
    ASSERT_EQ(clip.tracks().size(), 1u);
    EXPECT_FLOAT_EQ(clip.length(), 2.0f) << "length defaults to the last key";

    // At 0.5 the sample is halfway between the first two keys, so x = 1; at 1.5 it is halfway
    // between the last two, so y = 2. At 3.0 the time is past the end and the last key holds.
    const SampleCase cases[] = {
        {0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1.0f, {2, 0, 0}}, {1.5f, {2, 2, 0}}, {2.0f, {2, 4, 0}}, {3.0f, {2, 4, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(ApproxEqual(Xyz(clip.Evaluate(clip.tracks()[0], clip.WrapTime(c.time))), c.expected))
            << "t=" << c.time;
    }
}

TEST(MediaAnimationClip, LoopingClipWrapsAndNonLoopingClamps) {
    AnimationClip clip("pulse", 2.0f, true);
    // The end of a loop counts as its start, so 2.0 gives 0, and 5.0 is two passes plus 1.
    // Negative time is clamped to 0, not wrapped round to 1.
    const struct {
        float time;
        float wrapped;
    } loopCases[] = {{0.5f, 0.5f}, {2.0f, 0.0f}, {2.5f, 0.5f}, {5.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& c : loopCases) EXPECT_FLOAT_EQ(clip.WrapTime(c.time), c.wrapped) << "t=" << c.time;
    clip.SetLoop(false);
    EXPECT_FLOAT_EQ(clip.WrapTime(5.0f), 2.0f);
}

TEST(MediaAnimationClip, RotationsTakeTheShortWayAndBadKeysAreRefused) {
    // Keeps the warnings this test provokes off the console. The setting is global, so it is
    // turned back on at the end.
    Log::SetStderr(false);
    AnimationClip clip("turn");
    clip.AddKey("", 0, Quaternion::identity()).AddKey("", 1, Quaternion::Euler(0, 90, 0));
    // Same end rotation keyed the long way round (-270): still a 45 degree half-way turn.
    AnimationClip longWay("turn2");
    // Turning -270 reaches the same orientation as 90, but its quaternion has the opposite sign:
    // about (0, -0.707, 0, -0.707). Blending from identity without correcting the sign would pass
    // through -135 degrees halfway instead of 45.
    longWay.AddKey("", 0, Quaternion::identity()).AddKey("", 1, Quaternion::Euler(0, -270, 0));
    for (const AnimationClip* c : {&clip, &longWay}) {
        // For a rotation track the four components are the quaternion's x, y, z and w.
        const Vector4 mid = c->Evaluate(c->tracks()[0], 0.5f);
        EXPECT_NEAR(Quaternion::Angle(Quaternion(mid.x, mid.y, mid.z, mid.w), Quaternion::Euler(0, 45, 0)), 0, 0.01f);
    }

    // One key has a bad time and the other a bad value. Either would have started a scale track,
    // so a count still at one proves both were refused.
    clip.AddKey("", Prop::LocalScale, std::nanf(""), Vector3::one())
        .AddKey("", Prop::LocalScale, 0, {1, std::numeric_limits<float>::infinity(), 1});
    EXPECT_EQ(clip.tracks().size(), 1u) << "non-finite keys must not make a track";
    Log::SetStderr(true);
}

// Builds the rigs the game uses: a parent with the animator, and children the clips address.
class MediaAnimator : public EngineTest {
protected:
    // Runs even when a test stops early on a failed assertion, so a paused clock cannot leak into
    // the next test.
    ~MediaAnimator() override { Time::SetTimeScale(1); }

    // Creates the children before the animator and its controller, so the paths the clips address
    // already exist. Without a childPath the rig is a single object.
    Animator* MakeRig(const std::shared_ptr<AnimatorController>& controller, const char* childPath = nullptr) {
        GameObject* root = GameObject::Create("Rig");
        if (childPath) {
            // "Arm/Bar" makes Arm under the rig and Bar under Arm.
            std::string path(childPath);
            Transform* parent = root->transform();
            std::size_t start = 0;
            // For "Arm/Bar" the first pass takes characters 0 to 2 and moves start to 4; the
            // second finds no slash, takes "Bar" and moves start to 8, past the size of 7, which
            // ends the loop.
            while (start <= path.size()) {
                std::size_t slash = path.find('/', start);
                // Without this, npos + 1 would wrap start back to 0 and the loop would never end.
                if (slash == std::string::npos) slash = path.size();
                parent = GameObject::Create(path.substr(start, slash - start), parent)->transform();
                start = slash + 1;
            }
        }
        auto* animator = root->AddComponent<Animator>();
        animator->SetController(controller);
        return animator;
    }
    void Step(int frames = 1) { Frames(frames, kFrame); }
};

TEST_F(MediaAnimator, GateOpensWhenBoolIsSetAndStaysOpen) {
    auto closed = std::make_shared<AnimationClip>("GateClosed");
    closed->AddKey("Arm/Bar", Prop::LocalEulerAngles, 0, {0, 0, 0});
    auto open = std::make_shared<AnimationClip>("GateOpen");
    open->AddKey("Arm/Bar", Prop::LocalEulerAngles, 0, {0, 0, 0}).AddKey("Arm/Bar", Prop::LocalEulerAngles, 1, {0, 0, 80});
    auto controller = std::make_shared<AnimatorController>("Gate");
    // States are added before the transition, because a transition into a state that does not
    // exist is refused when it is added.
    controller->AddParameter("Open", AnimatorParameterType::Bool)
        .AddState("Closed", closed)
        .AddState("Opening", open)
        .AddTransition({"Closed", "Opening", {{"Open", Mode::If, 0}}});

    Animator* gate = MakeRig(controller, "Arm/Bar");
    Transform* bar = gate->transform()->Find("Arm/Bar");
    ASSERT_NE(bar, nullptr);
    Step(4);
    EXPECT_EQ(gate->currentStateName(), "Closed");
    EXPECT_NEAR(bar->localEulerAngles().z, 0, 1e-3f);

    gate->SetBool("Open", true);
    // This frame only takes the transition, leaving Opening at time 0. The next two bring it to
    // 0.5 s, where the bar is at half of 80 degrees.
    Step(1);
    EXPECT_EQ(gate->currentStateName(), "Opening");
    Step(2);   // half way through the one-second clip
    EXPECT_NEAR(bar->localEulerAngles().z, 40, 0.01f);
    Step(20);
    EXPECT_EQ(gate->currentStateName(), "Opening");
    EXPECT_NEAR(bar->localEulerAngles().z, 80, 0.01f) << "a non-looping clip holds its last pose";
    // The time keeps counting after the pose stops: 22 frames of 0.25 s make 5.5 passes of a
    // one-second clip.
    EXPECT_GT(gate->normalizedTime(), 1.0f);
}

TEST_F(MediaAnimator, IntegerStatePicksThePoseClip) {
    auto controller = std::make_shared<AnimatorController>("Mechanic");
    controller->AddParameter("state", AnimatorParameterType::Int);
    const char* names[] = {"Idle", "Walk", "Work", "Crouch"};
    for (int i = 0; i < 4; ++i) {
        auto clip = std::make_shared<AnimationClip>(names[i], 1.0f, true);
        // The single key puts the hand at x = i, so its position tells which clip is writing the
        // pose.
        clip->AddKey("Hand", Prop::LocalPosition, 0, {float(i), 0, 0});
        controller->AddState(names[i], clip);
        // These fire from whichever state is current, as the jumps between cases show, but must
        // not re-enter the state they lead to while the value stays the same.
        controller->AddTransition({"", names[i], {{"state", Mode::Equals, float(i)}}});
    }
    Animator* mechanic = MakeRig(controller, "Hand");
    Transform* hand = mechanic->transform()->Find("Hand");

    // No transition matches 9, so Crouch stays. The list ends by moving from Idle to Work, which
    // starts Work at time 0 for the check after the loop.
    const struct {
        int state;
        const char* expected;
        float handX;
    } cases[] = {{2, "Work", 2}, {1, "Walk", 1}, {3, "Crouch", 3}, {9, "Crouch", 3}, {0, "Idle", 0}, {2, "Work", 2}};
    for (const auto& c : cases) {
        mechanic->SetInteger("state", c.state);
        Step(1);
        EXPECT_EQ(mechanic->currentStateName(), c.expected) << "state " << c.state;
        EXPECT_FLOAT_EQ(hand->localPosition().x, c.handX) << "state " << c.state;
        EXPECT_EQ(mechanic->GetInteger("state"), c.state);
    }
    // Holding the same value must not restart the state every frame.
    Step(2);
    EXPECT_FLOAT_EQ(mechanic->stateTime(), 2 * kFrame);
}

TEST_F(MediaAnimator, ThresholdConditionsCompareLikeTheirMode) {
    auto controller = std::make_shared<AnimatorController>();
    // States may have no clip; here only the choice of state matters.
    controller->AddState("Off", nullptr).AddState("On", nullptr);
    // Values equal to the threshold are included because Greater and Less are strict. Bool cases
    // carry their value as 0 or 1.
    const struct {
        AnimatorParameterType type;
        Mode mode;
        float threshold;
        float value;
        bool fires;
    } cases[] = {
        {AnimatorParameterType::Int, Mode::Greater, 2, 3, true},   {AnimatorParameterType::Int, Mode::Greater, 2, 2, false},
        {AnimatorParameterType::Int, Mode::Less, 2, 1, true},      {AnimatorParameterType::Int, Mode::NotEqual, 2, 2, false},
        {AnimatorParameterType::Float, Mode::Greater, 0.5f, 0.75f, true},
        {AnimatorParameterType::Float, Mode::Less, 0.5f, 0.5f, false},
        {AnimatorParameterType::Bool, Mode::IfNot, 0, 0, true},    {AnimatorParameterType::Bool, Mode::IfNot, 0, 1, false},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps the shared controller free of "p" and of the transitions
        // added for earlier cases.
        auto ctl = std::make_shared<AnimatorController>(*controller);
        ctl->AddParameter("p", c.type).AddTransition({"Off", "On", {{"p", c.mode, c.threshold}}});
        Animator* a = MakeRig(ctl);
        // The setter has to match the declared type, since a mismatch logs a warning.
        if (c.type == AnimatorParameterType::Float) a->SetFloat("p", c.value);
        else if (c.type == AnimatorParameterType::Int) a->SetInteger("p", int(c.value));
        else a->SetBool("p", c.value != 0);
        // Advanced directly, so the rigs left over from earlier cases are not stepped along with
        // it.
        a->Advance(kFrame);
        EXPECT_EQ(a->IsInState("On"), c.fires) << "mode " << int(c.mode) << " threshold " << c.threshold << " value "
                                               << c.value;
    }
}

TEST_F(MediaAnimator, TriggerIsConsumedOnceAndExitTimeReturns) {
    auto fill = std::make_shared<AnimationClip>("Fill", 1.0f);
    fill->AddKey("Hose", Prop::LocalPosition, 0, {0, 0, 0}).AddKey("Hose", Prop::LocalPosition, 1, {0, 0, 1});
    auto controller = std::make_shared<AnimatorController>("Attendant");
    // The way back has no conditions: it fires on exit time alone, at 1.0, one full pass of the
    // clip.
    controller->AddParameter("Go", AnimatorParameterType::Trigger)
        .AddState("Idle", nullptr)
        .AddState("Fill", fill)
        .AddTransition({"Idle", "Fill", {{"Go", Mode::Trigger, 0}}})
        .AddTransition({"Fill", "Idle", {}, true, 1.0f});
    Animator* attendant = MakeRig(controller, "Hose");

    attendant->SetTrigger("Go");
    Step(1);
    EXPECT_EQ(attendant->currentStateName(), "Fill");
    EXPECT_FALSE(attendant->GetBool("Go")) << "the transition spends the trigger";
    // Fill was entered at time 0, so the fourth frame brings it to 1.0 s and the exit time is met
    // in that same frame.
    Step(4);
    EXPECT_EQ(attendant->currentStateName(), "Idle") << "exit time returns once the clip has played";
    Step(8);
    EXPECT_EQ(attendant->currentStateName(), "Idle") << "a spent trigger does not fire again";

    // A trigger set and reset before any frame never fires.
    attendant->SetTrigger("Go");
    attendant->ResetTrigger("Go");
    Step(1);
    EXPECT_EQ(attendant->currentStateName(), "Idle");
}

TEST_F(MediaAnimator, FrozenWhilePausedAndWhileDisabled) {
    auto pulse = std::make_shared<AnimationClip>("Pulse", 1.0f, true);
    pulse->AddKey("", Prop::LocalScale, 0, Vector3::one())
        .AddKey("", Prop::LocalScale, 0.5f, Vector3::one() * 1.2f)
        .AddKey("", Prop::LocalScale, 1, Vector3::one());
    auto controller = std::make_shared<AnimatorController>("Highlight");
    controller->AddState("Pulse", pulse);
    Animator* highlight = MakeRig(controller);
    Step(5);   // 1.25 s: wrapped into the second pass
    EXPECT_FLOAT_EQ(highlight->normalizedTime(), 1.25f);
    // 1.25 wraps to 0.25 within the clip, halfway between scale 1 and 1.2, hence 1.1.
    // normalizedTime itself is not wrapped.
    EXPECT_NEAR(highlight->transform()->localScale().x, 1.1f, 1e-5f);

    // Frames still run, but each adds no game time.
    Time::SetTimeScale(0);
    Step(10);
    EXPECT_FLOAT_EQ(highlight->normalizedTime(), 1.25f) << "paused game, frozen animator";
    Time::SetTimeScale(1);

    highlight->SetEnabled(false);
    Step(10);
    EXPECT_FLOAT_EQ(highlight->normalizedTime(), 1.25f) << "a disabled animator does not advance";
    EXPECT_NEAR(highlight->transform()->localScale().x, 1.1f, 1e-5f);

    // Enabling again starts the rig from the top.
    highlight->SetEnabled(true);
    // Had the old time been kept, this frame would give 1.5; 0.25 shows that the state started
    // over.
    Step(1);
    EXPECT_FLOAT_EQ(highlight->normalizedTime(), 0.25f);
}

TEST_F(MediaAnimator, RigDisabledInItsSceneStartsMovingWhenEnabled) {
    auto move = std::make_shared<AnimationClip>("Move", 1.0f);
    move->AddKey("", Prop::LocalPosition, 0, {0, 0, 0}).AddKey("", Prop::LocalPosition, 1, {0, 0, 4});
    auto controller = std::make_shared<AnimatorController>("Shower");
    controller->AddState("Move", move);
    Animator* rig = nullptr;
    {
        BuildScope build;
        rig = GameObject::Create("Shower")->AddComponent<Animator>();
        rig->SetController(controller);
        // Disabled before the scope closes, so the animator has not run a single frame by the time
        // it is enabled.
        rig->SetEnabled(false);
    }
    Step(4);
    EXPECT_EQ(rig->transform()->localPosition(), Vector3::zero());
    rig->SetEnabled(true);
    // The starting state advances on its very first frame, unlike one entered by a transition, so
    // two frames reach 0.5 s and half of the 4 units.
    Step(2);
    EXPECT_FLOAT_EQ(rig->transform()->localPosition().z, 2.0f);
}

TEST_F(MediaAnimator, BadNamesWarnOnceAndNeverBreakTheAnimator) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("Open", AnimatorParameterType::Bool).AddState("Idle", nullptr);
    // A transition into a state that does not exist is refused when it is added.
    controller->AddTransition({"Idle", "Nowhere", {{"Open", Mode::If, 0}}});
    EXPECT_TRUE(controller->transitions().empty());
    Animator* a = MakeRig(controller);

    // Drops whatever was logged during setup, so the count below covers only the calls that
    // follow.
    Log::ClearCapture();
    EXPECT_FALSE(a->GetBool("Missing"));
    a->SetBool("Missing", true);
    EXPECT_TRUE(a->GetBool("Missing")) << "an unknown name becomes a parameter";
    // A Bool parameter still accepts and returns the integer; the two mismatched sets together
    // give a single warning.
    a->SetInteger("Open", 3);
    a->SetInteger("Open", 4);
    EXPECT_EQ(a->GetInteger("Open"), 4);
    // A failed Play returns false and leaves the current state alone.
    EXPECT_FALSE(a->Play("Nowhere"));
    EXPECT_EQ(a->currentStateName(), "Idle");
    int warnings = 0;
    for (const LogEntry& e : Log::Drain()) warnings += e.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(warnings, 3) << "one for the new name, one for the type mix-up, one for the missing state";

    // No controller at all: parameters still work, nothing advances, nothing crashes.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(bare->GetFloat("speed"), 2.5f);
    Step(2);
    EXPECT_EQ(bare->currentStateName(), "");
}

TEST_F(MediaAnimator, OneControllerDrivesManyAnimatorsIndependently) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("On", AnimatorParameterType::Bool)
        .AddState("A", nullptr)
        .AddState("B", nullptr)
        .AddTransition({"A", "B", {{"On", Mode::If, 0}}});
    // The controller is shared and holds only the definition; parameter values and the current
    // state belong to each animator, so setting "On" for one leaves the other in A.
    Animator* first = MakeRig(controller);
    Animator* second = MakeRig(controller);
    first->SetBool("On", true);
    Step(1);
    EXPECT_EQ(first->currentStateName(), "B");
    EXPECT_EQ(second->currentStateName(), "A");
    // Play needs no parameter and no frame: the state changes at once, starting at the given
    // fraction of its length.
    EXPECT_TRUE(second->Play("B", 0.5f));
    EXPECT_FLOAT_EQ(second->normalizedTime(), 0.5f);
}

} // namespace
} // namespace rs::test
