#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/media/AudioMixer.h"

struct SDL_Thread;

namespace rs {

class Engine;

// The speakers: an SDL audio device whose callback pulls from an AudioMixer, and the engine
// system that hands the mixer every frame's voices at the end of the frame. The audio thread
// only ever sees those snapshots, never a game object.
//
// Opening a device can take a tenth of a second (ALSA failing without a sound card, PulseAudio
// connecting), so it happens on a worker thread and the first frames never wait for it. Until
// the device is playing, EndFrame hands over nothing and the game is silent.
class AudioDevice final : public EngineSystem {
public:
    static constexpr int preferredRate = 44100;
    static constexpr int bufferFrames = 1024;   // about 23 ms at 44.1 kHz

    // Returns at once and starts opening the device on a worker thread. When SDL has no audio or
    // no output device the worker logs one line and the device stays silent for good. Null only
    // when no thread could be started (also logged).
    static std::unique_ptr<AudioDevice> Open(Engine& engine);
    // Waits for the worker, then closes the device.
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // True once the device is open and playing; never true again after a failed open.
    bool playing() const { return playing_.load(std::memory_order_acquire); }
    // The device's format; 0 until playing.
    int sampleRate() const { return playing() ? mixer_->sampleRate() : 0; }
    int channels() const { return playing() ? mixer_->channels() : 0; }

    void EndFrame() override;

private:
    explicit AudioDevice(Engine& engine) : engine_(&engine) {}
    void OpenNow();   // the worker
    void JoinWorker();
    static void Callback(void* self, uint8_t* stream, int bytes);

    Engine* engine_;
    // Written by the worker before `playing_` is set (release) and read by the game thread
    // only after seeing it (acquire); the audio callback starts only once the device unpauses,
    // which is after the mixer exists.
    std::unique_ptr<AudioMixer> mixer_;
    uint32_t device_ = 0;   // SDL_AudioDeviceID; read by the game thread only after the join
    std::atomic<bool> playing_{false};
    // An SDL thread rather than a std::thread: SDL frees the per-thread error text it keeps only
    // for threads it started.
    SDL_Thread* worker_ = nullptr;
};

// What the window app calls: starts opening the device in the background and adds its system to
// the engine, returning at once. False (and the game runs silent) only when not even the worker
// could start; a device that turns out to be missing is logged and leaves the game silent. Call
// it after the window is up: SDL's subsystem start-up is not safe to run alongside another
// SDL_Init on the game thread. Headless runs never call it.
bool StartAudioBackend(Engine& engine);
// Waits for the device to finish opening, closes it and removes the system; call it before the
// engine goes. Safe to call twice or when the start failed.
void StopAudioBackend();
// A backend was started and has not been stopped (whether or not a device turned out to exist).
bool AudioBackendRunning();

} // namespace rs
