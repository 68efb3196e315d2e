#include "platform/media/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSource.h"

namespace rs {

AudioMixer::AudioMixer(int sampleRate, int channels)
    : sampleRate_(sampleRate > 0 ? sampleRate : AudioClip::defaultSampleRate), channels_(channels == 1 ? 1 : 2) {
    if (sampleRate <= 0) Log::Warning("AudioMixer: sample rate ", sampleRate, " invalid; using ", sampleRate_);
    // The step is the largest gain change per output frame, so a full fade lasts rampSeconds. A
    // ramp of 480 frames gives 1/480; the lower bound of one frame keeps the step at 1 or less.
    rampStep_ = float(1.0 / std::max(1.0, rampSeconds * sampleRate_));
    // Everything the audio thread will ever hold is reserved up front: it must not allocate.
    // Room for a full snapshot while the whole previous one is still fading out.
    live_.reserve(2 * maxVoices);
    retiring_.reserve(2 * maxVoices);
    retired_.reserve(2 * maxVoices);
}

std::vector<AudioMixer::VoiceState> AudioMixer::Collect(const World& world) {
    std::vector<VoiceState> out;
    // Every source, shown or hidden; the current world's list is the one kept between changes.
    thread_local std::vector<AudioSource*> sources;
    sources.clear();
    if (&world == World::Current()) {
        FindObjectsOfType(sources, true);
    } else {
        world.ForEachObject([&](const GameObject& object) { object.GetComponents<AudioSource>(sources); });
    }
    const bool masterPaused = AudioListener::pause();
    for (const AudioSource* source : sources) {
        if (source->destroyRequested()) continue;
        const float gain = source->EffectiveVolume();
        const bool paused = masterPaused || source->isPaused();
        const uint64_t base = source->instanceId() * (AudioSource::maxOneShots + 1);
        auto add = [&](const AudioSource::Voice& v, uint64_t slot, bool loop) {
            if (!v.active || !v.clip) return;
            out.push_back({base + slot, v.clip, v.time, gain * v.volumeScale, source->pitch(), loop, paused});
        };
        add(source->mainVoice(), 0, source->loop);
        for (std::size_t i = 0; i < AudioSource::maxOneShots; ++i) add(source->oneShots()[i], i + 1, false);
    }
    return out;
}

void AudioMixer::Submit(std::vector<VoiceState> voices) {
    if (voices.size() > maxVoices) {
        // The loudest win; the rest of a crowded frame is not heard.
        std::stable_sort(voices.begin(), voices.end(),
                         [](const VoiceState& a, const VoiceState& b) { return a.gain > b.gain; });
        voices.resize(maxVoices);
    }
    // What the audio thread handed back is freed here, outside its callback.
    std::vector<VoiceState> spent;
    // Declared outside the locked block so that both lists are destroyed after the mutex is
    // released. unread takes a snapshot the audio thread never picked up; the newer one replaces
    // it.
    std::vector<VoiceState> unread;
    {
        std::lock_guard lock(mutex_);
        spent = std::move(spent_);
        spent_ = std::vector<VoiceState>();
        // clear keeps the reserved capacity, which the audio thread gets back when it swaps this
        // vector with retiring_.
        retired_.clear();
        unread = std::move(pending_);
        pending_ = std::move(voices);
        hasPending_ = true;
    }
}

void AudioMixer::TakeSnapshot() {
    // The audio callback must not wait for the game, so a busy lock just means playing on with the
    // voices it has.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) return;   // the game is writing; next callback
    if (retired_.empty()) retired_.swap(retiring_);
    if (!hasPending_) return;
    // spent_ is always empty here (Submit took it), so these moves free nothing.
    spent_ = std::move(current_);
    current_ = std::move(pending_);
    hasPending_ = false;
    // Submit touches neither current_ nor live_, so the matching can run without holding up the
    // game.
    lock.unlock();
    Reconcile(current_);
}

void AudioMixer::Reconcile(const std::vector<VoiceState>& voices) {
    // Every voice counts as gone until the snapshot names it again; those still marked afterwards
    // fade out and are retired.
    for (Live& l : live_) l.gone = true;
    for (const VoiceState& s : voices) {
        if (!s.clip) continue;
        const double rate = s.clip->frequency();
        // A sound that began just before the snapshot plays from its first sample, so its attack
        // is not cut off.
        const double from = s.time < startSlackSeconds ? 0.0 : s.time;
        auto it = std::find_if(live_.begin(), live_.end(),
                               [&](const Live& l) { return l.key == s.key && l.clip == s.clip; });
        if (it == live_.end()) {
            // Growing the list would allocate on the audio thread, so the voice is skipped; a
            // later snapshot that still holds it can add it.
            if (live_.size() >= live_.capacity()) continue;
            Live l;
            l.key = s.key;
            l.clip = s.clip;
            l.frame = from * rate;
            l.lastTime = s.time;
            l.target = s.gain;
            // A new voice starts at full gain, as a ramp would soften its attack. One that starts
            // paused begins at 0 and fades in when resumed.
            l.gain = s.paused ? 0.0f : s.gain;
            l.pitch = s.pitch;
            l.loop = s.loop;
            l.paused = s.paused;
            l.gone = false;
            live_.push_back(std::move(l));
            continue;
        }
        Live& l = *it;
        // The game's clock only runs forward except at a loop's wrap, so going back is a restart.
        const bool restart = !s.loop && s.time + 1e-9 < l.lastTime;
        double drift = std::fabs(l.frame / rate - s.time);
        const double length = s.clip->length();
        if (s.loop && length > 0) {
            drift = std::fmod(drift, length);
            // Positions on either side of the loop point are close: in a 2 second loop, 1.98
            // against 0.03 differs by 1.95, but the drift is only 0.05.
            drift = std::min(drift, length - drift);
        }
        // Small drift is left alone, since each jump could be heard. A finished voice is revived
        // only by a restart, not by drift.
        if (restart || (!l.finished && drift > resyncSeconds)) {
            l.frame = (restart ? from : s.time) * rate;
            l.finished = false;
        }
        l.lastTime = s.time;
        l.target = s.gain;
        l.pitch = s.pitch;
        l.loop = s.loop;
        l.paused = s.paused;
        l.gone = false;
    }
}

void AudioMixer::Render(Live& voice, float* out, std::size_t frames) {
    const AudioClip& clip = *voice.clip;
    const std::size_t n = clip.sampleFrames();
    const double step = double(clip.frequency()) / sampleRate_ * voice.pitch;
    if (n == 0) {
        voice.finished = true;
        return;
    }
    const float target = (voice.paused || voice.gone) ? 0.0f : voice.target;
    // Pitch 0 holds the voice still; there is nothing to hear.
    if (!(step > 0)) {
        voice.gain = target;
        return;
    }
    const int16_t* data = clip.pcm().data();
    const float scale = clip.sampleScale();
    const int clipChannels = clip.channels();
    for (std::size_t i = 0; i < frames; ++i) {
        voice.gain += std::clamp(target - voice.gain, -rampStep_, rampStep_);
        if (voice.gain == 0.0f && target == 0.0f) break;   // paused or stopped: hold where it is
        if (voice.frame >= double(n)) {
            if (!voice.loop) {
                voice.finished = true;
                return;
            }
            voice.frame = std::fmod(voice.frame, double(n));
        }
        const auto i0 = std::size_t(voice.frame);
        const float f = float(voice.frame - double(i0));
        const std::size_t i1 = i0 + 1 < n ? i0 + 1 : (voice.loop ? 0 : n);
        auto at = [&](std::size_t frame, int channel) {
            return frame < n ? float(data[frame * std::size_t(clipChannels) + std::size_t(channel)]) * scale : 0.0f;
        };
        auto lerp = [&](int channel) {
            const float a = at(i0, channel);
            return a + (at(i1, channel) - a) * f;
        };
        float left = lerp(0);
        float right = clipChannels == 2 ? lerp(1) : left;
        if (channels_ == 1) {
            out[i] += voice.gain * 0.5f * (left + right);
        } else {
            out[2 * i] += voice.gain * left;
            out[2 * i + 1] += voice.gain * right;
        }
        voice.frame += step;
    }
}

void AudioMixer::Retire(std::size_t index) {
    Live& l = live_[index];
    // The game may have let go of this clip already; its memory is freed on the game thread.
    if (retiring_.size() < retiring_.capacity()) retiring_.push_back(std::move(l.clip));
    // The last voice fills the gap, so nothing is shifted but the order changes.
    if (index + 1 != live_.size()) live_[index] = std::move(live_.back());
    live_.pop_back();
}

void AudioMixer::Mix(float* out, std::size_t frames) {
    if (!out || frames == 0) return;
    const std::size_t count = frames * std::size_t(channels_);
    std::fill(out, out + count, 0.0f);
    TakeSnapshot();
    for (Live& l : live_) {
        if (!l.finished) Render(l, out, frames);
    }
    // Runs from the back because Retire moves the last voice into the freed slot, and that one has
    // already been checked. A finished voice the snapshot still names is kept, or Reconcile would
    // add it as new and play it again.
    for (std::size_t i = live_.size(); i-- > 0;) {
        const Live& l = live_[i];
        if (l.gone && (l.finished || l.gain == 0.0f)) Retire(i);
    }
    // A soft knee instead of a hard clip: a pile of coins over the music saturates gently.
    for (std::size_t i = 0; i < count; ++i) {
        const float x = out[i];
        const float a = std::fabs(x);
        if (a > limiterKnee) {
            const float room = 1.0f - limiterKnee;
            // The curve starts at the knee with no step and flattens toward 1, and copysign
            // restores the sign.
            out[i] = std::copysign(limiterKnee + room * std::tanh((a - limiterKnee) / room), x);
        }
    }
}

} // namespace rs
