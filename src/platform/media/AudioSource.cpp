/*
 * Keeps track of where each voice of a source has got to, and touches no samples itself. Play and
 * PlayOneShot fill voices, Update moves them on through Advance, and a voice that reaches its
 * clip's end is emptied again. A voice holds its own pointer to its clip and is only made active
 * with a non-null one, which is why Advance reads the clip unchecked. Play, PlayOneShot and Stop
 * also record an event on the "sounds" channel that Awake declares.
 */
#include "platform/media/AudioSource.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/core/Time.h"
#include "platform/media/AudioListener.h"

namespace rs {

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Warning("AudioSource '", name(), "': volume ", volume, " ignored");
        return;
    }
    volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch)) {
        Log::Warning("AudioSource '", name(), "': pitch ", pitch, " ignored");
        return;
    }
    pitch_ = pitch < 0 ? 0 : (pitch > 3 ? 3 : pitch);
}

void AudioSource::RecordEvent(const char* event, const AudioClip* clip, float volume) const {
    Recorder::Record("sounds", {{"event", event},
                                {"clip", clip ? clip->name() : std::string()},
                                {"source", gameObject() ? gameObject()->name() : std::string()},
                                {"volume", volume}});
}

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource '", name(), "': Play with no clip");
        return;
    }
    // The fresh voice replaces whatever the main one was doing, and clearing the pause also lets
    // paused one-shots run on.
    main_ = Voice{clip_, 0.0, 1.0f, true};
    paused_ = false;
    RecordEvent("play", clip_.get(), volume_);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("AudioSource '", name(), "': PlayOneShot with no clip");
        return;
    }
    // Only negative or non-finite scales are replaced; one above 1 is kept as given.
    if (!std::isfinite(volumeScale) || volumeScale < 0) {
        Log::Warning("AudioSource '", name(), "': volume scale ", volumeScale, " invalid; using 1");
        volumeScale = 1.0f;
    }
    std::size_t slot = 0;
    bool found = false;
    for (std::size_t i = 0; i < maxOneShots && !found; ++i) {
        if (!oneShots_[i].active) {
            slot = i;
            found = true;
        }
    }
    // With no free voice, the smallest order stamp marks the oldest. After eight shots stamped 0
    // to 7, a ninth takes slot 0 and stamps it 8, so a tenth would take slot 1.
    if (!found) {
        for (std::size_t i = 1; i < maxOneShots; ++i) {
            if (oneShotOrder_[i] < oneShotOrder_[slot]) slot = i;
        }
    }
    oneShots_[slot] = Voice{clip, 0.0, volumeScale, true};
    oneShotOrder_[slot] = nextOrder_++;
    RecordEvent("oneshot", clip.get(), volume_ * volumeScale);
}

void AudioSource::Stop() {
    main_ = Voice{};
    for (Voice& v : oneShots_) v = Voice{};
    paused_ = false;
    RecordEvent("stop", clip_.get(), volume_);
}

bool AudioSource::isPlaying() const {
    // Paused voices stay active and keep their position, yet the source reports that it is not
    // playing.
    if (paused_) return false;
    return main_.active || oneShotCount() > 0;
}

void AudioSource::SetTime(double seconds) {
    if (!main_.active || !main_.clip) return;
    const double length = main_.clip->length();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // A time past the end is held at the clip's length, so the voice ends or wraps on the next
    // Advance that runs.
    main_.time = seconds < length ? seconds : length;
}

std::size_t AudioSource::oneShotCount() const {
    std::size_t n = 0;
    for (const Voice& v : oneShots_) n += v.active ? 1 : 0;
    return n;
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : volume_ * AudioListener::volume(); }

void AudioSource::Advance(double seconds) {
    // Written as a negated comparison so that a NaN step is turned away along with zero and
    // negative ones.
    if (paused_ || AudioListener::pause() || !(seconds > 0)) return;
    const double step = seconds * pitch_;
    if (main_.active) {
        const double length = main_.clip->length();
        main_.time += step;
        if (main_.time >= length) {
            // The wrap keeps the overshoot: a 2 s clip at 1.9 s moved on by 0.3 s continues at 0.2
            // s. A clip of zero length ends even when looping, as fmod by zero would give NaN.
            if (loop && length > 0) {
                main_.time = std::fmod(main_.time, length);
            } else {
                main_ = Voice{};
            }
        }
    }
    for (Voice& v : oneShots_) {
        if (!v.active) continue;
        v.time += step;
        if (v.time >= v.clip->length()) v = Voice{};   // finished one-shots free their voice
    }
}

void AudioSource::Awake() { Recorder::Declare("sounds"); }

void AudioSource::OnEnable() {
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    // A hidden or disabled source falls silent, as a real one does.
    if (main_.active || oneShotCount() > 0) Stop();
}

void AudioSource::Update() { Advance(Time::unscaledDeltaTime()); }

void AudioSource::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.ReadOnly("clip", clip_ ? clip_->name() : std::string());
    visitor.Property("volume", [this] { return volume_; }, [this](float v) { SetVolume(v); });
    visitor.Property("pitch", [this] { return pitch_; }, [this](float v) { SetPitch(v); });
    visitor.Field("loop", loop);
    visitor.Field("playOnAwake", playOnAwake);
    visitor.Field("mute", mute);
    visitor.ReadOnly("isPlaying", isPlaying());
    visitor.ReadOnly("time", time());
    visitor.ReadOnly("oneShots", int(oneShotCount()));
}

} // namespace rs
