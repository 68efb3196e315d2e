#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/media/AudioClip.h"

namespace rs {

class World;

// Turns the game's voices into an output stream. The game thread hands over a snapshot of every
// playing voice once a frame (Submit); the audio thread pulls samples (Mix) and never looks at a
// game object. Between snapshots the mixer runs each voice on by itself, and it only jumps to the
// game's position on a restart or when the two have drifted far apart, so a frame's jitter never
// becomes a click.
class AudioMixer {
public:
    // Voices in one snapshot; the quietest beyond this are not heard.
    static constexpr std::size_t maxVoices = 64;
    // Further apart than this and the mixer follows the game (a seek, a long hitch).
    static constexpr double resyncSeconds = 0.25;
    // A voice younger than this when first seen is played from its start: the frame of lag is
    // below the device latency, and the attack of a click is the part that matters.
    static constexpr double startSlackSeconds = 0.1;
    // Volume changes, pauses and stops ramp over this long instead of stepping.
    static constexpr double rampSeconds = 0.005;
    // Output below this level passes untouched; above it is eased in under 1.
    static constexpr float limiterKnee = 0.8f;

    struct VoiceState {
        uint64_t key = 0;   // stable while the voice plays: source id and voice slot
        std::shared_ptr<const AudioClip> clip;
        double time = 0;    // seconds into the clip
        float gain = 1;     // source volume x master x one-shot scale; 0 when muted
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };

    // `channels` 1 or 2 (anything else is treated as 2); a bad rate becomes 44100.
    explicit AudioMixer(int sampleRate = AudioClip::defaultSampleRate, int channels = 2);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Game thread: every playing voice of every AudioSource of the world, paused ones included.
    static std::vector<VoiceState> Collect(const World& world);
    // Game thread: replaces the previous snapshot. Voices absent from it fade out.
    void Submit(std::vector<VoiceState> voices);

    // Audio thread: writes `frames` interleaved frames of `channels()` floats, never beyond
    // ±1. No allocation and no blocking: a snapshot still being written is picked up on the
    // next call.
    void Mix(float* out, std::size_t frames);
    // Audio thread (or a test): voices the mixer is still rendering, fading ones included.
    std::size_t voiceCount() const { return live_.size(); }

private:
    struct Live {
        uint64_t key = 0;
        std::shared_ptr<const AudioClip> clip;
        double frame = 0;      // position in clip frames
        double lastTime = 0;   // the game's position in the last snapshot
        float gain = 0;        // current, ramps toward target
        float target = 0;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
        bool finished = false;
        bool gone = false;     // dropped by the game: fading out
    };

    void TakeSnapshot();
    void Reconcile(const std::vector<VoiceState>& voices);
    void Render(Live& voice, float* out, std::size_t frames);
    void Retire(std::size_t index);

    int sampleRate_;
    int channels_;
    float rampStep_;

    // Shared between the threads, guarded by mutex_.
    std::mutex mutex_;
    std::vector<VoiceState> pending_;
    bool hasPending_ = false;
    std::vector<VoiceState> spent_;                          // back to the game thread to free
    std::vector<std::shared_ptr<const AudioClip>> retired_;  // likewise

    // Audio thread only.
    std::vector<VoiceState> current_;
    std::vector<Live> live_;
    std::vector<std::shared_ptr<const AudioClip>> retiring_;
};

} // namespace rs
