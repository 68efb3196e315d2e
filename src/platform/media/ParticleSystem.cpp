/*
 * Simulates particles in a fixed-capacity buffer whose first live_ entries are the living ones.
 * Update passes the frame time to Simulate, which ages and moves the living first and emits
 * afterwards, so new particles start at the origin with age 0. emitting_ says whether a cycle is
 * running; playing_ outlasts it until a later step finds no particle left, unless Stop clears both
 * at once.
 */
#include "platform/media/ParticleSystem.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"

namespace rs {
namespace {

constexpr int maxCapacity = 100000;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0 || count > maxCapacity) {
        int clamped = count < 0 ? 0 : maxCapacity;
        Log::Warning("ParticleSystem '", name(), "': max particles ", count, " out of range; using ", clamped);
        count = clamped;
    }
    capacity_ = std::size_t(count);
    // Shrinking cuts off the tail of the buffer. Since order is not kept, those need not be the
    // oldest particles.
    particles_.resize(capacity_);
    if (live_ > capacity_) live_ = capacity_;
}

void ParticleSystem::SetSeed(uint64_t seed) {
    seed_ = seed;
    random_.Seed(seed);
}

void ParticleSystem::Play() {
    // A second call during a cycle does not restart it. Once emission has ended, a new cycle may
    // start while old particles are still fading.
    if (emitting_) return;
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitting_ = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    if (particles_.size() != capacity_) particles_.resize(capacity_);   // first use before Awake
    // Requests beyond the free room are dropped without a message, and a negative count spawns
    // nothing.
    for (int i = 0; i < count && live_ < capacity_; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    // A direction in the cone around +Y: uniform azimuth, polar angle up to coneAngle.
    const float polar = random_.Range(0.0f, Mathf::Clamp(Finite(coneAngle, 0), 0, 180)) * Mathf::Deg2Rad;
    const float azimuth = random_.Range(0.0f, 2 * Mathf::PI);
    const Vector3 dir(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
    Particle& p = particles_[live_++];
    p.position = Vector3::zero();
    p.velocity = dir * Finite(startSpeed, 0);
    p.color = startColor;
    p.size = Finite(startSize, 1);
    p.age = 0;
    // A NaN lifetime would make the age test in Simulate false for good; as 0, the particle goes
    // at the next step.
    p.lifetime = Finite(lifetime, 0);
}

void ParticleSystem::Simulate(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;

    // Age and move; the dead are replaced by the last live particle, so order is not kept.
    const Vector3 gravity(0, -9.81f * Finite(gravityModifier, 0), 0);
    // i stays put after a removal, because the slot now holds a particle that has not been aged
    // yet.
    for (std::size_t i = 0; i < live_;) {
        Particle& p = particles_[i];
        p.age += seconds;
        if (p.age >= p.lifetime) {
            p = particles_[--live_];
            continue;
        }
        // Velocity changes before position: from rest, with modifier 1, a 0.1 s step gives -0.981
        // and moves the particle by -0.0981.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        ++i;
    }

    if (!emitting_) {
        if (live_ == 0) playing_ = false;
        return;
    }
    // Without this floor, a looping system with duration 0 would take steps of 0 and never leave
    // the loop below.
    const float cycle = Finite(duration, 0) > 0.01f ? duration : 0.01f;
    float remaining = seconds;
    while (remaining > 0 && emitting_) {
        // Steps end at the cycle boundary, so bursts fall there: with a cycle of 1 at time 0.9, a
        // 0.3 s frame runs 0.1, the burst, then 0.2.
        const float step = Mathf::Min(remaining, cycle - cycleTime_);
        emitDebt_ += Mathf::Max(Finite(emissionRate, 0), 0.0f) * step;
        // Never cast more than the free room: a huge rate would overflow the int.
        const int due = int(Mathf::Min(emitDebt_, float(capacity_ - live_)));
        // The fraction carries over: rate 10 at 0.025 s per frame owes 0.25 each time, so a
        // particle appears every fourth frame.
        emitDebt_ -= float(due);
        Emit(due);
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (looping) {
                cycleTime_ = 0;
                if (burstCount > 0) Emit(burstCount);
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
    // Owed fractions never exceed one particle, so a full buffer does not bank a flood.
    if (live_ >= capacity_) emitDebt_ = Mathf::Min(emitDebt_, 1.0f);
}

void ParticleSystem::Awake() {
    if (particles_.size() != capacity_) particles_.resize(capacity_);
    random_.Seed(seed_);
}

void ParticleSystem::OnEnable() {
    if (!playOnAwake) return;
    Clear();
    // Play returns early while emitting_ is set, so it is cleared to force a fresh cycle.
    emitting_ = false;
    Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("looping", looping);
    visitor.Field("duration", duration, 0.01, 3600);
    visitor.Field("emissionRate", emissionRate, 0, 10000);
    visitor.Field("burstCount", burstCount, 0, 10000);
    visitor.Field("lifetime", lifetime, 0, 3600);
    visitor.Field("startSpeed", startSpeed, -1000, 1000);
    visitor.Field("startSize", startSize, 0, 1000);
    visitor.Field("gravityModifier", gravityModifier, -100, 100);
    visitor.Field("coneAngle", coneAngle, 0, 180);
    visitor.Field("startColor", startColor);
    // Goes through the setter so that the buffer size and live_ follow the new capacity.
    visitor.Property("maxParticles", [this] { return int(capacity_); }, [this](int n) { SetMaxParticles(n); });
    visitor.ReadOnly("isPlaying", isPlaying());
    visitor.ReadOnly("particleCount", int(live_));
}

} // namespace rs
