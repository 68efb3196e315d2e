/*
 * Routes effects and volume changes to two audio sources, one for effects and one for background
 * music. Awake decides which object is the shared instance and keeps it across scene loads. The
 * playing, stopping and volume calls fetch their source through one helper, which turns a missing
 * source into a log line and a null pointer.
 */
#include "game/audio/SoundManager.h"

#include <string>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

void SoundManager::Awake() {
    if (instance && instance.get() != this) {
        // The whole game object goes, not just this component, and the return keeps instance
        // pointing at the first manager.
        Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

// The field and operation names serve the log text only; callers must test the returned pointer
// before using it.
AudioSource* SoundManager::Source(const Ref<AudioSource>& source, const char* field, const char* operation) const {
    AudioSource* s = source.get();
    if (!s) Log::Warning("SoundManager: ", operation, " ignored, ", field, " is not set");
    return s;
}

void SoundManager::PlayOneShotClip(const std::shared_ptr<AudioClip>& clip) {
    // The clip is tested before the source, so a null clip passes silently even when the source is
    // missing too.
    if (!clip) return;
    if (AudioSource* s = Source(soundsAudioSource, "soundsAudioSource", "PlayOneShotClip")) s->PlayOneShot(clip, 1.0f);
}

void SoundManager::StopOneShotClip() {
    if (AudioSource* s = Source(soundsAudioSource, "soundsAudioSource", "StopOneShotClip")) s->Stop();
}

void SoundManager::SetSoundFx(float volume) {
    if (AudioSource* s = Source(soundsAudioSource, "soundsAudioSource", "SetSoundFx")) s->SetVolume(volume);
}

void SoundManager::SetMusicFx(float volume) {
    if (AudioSource* s = Source(bgAudioSource, "bgAudioSource", "SetMusicFx")) s->SetVolume(volume);
}

void SoundManager::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("bgAudioSource", bgAudioSource);
    visitor.Field("soundsAudioSource", soundsAudioSource);
    // Clips are assets, not scene objects: the inspector shows their names.
    const auto clipName = [](const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name() : std::string(); };
    // The inspector gets the name as plain text, empty for a clip that is not set, and cannot
    // assign a clip through it.
    visitor.ReadOnly("buttonClickClip", clipName(buttonClickClip));
    visitor.ReadOnly("coinPickClip", clipName(coinPickClip));
    visitor.ReadOnly("purchaseClip", clipName(purchaseClip));
    visitor.ReadOnly("levelCompleteClip", clipName(levelCompleteClip));
    visitor.ReadOnly("coinsCounting", clipName(coinsCounting));
    visitor.ReadOnly("brilliant", clipName(brilliant));
    visitor.ReadOnly("coinsBlastClip", clipName(coinsBlastClip));
}

} // namespace rs
