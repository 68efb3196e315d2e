#include <atomic>
#include <cmath>
#include <thread>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"

namespace rs::test {
namespace {

std::shared_ptr<AudioClip> Constant(const char* name, float value, std::size_t frames, int rate = 44100) {
    return std::make_shared<AudioClip>(name, std::vector<float>(frames, value), 1, rate);
}

// Sample i is i / 65536: the output shows which frame of the clip is playing, to within
// RampTolerance (clips keep 16 bits of their peak, so a long ramp has coarser steps).
constexpr float rampScale = 65536.0f;
float RampTolerance(std::size_t frames) { return float(frames - 1) / 32767.0f * 0.5f + 1e-3f; }
std::shared_ptr<AudioClip> Ramp(std::size_t frames) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i) s[i] = float(i) / rampScale;
    return std::make_shared<AudioClip>("ramp", std::move(s), 1, 44100);
}

class MediaAudioMixer : public EngineTest {
protected:
    MediaAudioMixer() {
        Recorder::Clear();
        AudioListener::Reset();
    }
    ~MediaAudioMixer() override { AudioListener::Reset(); }

    AudioSource* MakeSource(const char* name = "Sounds") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    }
    void Sync() { mixer.Submit(AudioMixer::Collect(engine.world())); }
    std::vector<float> Pull(std::size_t frames) {
        std::vector<float> out(frames * std::size_t(mixer.channels()));
        mixer.Mix(out.data(), frames);
        return out;
    }

    AudioMixer mixer{44100, 1};
};

TEST_F(MediaAudioMixer, OverlappingOneShotsSumWithSourceAndMasterVolume) {
    auto* source = MakeSource();
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.8f);
    auto clip = Constant("blip", 0.25f, 4410);
    source->PlayOneShot(clip);
    source->PlayOneShot(clip);
    source->PlayOneShot(clip, 0.5f);
    Sync();
    auto out = Pull(100);
    EXPECT_EQ(mixer.voiceCount(), 3u);
    for (float s : out) ASSERT_NEAR(s, 0.5f * 0.8f * (0.25f + 0.25f + 0.125f), 1e-6f);

    // A second source adds on top; muting the first leaves only the second once the ramp is over.
    auto* other = MakeSource("Other");
    other->SetClip(Constant("hum", 0.1f, 44100));
    other->Play();
    Sync();
    out = Pull(10);
    EXPECT_NEAR(out[5], 0.25f + 0.8f * 0.1f, 1e-6f);
    source->mute = true;
    Sync();
    out = Pull(1000);
    EXPECT_NEAR(out.back(), 0.8f * 0.1f, 1e-6f);

    // Stereo output carries a mono clip on both sides; an overfull mix saturates under 1, and
    // more sound is still louder, never wrapped or flattened.
    float previous = 0;
    for (int shots : {3, 4, 6, 8}) {
        AudioMixer stereo(44100, 2);
        source->Stop();
        source->mute = false;
        source->SetVolume(1);
        AudioListener::SetVolume(1);
        for (int i = 0; i < shots; ++i) source->PlayOneShot(clip);
        stereo.Submit(AudioMixer::Collect(engine.world()));
        std::vector<float> lr(20);
        stereo.Mix(lr.data(), 10);
        EXPECT_EQ(lr[4], lr[5]) << shots;
        EXPECT_LT(lr[4], 1.0f) << shots;
        EXPECT_GT(lr[4], previous) << shots;
        previous = lr[4];
    }
    EXPECT_GT(previous, 0.95f);
}

TEST_F(MediaAudioMixer, StopSilencesEveryVoiceOfTheSourceOnly) {
    auto* source = MakeSource();
    source->SetClip(Constant("music", 0.2f, 44100));
    source->loop = true;
    source->Play();
    auto shot = Constant("shot", 0.1f, 44100);
    for (int i = 0; i < 3; ++i) source->PlayOneShot(shot);
    auto* other = MakeSource("Other");
    other->PlayOneShot(Constant("other", 0.05f, 44100));
    Sync();
    EXPECT_NEAR(Pull(10)[9], 0.2f + 0.3f + 0.05f, 1e-6f);

    source->Stop();
    Sync();
    auto out = Pull(1000);
    // A 5 ms fade, not a click, then only the other source.
    EXPECT_LT(out[0], 0.55f);
    EXPECT_GT(out[0], 0.05f);
    for (std::size_t i = 300; i < out.size(); ++i) ASSERT_NEAR(out[i], 0.05f, 1e-6f) << i;
    EXPECT_EQ(mixer.voiceCount(), 1u) << "stopped voices are let go";

    // With no snapshot at all (the game closed every source) the mixer runs silent.
    other->Stop();
    Sync();
    Pull(1000);
    for (float s : Pull(64)) ASSERT_EQ(s, 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST_F(MediaAudioMixer, LoopingVoiceWrapsAndAOneShotEnds) {
    auto* source = MakeSource();
    source->SetClip(Ramp(100));
    source->loop = true;
    source->Play();
    Sync();
    auto out = Pull(250);
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_NEAR(out[i] * rampScale, float(i % 100), RampTolerance(100)) << i;

    source->loop = false;
    source->Stop();
    Sync();
    Pull(300);   // the stopped loop fades out
    source->PlayOneShot(Ramp(100));
    Sync();
    out = Pull(250);
    for (std::size_t i = 0; i < 100; ++i) ASSERT_NEAR(out[i] * rampScale, float(i), RampTolerance(100)) << i;
    for (std::size_t i = 100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << "played once: " << i;
}

TEST_F(MediaAudioMixer, ResamplingKeepsEveryClipsDuration) {
    const struct {
        int clipRate;
        int deviceRate;
    } cases[] = {{22050, 44100}, {44100, 48000}, {48000, 22050}, {44100, 44100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.clipRate) + " -> " + std::to_string(c.deviceRate));
        AudioMixer m(c.deviceRate, 1);
        const auto clip = Constant("tenth", 0.5f, std::size_t(c.clipRate / 10), c.clipRate);
        m.Submit({{1, clip, 0.0, 1.0f, 1.0f, false, false}});
        std::vector<float> out(std::size_t(c.deviceRate / 5));
        m.Mix(out.data(), out.size());
        const auto heard = std::size_t(std::count_if(out.begin(), out.end(), [](float s) { return s != 0.0f; }));
        EXPECT_NEAR(double(heard), c.deviceRate / 10.0, 1.0) << "0.1 s of sound at any device rate";
        EXPECT_FLOAT_EQ(out[10], 0.5f);
    }
    // Pitch 2 plays a clip in half the time.
    AudioMixer m(44100, 1);
    m.Submit({{1, Constant("p", 0.5f, 4410), 0.0, 1.0f, 2.0f, false, false}});
    std::vector<float> out(8820);
    m.Mix(out.data(), out.size());
    EXPECT_NEAR(double(std::count(out.begin(), out.end(), 0.5f)), 2205, 1);
}

TEST_F(MediaAudioMixer, ACrowdedFrameKeepsItsLoudestVoices) {
    const auto clip = Constant("c", 0.5f, 4410);
    std::vector<AudioMixer::VoiceState> voices;
    // The quiet ones come first, so a plain cut would keep them.
    for (uint64_t i = 0; i < 6; ++i) voices.push_back({100 + i, clip, 0.0, 0.001f, 1.0f, false, false});
    for (uint64_t i = 0; i < AudioMixer::maxVoices; ++i) voices.push_back({i, clip, 0.0, 0.01f, 1.0f, false, false});
    mixer.Submit(voices);
    const auto out = Pull(4);
    EXPECT_EQ(mixer.voiceCount(), AudioMixer::maxVoices);
    EXPECT_NEAR(out[3], float(AudioMixer::maxVoices) * 0.01f * 0.5f, 1e-5f);
}

TEST_F(MediaAudioMixer, FollowsTheGameOnRestartAndPauseButNotOnFrameJitter) {
    auto* source = MakeSource();
    source->SetClip(Ramp(44100));
    source->Play();
    Sync();
    Pull(4410);   // the mixer is 0.1 s in
    Frames(3);    // the game only 0.05 s: jitter, not a seek
    Sync();
    EXPECT_NEAR(Pull(1)[0] * rampScale, 4410.0f, RampTolerance(44100)) << "no jump back";

    source->Play();   // a restart
    Sync();
    EXPECT_NEAR(Pull(1)[0], 0.0f, 1e-6f);

    source->Pause();
    Sync();
    Pull(1000);
    for (float s : Pull(100)) ASSERT_EQ(s, 0.0f);
    source->UnPause();
    Sync();
    auto out = Pull(1000);
    // One frame played, about 220 more while fading out, then it held: 1000 on from there.
    EXPECT_NEAR(out.back() * rampScale, 1 + 220 + 999, 2) << "resumes where it held, not later";

    AudioListener::SetPause(true);
    Sync();
    Pull(1000);
    EXPECT_EQ(Pull(1)[0], 0.0f) << "the listener's pause holds every source";
}

TEST_F(MediaAudioMixer, GameAndAudioThreadsShareNothingButSnapshots) {
    std::atomic<bool> done{false};
    std::thread audio([&] {
        std::vector<float> out(256);
        while (!done.load()) mixer.Mix(out.data(), out.size());
    });
    auto* source = MakeSource();
    for (int i = 0; i < 1000; ++i) {
        // Fresh clips every frame, dropped by the game at once: the mixer must keep each alive
        // for as long as it plays it.
        source->PlayOneShot(Constant("burst", 0.01f, 64 + std::size_t(i % 7)));
        if (i % 5 == 0) source->Stop();
        Sync();
    }
    done = true;
    audio.join();
    EXPECT_LE(mixer.voiceCount(), 2 * AudioMixer::maxVoices);
}

} // namespace
} // namespace rs::test
