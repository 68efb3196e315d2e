#include "platform/backend/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/SoundSynth.h"

namespace rs {

std::unique_ptr<AudioDevice> AudioDevice::Open(Engine& engine) {
    std::unique_ptr<AudioDevice> device(new AudioDevice(engine));
    auto run = [](void* self) {
        static_cast<AudioDevice*>(self)->OpenNow();
        return 0;
    };
    device->worker_ = SDL_CreateThread(run, "AudioOpen", device.get());
    if (!device->worker_) {
        Log::Warning("Audio: cannot start the audio thread (", SDL_GetError(), "); running silent");
        return nullptr;
    }
    return device;
}

namespace {

void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA's library prints its own complaints to stderr (a dozen lines on a machine without a sound
// card) before SDL can tell us anything. Its handler is process-wide, so quieting it in the copy
// of the library SDL is about to load is enough; our own log says it in one line instead.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    // Kept open for the life of the process: SDL gets this same copy and its handler.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaMessage);
}

} // namespace

void AudioDevice::OpenNow() {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning("Audio: SDL audio unavailable (", SDL_GetError(), "); running silent");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = preferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = bufferFrames;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channels are ours to choose (SDL converts); the rate is the device's, and the
    // mixer resamples every clip to it.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0) {
        Log::Warning("Audio: no sound device (", SDL_GetError(), "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // The callback may start as soon as the device unpauses, and the game thread submits as soon
    // as it sees `playing_`, so the mixer exists before either.
    mixer_ = std::make_unique<AudioMixer>(have.freq, have.channels);
    device_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio: ", driver ? driver : "?", " output at ", have.freq, " Hz, ", int(have.channels),
              " channels, ", have.samples, "-frame buffer");
    SDL_PauseAudioDevice(id, 0);
    playing_.store(true, std::memory_order_release);
}

void AudioDevice::JoinWorker() {
    if (!worker_) return;
    SDL_WaitThread(worker_, nullptr);
    worker_ = nullptr;
}

AudioDevice::~AudioDevice() {
    // The worker writes device_ and mixer_; both are only ours to touch once it is done.
    JoinWorker();
    if (device_ != 0) {
        // Closing waits for a running callback, so the mixer is not pulled from under it.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::EndFrame() {
    if (playing()) mixer_->Submit(AudioMixer::Collect(engine_->world()));
}

void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    const auto frameBytes = std::size_t(device->mixer_->channels()) * sizeof(float);
    const std::size_t frames = bytes > 0 ? std::size_t(bytes) / frameBytes : 0;
    device->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
    // A device asking for a partial frame gets silence for the rest.
    const std::size_t written = frames * frameBytes;
    if (bytes > 0 && written < std::size_t(bytes)) std::fill(stream + written, stream + bytes, uint8_t(0));
}

namespace {

struct Backend {
    Engine* engine = nullptr;
    std::unique_ptr<AudioDevice> device;
};

Backend& State() {
    static Backend backend;
    return backend;
}

} // namespace

bool StartAudioBackend(Engine& engine) {
    Backend& b = State();
    if (b.device) {
        if (b.engine == &engine) return true;
        StopAudioBackend();
    }
    // Usually already under way from the top of main; a second call does nothing.
    SoundSynth::StartPreload();
    b.device = AudioDevice::Open(engine);
    if (!b.device) return false;
    b.engine = &engine;
    engine.AddSystem(b.device.get());
    return true;
}

void StopAudioBackend() {
    Backend& b = State();
    if (!b.device) return;
    // An engine already gone has no system list left to leave.
    if (b.engine && Engine::Current() == b.engine) b.engine->RemoveSystem(b.device.get());
    b.device.reset();
    b.engine = nullptr;
}

bool AudioBackendRunning() { return State().device != nullptr; }

} // namespace rs
