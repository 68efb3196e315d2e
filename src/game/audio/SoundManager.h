#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace rs {

// Plays the short effects of every screen. One lives for the whole run; a copy brought in by a
// later scene load removes itself, so effects always go through the first one.
class SoundManager final : public Behaviour {
public:
    Ref<AudioSource> bgAudioSource;
    Ref<AudioSource> soundsAudioSource;
    std::shared_ptr<AudioClip> buttonClickClip;
    std::shared_ptr<AudioClip> coinPickClip;
    std::shared_ptr<AudioClip> purchaseClip;
    std::shared_ptr<AudioClip> levelCompleteClip;
    std::shared_ptr<AudioClip> coinsCounting;
    std::shared_ptr<AudioClip> brilliant;
    std::shared_ptr<AudioClip> coinsBlastClip;
    static inline Ref<SoundManager> instance;

    // Once, at full volume scale, over whatever is still playing; no clip, no sound.
    void PlayOneShotClip(const std::shared_ptr<AudioClip>& clip);
    // Ends every effect playing on the effects source.
    void StopOneShotClip();
    void SetSoundFx(float volume);
    void SetMusicFx(float volume);

    void Awake() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    // A missing source costs a warning, not the button press that wanted a click.
    AudioSource* Source(const Ref<AudioSource>& source, const char* field, const char* operation) const;
};

} // namespace rs
