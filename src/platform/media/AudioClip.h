#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// Decoded sound: interleaved PCM, mono or stereo. Shared by every source that plays it. Kept as
// 16-bit samples scaled to the clip's own peak (half the memory of floats; the music alone is
// 16 s): the quantisation noise sits about 96 dB under the loudest sample.
class AudioClip {
public:
    static constexpr int defaultSampleRate = 44100;
    // A generator asked for more than this is almost certainly a unit mix-up (ms for s).
    static constexpr double maxGeneratedSeconds = 600.0;

    // Bad shapes are repaired with a warning: channels other than 1 or 2 become mono, a
    // non-positive rate becomes 44100, a trailing partial frame is dropped, non-finite samples
    // become silence.
    AudioClip(std::string_view name, std::vector<float> samples, int channels = 1, int sampleRate = defaultSampleRate);

    // A mono clip of `seconds` whose sample at time t is fn(t).
    static std::shared_ptr<AudioClip> Generate(std::string_view name, double seconds, int sampleRate,
                                               const std::function<float(double t)>& fn);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return sampleRate_; }
    std::size_t sampleFrames() const { return pcm_.size() / std::size_t(channels_); }
    double length() const { return double(sampleFrames()) / sampleRate_; }
    std::size_t sampleCount() const { return pcm_.size(); }
    // What the mixer reads: sample i is pcm()[i] * sampleScale().
    const std::vector<int16_t>& pcm() const { return pcm_; }
    float sampleScale() const { return scale_; }
    // Every sample as a float (a copy), for tools and checks.
    std::vector<float> Decode() const;
    // Sample of one channel at a frame; 0 outside the clip.
    float SampleAt(std::size_t frame, int channel = 0) const;

private:
    std::string name_;
    std::vector<int16_t> pcm_;
    float scale_ = 0;
    int channels_ = 1;
    int sampleRate_ = defaultSampleRate;
};

} // namespace rs
