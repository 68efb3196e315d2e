#pragma once

#include <array>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/media/AudioClip.h"

namespace rs {

// Plays clips on an object: one main voice (Play, looping music) and a few overlapping one-shot
// voices (effects). Voices advance in real time like real audio, so a paused game clock does not
// freeze them; only Pause or the listener's pause does. The mixer reads the voices from here.
class AudioSource final : public Behaviour {
public:
    static constexpr std::size_t maxOneShots = 8;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double time = 0;         // seconds into the clip
        float volumeScale = 1;
        bool active = false;
    };

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip does not touch a voice already playing the old one.
    void SetClip(std::shared_ptr<AudioClip> clip) { clip_ = std::move(clip); }
    float volume() const { return volume_; }
    void SetVolume(float volume);   // clamped to 0..1; non-finite refused
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);     // clamped to 0..3; non-finite refused
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;

    // Restarts the main voice from the start of `clip`; one-shots keep going.
    void Play();
    // Plays `clip` once on a voice of its own, overlapping everything else on this source. When
    // every one-shot voice is busy the oldest is cut.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    // Ends the main voice and every one-shot.
    void Stop();
    void Pause() { paused_ = true; }
    void UnPause() { paused_ = false; }

    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main voice in seconds (0 when it is not playing).
    double time() const { return main_.active ? main_.time : 0.0; }
    void SetTime(double seconds);
    std::size_t oneShotCount() const;
    const Voice& mainVoice() const { return main_; }
    const std::array<Voice, maxOneShots>& oneShots() const { return oneShots_; }
    // What the mixer multiplies this source's samples by: volume, mute and the master volume.
    float EffectiveVolume() const;

    // Moves every voice on by `seconds` of real time (scaled by pitch); Update does this each
    // frame with the unscaled frame time.
    void Advance(double seconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void RecordEvent(const char* event, const AudioClip* clip, float volume) const;

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool paused_ = false;
    Voice main_;
    std::array<Voice, maxOneShots> oneShots_;
    std::array<uint64_t, maxOneShots> oneShotOrder_{};
    uint64_t nextOrder_ = 0;
};

} // namespace rs
