#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/media/AudioMixer.h"

namespace rs {

class Engine;

// The speakers: an SDL audio device whose callback pulls from an AudioMixer, and the engine
// system that hands the mixer every frame's voices at the end of the frame. The audio thread
// only ever sees those snapshots, never a game object.
class AudioDevice final : public EngineSystem {
public:
    static constexpr int preferredRate = 44100;
    static constexpr int bufferFrames = 1024;   // about 23 ms at 44.1 kHz

    // Null, after one log line, when SDL has no audio or no output device: the game runs silent.
    static std::unique_ptr<AudioDevice> Open(Engine& engine);
    ~AudioDevice() override;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int sampleRate() const { return mixer_->sampleRate(); }
    int channels() const { return mixer_->channels(); }

    void EndFrame() override;

private:
    AudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int bytes);

    Engine* engine_ = nullptr;
    std::unique_ptr<AudioMixer> mixer_;
    uint32_t device_ = 0;   // SDL_AudioDeviceID
};

// What the window app calls: opens the device and adds its system to the engine. Returns false
// (and the game runs silent) when there is no device. Headless runs never call it.
bool StartAudioBackend(Engine& engine);
// Closes the device and removes the system; call it before the engine goes. Safe to call twice
// or when the start failed.
void StopAudioBackend();
bool AudioBackendRunning();

} // namespace rs
