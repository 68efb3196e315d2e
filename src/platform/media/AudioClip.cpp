/*
 * Builds PCM clips in a shape playback can rely on. Generate computes its samples and then passes
 * through the same constructor as loaded data, so every clip ends up with one or two channels, a
 * positive rate, whole frames and finite samples. The frame count and length in the header divide
 * by those values without checking.
 */
#include "platform/media/AudioClip.h"

#include <cmath>

#include "platform/core/Log.h"

namespace rs {

AudioClip::AudioClip(std::string_view name, std::vector<float> samples, int channels, int sampleRate)
    : name_(name), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels_ != 1 && channels_ != 2) {
        Log::Warning("AudioClip '", name_, "': ", channels_, " channels not supported; treating as mono");
        // This must precede the partial frame check, which divides by channels_. The data is not
        // mixed down: 12 samples given as 6 channels become 12 mono frames.
        channels_ = 1;
    }
    if (sampleRate_ <= 0) {
        Log::Warning("AudioClip '", name_, "': sample rate ", sampleRate_, " invalid; using ", defaultSampleRate);
        sampleRate_ = defaultSampleRate;
    }
    if (samples_.size() % std::size_t(channels_) != 0) {
        Log::Warning("AudioClip '", name_, "': partial last frame dropped");
        // Seven stereo samples are cut to six, which makes three whole frames.
        samples_.resize(samples_.size() - samples_.size() % std::size_t(channels_));
    }
    bool repaired = false;
    for (float& s : samples_) {
        if (!std::isfinite(s)) {
            s = 0;
            repaired = true;
        }
    }
    if (repaired) Log::Warning("AudioClip '", name_, "': non-finite samples replaced by silence");
}

std::shared_ptr<AudioClip> AudioClip::Generate(std::string_view name, double seconds, int sampleRate,
                                               const std::function<float(double t)>& fn) {
    if (sampleRate <= 0) {
        Log::Warning("AudioClip::Generate '", name, "': sample rate ", sampleRate, " invalid; using ",
                     defaultSampleRate);
        sampleRate = defaultSampleRate;
    }
    if (!std::isfinite(seconds) || seconds < 0) {
        Log::Warning("AudioClip::Generate '", name, "': length ", seconds, " invalid; clip is empty");
        seconds = 0;
    } else if (seconds > maxGeneratedSeconds) {
        Log::Warning("AudioClip::Generate '", name, "': length ", seconds, " s capped at ", maxGeneratedSeconds);
        seconds = maxGeneratedSeconds;
    }
    // Rounding keeps a product just under a whole number from losing a frame; 0.5 seconds at 44100
    // gives 22050.
    const auto frames = std::size_t(std::llround(seconds * sampleRate));
    std::vector<float> samples(frames, 0.0f);
    if (fn) {
        // Time is computed from the index rather than summed, so rounding errors do not build up
        // over a long clip.
        for (std::size_t i = 0; i < frames; ++i) samples[i] = fn(double(i) / sampleRate);
    } else {
        Log::Warning("AudioClip::Generate '", name, "': no generator; clip is silent");
    }
    return std::make_shared<AudioClip>(name, std::move(samples), 1, sampleRate);
}

float AudioClip::SampleAt(std::size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= sampleFrames()) return 0;
    return samples_[frame * std::size_t(channels_) + std::size_t(channel)];
}

} // namespace rs
