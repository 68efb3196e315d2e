#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"

namespace rs {

// A CPU particle effect: particles are born at the object (in its local space), fly off inside a
// cone around local up, fall with gravity and die at the end of their lifetime. Storage is sized
// once by maxParticles, so a running effect never allocates. The same seed gives the same
// particles on every run.
class ParticleSystem final : public Behaviour {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        Color color;
        float size = 1;
        float age = 0;
        float lifetime = 1;
    };

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;        // seconds of one emission cycle
    float emissionRate = 10.0f;   // particles per second while playing
    int burstCount = 0;           // emitted at the start of every cycle
    float lifetime = 1.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    float gravityModifier = 0.0f; // multiples of 9.81 m/s^2, downwards
    float coneAngle = 25.0f;      // degrees off local up
    Color startColor = Color::white();

    int maxParticles() const { return int(capacity_); }
    // Resizes the storage (the only allocation); live particles past the new size are dropped.
    void SetMaxParticles(int count);
    uint64_t seed() const { return seed_; }
    void SetSeed(uint64_t seed);

    // Starts a cycle (with its burst) unless already emitting.
    void Play();
    // Stops emitting; live particles finish their lives. With `clear` they go at once.
    void Stop(bool clear = false);
    void Clear() { live_ = 0; }
    // Emits `count` particles now, playing or not, up to the free capacity.
    void Emit(int count);

    // Emitting, or a finished one-shot effect whose last particles are still alive.
    bool isPlaying() const { return emitting_ || (playing_ && live_ > 0); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return int(live_); }
    float time() const { return cycleTime_; }
    const Particle& particle(int index) const { return particles_[std::size_t(index)]; }

    // Advances the effect by `seconds`; Update does this with the scaled frame time.
    void Simulate(float seconds);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Spawn();

    std::vector<Particle> particles_;   // capacity_ elements; the first live_ are alive
    std::size_t capacity_ = 1000;
    std::size_t live_ = 0;
    RandomSource random_;
    uint64_t seed_ = 0x9a271c1eULL;
    bool playing_ = false;    // a cycle was started and not stopped
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;      // fractional particles owed by the emission rate
};

} // namespace rs
