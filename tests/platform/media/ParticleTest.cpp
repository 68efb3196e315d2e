/*
 * Drives a ParticleSystem through hand-picked Simulate steps and checks how many particles it
 * holds, whether it still plays and where its particles go. The tests share MakeSystem, which
 * returns a system that stays empty until a test calls Emit or Play. The activation test runs
 * engine frames instead, so that SetActive and the global time scale take part. Expected counts
 * follow from rate times elapsed time plus bursts, limited by capacity and lifetime.
 */
#include "platform/core/EngineTestSupport.h"
#include "platform/media/ParticleSystem.h"

namespace rs::test {
namespace {

constexpr float kStep = 0.25f;   // exact in binary: emission counts come out whole

class MediaParticles : public EngineTest {
protected:
    // The time scale is global, so a test that ended while it was zero would leave the clock
    // frozen for the next one.
    ~MediaParticles() override { Time::SetTimeScale(1); }

    // A quiet system: nothing until the test asks.
    static ParticleSystem* MakeSystem(int maxParticles = 1000) {
        // The settings are made before the scope closes, so playOnAwake is already off when it
        // ends.
        BuildScope build;
        auto* ps = GameObject::Create("Effect")->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->emissionRate = 0;
        ps->SetMaxParticles(maxParticles);
        return ps;
    }
};

TEST_F(MediaParticles, BurstIsCappedByCapacityAndDiesAtTheEndOfItsLifetime) {
    // Capacity wins over the request: 30 asked of a capacity of 20 leaves 20, and a capacity of
    // zero accepts the call but holds nothing.
    const struct {
        int capacity;
        int burst;
        int expected;
    } cases[] = {{100, 30, 30}, {20, 30, 20}, {0, 5, 0}};
    for (const auto& c : cases) {
        ParticleSystem* ps = MakeSystem(c.capacity);
        ps->lifetime = 1.0f;
        ps->Emit(c.burst);
        EXPECT_EQ(ps->particleCount(), c.expected) << "capacity " << c.capacity;
        ps->Simulate(0.75f);
        EXPECT_EQ(ps->particleCount(), c.expected) << "still alive before the lifetime";
        // Together the two steps reach 1.25 s, past the 1 s lifetime, while the first alone stops
        // short of it.
        ps->Simulate(0.5f);
        EXPECT_EQ(ps->particleCount(), 0) << "every particle dies at its lifetime";
    }
}

TEST_F(MediaParticles, EmissionRateStopAndClear) {
    ParticleSystem* ps = MakeSystem();
    ps->emissionRate = 10;
    ps->lifetime = 100;
    ps->burstCount = 3;
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 3) << "the cycle's burst comes with Play";
    // Four steps make one second, so the rate adds 10 to the burst of 3. Each step is worth 2.5
    // particles, so the fraction has to carry over between steps for the total to reach 13.
    for (int i = 0; i < 4; ++i) ps->Simulate(kStep);
    EXPECT_EQ(ps->particleCount(), 13);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    // Two more seconds would add 20 particles if the rate still applied, and the 100 s lifetime
    // rules out expiry hiding them.
    for (int i = 0; i < 8; ++i) ps->Simulate(kStep);
    EXPECT_EQ(ps->particleCount(), 13) << "stopping keeps the live particles and emits no more";

    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(2);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0) << "Stop with clear removes them at once";
}

TEST_F(MediaParticles, OneCycleEffectEndsAfterItsDurationAndLoopingRebursts) {
    ParticleSystem* once = MakeSystem();
    once->looping = false;
    once->duration = 1.0f;
    once->emissionRate = 4;
    once->lifetime = 0.5f;
    once->Play();
    // The steps add up to exactly the 1 s duration, so emission is over while particles born near
    // the end still have part of their 0.5 s to live.
    for (int i = 0; i < 4; ++i) once->Simulate(kStep);
    EXPECT_FALSE(once->isEmitting());
    EXPECT_TRUE(once->isPlaying()) << "playing while its last particles live";
    for (int i = 0; i < 4; ++i) once->Simulate(kStep);
    EXPECT_EQ(once->particleCount(), 0);
    EXPECT_FALSE(once->isPlaying());

    ParticleSystem* loop = MakeSystem();
    loop->duration = 1.0f;
    loop->burstCount = 5;
    loop->lifetime = 100;
    loop->Play();
    // Bursts fall at 0, 1 and 2 s, giving 3 * 5 = 15; allowing one burst per Simulate call would
    // stop at 10.
    loop->Simulate(2.5f);   // one long frame crosses two cycle starts
    EXPECT_EQ(loop->particleCount(), 15);
}

TEST_F(MediaParticles, SameSeedSameParticlesAndGravityPullsDown) {
    ParticleSystem* a = MakeSystem();
    ParticleSystem* b = MakeSystem();
    for (ParticleSystem* ps : {a, b}) {
        // The seed has to be set before Emit, and both systems get the same calls in the same
        // order, or the positions compared below could differ.
        ps->SetSeed(42);
        ps->startSpeed = 3;
        ps->gravityModifier = 1;
        ps->lifetime = 10;
        ps->coneAngle = 30;
        ps->Emit(10);
        ps->Simulate(0.5f);
    }
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(a->particle(i).position, b->particle(i).position) << i;
        // Started upwards at 3 m/s inside a 30 degree cone; half a second of gravity turns it.
        const float vy = a->particle(i).velocity.y;
        // A launch leaning the full 30 degrees has 3 * cos 30 = 2.598 m/s upwards, a straight one
        // the whole 3. Gravity takes 4.905 in half a second, so vy lies between about -2.307 and
        // -1.905, with 1e-4 for float rounding.
        EXPECT_GE(vy, 3 * std::cos(30 * Mathf::Deg2Rad) - 9.81f * 0.5f - 1e-4f) << i;
        EXPECT_LE(vy, 3 - 9.81f * 0.5f + 1e-4f) << i;
    }
    EXPECT_NE(a->particle(0).position, a->particle(1).position) << "particles spread out";
}

TEST_F(MediaParticles, PlaysOnActivationAndFreezesWhilePaused) {
    GameObject* holder = nullptr;
    ParticleSystem* ps = nullptr;
    {
        BuildScope build;
        holder = GameObject::Create("Foam");
        ps = holder->AddComponent<ParticleSystem>();
        ps->burstCount = 8;
        ps->emissionRate = 0;
        ps->lifetime = 1;
        holder->SetActive(false);
    }
    EXPECT_EQ(ps->particleCount(), 0);
    holder->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 8);

    Time::SetTimeScale(0);
    // Ten steps are 2.5 s, well past the 1 s lifetime, so the 8 survive only because the scaled
    // clock stands still. The five frames after unpausing give 1.25 s, enough to expire them.
    Frames(10, kStep);
    EXPECT_EQ(ps->particleCount(), 8) << "the paused clock holds the effect";
    Time::SetTimeScale(1);
    Frames(5, kStep);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(MediaParticles, NonsenseSettingsAreSurvived) {
    Log::SetStderr(false);
    ParticleSystem* ps = MakeSystem();
    ps->SetMaxParticles(-5);
    EXPECT_EQ(ps->maxParticles(), 0);
    // A usable capacity is set again so that the cap is what bounds the infinite rate below.
    ps->SetMaxParticles(10);
    ps->emissionRate = std::numeric_limits<float>::infinity();
    ps->duration = 0;
    ps->lifetime = std::nanf("");
    ps->Play();
    ps->Simulate(1.0f);
    EXPECT_LE(ps->particleCount(), 10);
    ps->Simulate(std::nanf(""));
    ps->Simulate(-1.0f);
    EXPECT_LE(ps->particleCount(), 10);
}

} // namespace
} // namespace rs::test
