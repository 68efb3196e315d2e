#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

// Decoded sound: interleaved float PCM, mono or stereo. Shared by every source that plays it.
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
    std::size_t sampleFrames() const { return samples_.size() / std::size_t(channels_); }
    double length() const { return double(sampleFrames()) / sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    // Sample of one channel at a frame; 0 outside the clip.
    float SampleAt(std::size_t frame, int channel = 0) const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_ = 1;
    int sampleRate_ = defaultSampleRate;
};

} // namespace rs
