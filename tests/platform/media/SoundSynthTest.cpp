/*
 * Checks the synthesized clips by their decoded samples: length, loudness, clean ends for
 * one-shots, a smooth join for loops, and the same result on every build. The expected table
 * drives the first two tests and has to grow with SoundSynth::Names(). The last test covers the
 * shared clips from Get against the fresh ones from Build, and the lookup of unknown names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/SoundSynth.h"

namespace rs::test {
namespace {

// The largest absolute sample, or 0 for an empty clip. A NaN sample would slip through, as
// std::max keeps the old peak when the comparison is false; the clip test therefore checks
// isfinite separately.
float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float s : clip.Decode()) peak = std::max(peak, std::fabs(s));
    return peak;
}

float Rms(const AudioClip& clip) {
    const std::vector<float> samples = clip.Decode();
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    // The empty case is split off to avoid dividing zero by zero.
    return samples.empty() ? 0.0f : float(std::sqrt(sum / double(samples.size())));
}

struct Expected {
    const char* name;
    double seconds;
    bool loops;
};

constexpr Expected expected[] = {
    {"ButtonClick", 0.08, false},   {"CoinPickup", 0.35, false}, {"Purchase", 0.9, false},
    {"LevelComplete", 1.5, false},  {"CoinCounting", 0.4, true}, {"Brilliant", 0.8, false},
    {"CoinsPaid", 0.8, false},      {"BackgroundMusic", 16.0, true}, {"EngineLoop", 1.0, true},
    {"Crash", 1.2, false},
};

TEST(MediaSoundSynth, EveryClipHasItsLengthIsAudibleAndNeverClips) {
    ASSERT_EQ(SoundSynth::Names().size(), std::size(expected)) << "a clip without an expectation here";
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        auto clip = SoundSynth::Get(e.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), 1);
        // Rounded, because a length such as 0.35 s has no exact binary form and truncating the
        // product could lose a frame; it should give 15435.
        EXPECT_EQ(clip->sampleFrames(), std::size_t(std::llround(e.seconds * 44100)));
        const float peak = Peak(*clip);
        EXPECT_LE(peak, SoundSynth::maxPeak);
        EXPECT_GT(peak, 0.5f) << "too quiet to hear over the music";
        EXPECT_GT(Rms(*clip), 0.02f) << "more than a single blip of sound";
        const std::vector<float> samples = clip->Decode();
        for (float s : samples) ASSERT_TRUE(std::isfinite(s));
        if (!e.loops) {
            // A one-shot starts and ends at rest, so cutting it in or out never clicks.
            EXPECT_LT(std::fabs(samples.front()), 0.05f);
            // Exactly zero at the end, while the first sample may be slightly off it.
            EXPECT_EQ(samples.back(), 0.0f);
        }
    }
}

TEST(MediaSoundSynth, LoopsMeetThemselvesWithoutASeam) {
    for (const Expected& e : expected) {
        if (!e.loops) continue;
        SCOPED_TRACE(e.name);
        const std::vector<float> s = SoundSynth::Get(e.name)->Decode();
        const std::size_t n = s.size();
        // The jump from the last sample back to the first is no rougher than the sound's own
        // steps just either side of the loop point.
        float roughest = 0;
        // 441 samples are 10 ms at 44100 Hz. The loop indexes this far from both ends, so a clip
        // must be longer than that; the shortest loop, 0.4 s, has 17640 samples.
        const std::size_t window = 441;
        for (std::size_t i = 1; i < window; ++i) {
            roughest = std::max(roughest, std::fabs(s[i] - s[i - 1]));
            roughest = std::max(roughest, std::fabs(s[n - i] - s[n - i - 1]));
        }
        const float seam = std::fabs(s.front() - s.back());
        // The small allowance covers rounding. The fixed limit below still applies where the sound
        // itself is rough and would excuse a large jump.
        EXPECT_LE(seam, roughest + 1e-4f);
        EXPECT_LT(seam, 0.1f);
    }
    // The music really plays through its bars rather than fading into a tail: every second has
    // sound in it.
    const std::vector<float> music = SoundSynth::Get("BackgroundMusic")->Decode();
    for (int second = 0; second < 16; ++second) {
        float peak = 0;
        // Second 3, for example, covers samples 132300 up to but not including 176400.
        for (std::size_t i = std::size_t(second) * 44100; i < std::size_t(second + 1) * 44100; ++i) {
            peak = std::max(peak, std::fabs(music[i]));
        }
        EXPECT_GT(peak, 0.2f) << "second " << second;
    }
}

TEST(MediaSoundSynth, ClipsAreSharedBuiltTheSameEachTimeAndUnknownNamesWarn) {
    Log::SetStderr(false);
    Log::ClearCapture();
    auto a = SoundSynth::Get("CoinPickup");
    EXPECT_EQ(SoundSynth::Get("CoinPickup"), a) << "one shared clip, built once";
    auto fresh = SoundSynth::Build("CoinPickup");
    ASSERT_NE(fresh, nullptr);
    // Compares pointers: Build makes a new clip and does not hand out the shared one, so the equal
    // samples below come from two separate syntheses.
    EXPECT_NE(fresh, a);
    EXPECT_EQ(fresh->Decode(), a->Decode()) << "synthesis is deterministic";
    EXPECT_EQ(SoundSynth::Build("Crash")->Decode(), SoundSynth::Build("Crash")->Decode()) << "noise is seeded";

    EXPECT_EQ(SoundSynth::Get("NoSuchSound"), nullptr);
    EXPECT_TRUE(Log::Contains("NoSuchSound"));
    EXPECT_EQ(SoundSynth::Get(""), nullptr);
    EXPECT_EQ(SoundSynth::Build("coinpickup"), nullptr) << "names are exact";
    Log::SetStderr(true);
}

} // namespace
} // namespace rs::test
