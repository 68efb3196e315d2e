/*
 * Stores sound as 16-bit samples plus one scale factor per clip, and turns them back into floats
 * on request. The constructor first repairs the channel count, rate and samples, then measures the
 * peak and converts against it. Decode and SampleAt undo that by multiplying with the same scale_,
 * so pcm_ means nothing without it. Generate fills a float buffer from a function of time and goes
 * through the same constructor.
 */
#include "platform/media/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace rs {

AudioClip::AudioClip(std::string_view name, std::vector<float> samples, int channels, int sampleRate)
    : name_(name), channels_(channels), sampleRate_(sampleRate) {
    // Settled before anything else, because the frame check below and sampleFrames() divide by
    // channels_.
    if (channels_ != 1 && channels_ != 2) {
        Log::Warning("AudioClip '", name_, "': ", channels_, " channels not supported; treating as mono");
        channels_ = 1;
    }
    if (sampleRate_ <= 0) {
        Log::Warning("AudioClip '", name_, "': sample rate ", sampleRate_, " invalid; using ", defaultSampleRate);
        sampleRate_ = defaultSampleRate;
    }
    if (samples.size() % std::size_t(channels_) != 0) {
        Log::Warning("AudioClip '", name_, "': partial last frame dropped");
        samples.resize(samples.size() - samples.size() % std::size_t(channels_));
    }
    bool repaired = false;
    // Must run before the peak scan: one infinity would make the peak infinite and flatten every
    // other sample to zero.
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            s = 0;
            repaired = true;
        }
    }
    if (repaired) Log::Warning("AudioClip '", name_, "': non-finite samples replaced by silence");
    // The loudest sample maps to full scale, so quiet clips keep all 16 bits and loud ones
    // (a mix over 1.0 before the mixer's limiter) are not clipped here.
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // With a peak of 0.5, a sample of -0.25 becomes -16383.5, is stored as -16384 and decodes to
    // about -0.25.
    scale_ = peak / 32767.0f;
    pcm_.resize(samples.size());
    // An empty or all-zero clip has no peak to divide by; it keeps the zeros from resize and a
    // scale of 0.
    if (peak > 0) {
        const float toPcm = 32767.0f / peak;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            pcm_[i] = int16_t(std::clamp(std::lround(samples[i] * toPcm), -32767L, 32767L));
        }
    }
}

std::vector<float> AudioClip::Decode() const {
    std::vector<float> out(pcm_.size());
    for (std::size_t i = 0; i < pcm_.size(); ++i) out[i] = float(pcm_[i]) * scale_;
    return out;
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
    // Rounded to the nearest frame: 0.5 s at 44100 gives 22050, while under half a frame gives an
    // empty clip.
    const auto frames = std::size_t(std::llround(seconds * sampleRate));
    std::vector<float> samples(frames, 0.0f);
    if (fn) {
        // Time comes from the index, not a running sum, so rounding errors do not build up over a
        // long clip.
        for (std::size_t i = 0; i < frames; ++i) samples[i] = fn(double(i) / sampleRate);
    } else {
        Log::Warning("AudioClip::Generate '", name, "': no generator; clip is silent");
    }
    return std::make_shared<AudioClip>(name, std::move(samples), 1, sampleRate);
}

float AudioClip::SampleAt(std::size_t frame, int channel) const {
    if (channel < 0 || channel >= channels_ || frame >= sampleFrames()) return 0;
    // Frames are interleaved: in a stereo clip, frame 3 of channel 1 is pcm_[7].
    return float(pcm_[frame * std::size_t(channels_) + std::size_t(channel)]) * scale_;
}

} // namespace rs
