/*
 * Checks clips and sources on their own, without a mixer: clips come from a formula or raw
 * samples, sources play them, and the tests read back voices, volumes and recorded events. Time
 * moves in two ways: Advance steps a single source by hand, while Frames runs the engine for tests
 * about pausing and the game clock. The recorder, the listener and the time scale are shared by
 * the whole process, so the MediaAudio fixture resets them around each test.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/media/AudioListener.h"
#include "platform/media/AudioSource.h"

namespace rs::test {
namespace {

// A 440 Hz sine at 8000 samples a second, so 0.1 s is 800 frames. The source tests below look only
// at a clip's name and length, never at how it sounds.
std::shared_ptr<AudioClip> Tone(const char* name, double seconds) {
    return AudioClip::Generate(name, seconds, 8000, [](double t) { return float(std::sin(t * 440 * 6.283185307)); });
}

TEST(MediaAudioClip, GeneratedAndDecodedClipsReportTheirShape) {
    Log::SetStderr(false);
    auto tone = AudioClip::Generate("tone", 0.5, 8000, [](double t) { return float(t); });
    EXPECT_EQ(tone->sampleFrames(), 4000u);
    EXPECT_DOUBLE_EQ(tone->length(), 0.5);
    // Frame 2000 at 8000 Hz is 0.25 s in, and this generator returns the time itself.
    EXPECT_NEAR(tone->SampleAt(2000), 0.25f, 1e-4f) << "the generator sees each sample's time";
    // Reading past the end gives silence, not an error.
    EXPECT_FLOAT_EQ(tone->SampleAt(99999), 0.0f);

    // Five values over two channels make two whole frames, which last 0.5 s at 4 Hz. Frame 1,
    // channel 1 is then the fourth value, -0.2.
    AudioClip stereo("pair", {0.1f, -0.1f, 0.2f, -0.2f, 0.3f}, 2, 4);
    EXPECT_EQ(stereo.channels(), 2);
    EXPECT_EQ(stereo.sampleFrames(), 2u) << "the partial last frame is dropped";
    EXPECT_DOUBLE_EQ(stereo.length(), 0.5);
    EXPECT_FLOAT_EQ(stereo.SampleAt(1, 1), -0.2f);

    // Negative and NaN lengths give an empty clip. A rate of 0 falls back to 44100, where 0.001 s
    // is 44.1 frames, cut to 44. The huge length is capped: 6000 frames at 10 Hz are 600 s.
    const struct {
        double seconds;
        int rate;
        std::size_t frames;
        int expectedRate;
    } bad[] = {{-1, 8000, 0, 8000}, {std::nan(""), 8000, 0, 8000}, {0.001, 0, 44, 44100}, {1e9, 10, 6000, 10}};
    for (const auto& c : bad) {
        auto clip = AudioClip::Generate("bad", c.seconds, c.rate, [](double) { return std::nanf(""); });
        EXPECT_EQ(clip->sampleFrames(), c.frames) << c.seconds;
        EXPECT_EQ(clip->frequency(), c.expectedRate);
        // The two empty clips have nothing to loop over, so the last two rows are the ones that
        // test the NaN generator.
        for (float s : clip->Decode()) ASSERT_EQ(s, 0.0f) << "non-finite samples are silenced";
    }
    // An unsupported channel count falls back to mono.
    AudioClip odd("odd", {0, 0, 0}, 5, 8000);
    EXPECT_EQ(odd.channels(), 1);
    Log::SetStderr(true);
}

// Clips are stored as 16-bit samples scaled to their own peak: a quiet clip keeps its detail,
// a loud one (over 1.0, the limiter's business) is not clipped, and the peak itself is exact.
TEST(MediaAudioClip, StoredSamplesKeepSixteenBitsOfTheirOwnPeak) {
    for (const float peak : {0.01f, 0.6f, 1.8f}) {
        SCOPED_TRACE(peak);
        std::vector<float> in;
        for (int i = 0; i < 2000; ++i) in.push_back(peak * float(std::sin(i * 0.37) * std::cos(i * 0.011)));
        // The sine and cosine product need not reach its full height, so one sample is set to it;
        // the clip's scale is then known exactly.
        in[700] = -peak;
        const AudioClip clip("q", in, 1, 8000);
        const std::vector<float> out = clip.Decode();
        ASSERT_EQ(out.size(), in.size());
        float worst = 0;
        for (std::size_t i = 0; i < in.size(); ++i) worst = std::max(worst, std::fabs(out[i] - in[i]));
        // One stored step is peak / 32767 and rounding is off by at most half a step; the extra
        // 0.01 leaves room for float error.
        EXPECT_LE(worst, peak / 32767.0f * 0.51f);
        EXPECT_FLOAT_EQ(clip.SampleAt(700), -peak);
    }
    // With a peak of 0 there is nothing to scale by, and dividing by it would give NaN instead of
    // silence.
    const AudioClip silent("silent", std::vector<float>(100, 0.0f), 1, 8000);
    for (float s : silent.Decode()) ASSERT_EQ(s, 0.0f);
}

// Fixture for the source tests. Clearing the recorder first matters to those that expect an exact
// number of events.
class MediaAudio : public EngineTest {
protected:
    MediaAudio() {
        Recorder::Clear();
        AudioListener::Reset();
    }
    ~MediaAudio() override {
        AudioListener::Reset();
        // One test stops the game clock and leaves it stopped, so it is set running here.
        Time::SetTimeScale(1);
    }
    AudioSource* MakeSource(const char* name = "Sounds") {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        // Tests start their own sounds; the one about playOnAwake builds its source without this
        // helper.
        s->playOnAwake = false;
        return s;
    }
};

TEST_F(MediaAudio, OneShotsOverlapAndStopEndsEveryVoice) {
    AudioSource* src = MakeSource();
    auto music = Tone("music", 10);
    src->SetClip(music);
    src->Play();
    src->PlayOneShot(Tone("click", 0.1));
    src->PlayOneShot(Tone("coins", 0.5));
    EXPECT_EQ(src->oneShotCount(), 2u);
    EXPECT_TRUE(src->isPlaying());

    // 0.2 s is past the click's 0.1 s but inside the 0.5 s of the coins and the 10 s of the music.
    src->Advance(0.2);
    EXPECT_EQ(src->oneShotCount(), 1u) << "the finished click frees its voice; coins keeps going";
    EXPECT_TRUE(src->mainVoice().active);

    src->Stop();
    EXPECT_EQ(src->oneShotCount(), 0u);
    EXPECT_FALSE(src->mainVoice().active);
    EXPECT_FALSE(src->isPlaying());

    // One-shots alone make a source play, and stop playing when they end.
    src->PlayOneShot(Tone("click", 0.1));
    EXPECT_TRUE(src->isPlaying());
    src->Advance(0.2);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(MediaAudio, FullVoiceListCutsTheOldestOneShot) {
    AudioSource* src = MakeSource();
    auto longClip = Tone("long", 5);
    // Staggered starts give each shot its own age, so the test can tell which one was cut. At 5 s
    // long, none ends by itself.
    for (std::size_t i = 0; i < AudioSource::maxOneShots; ++i) {
        src->PlayOneShot(longClip);
        src->Advance(0.1);
    }
    src->PlayOneShot(Tone("late", 5));
    EXPECT_EQ(src->oneShotCount(), AudioSource::maxOneShots);
    double youngest = 1e9;
    bool lateFound = false;
    for (const auto& v : src->oneShots()) {
        youngest = std::min(youngest, v.time);
        lateFound = lateFound || v.clip->name() == "late";
    }
    EXPECT_TRUE(lateFound);
    // The survivors are the seven youngest plus the new one: none is 0.8 s in.
    for (const auto& v : src->oneShots()) EXPECT_LT(v.time, 0.75);
}

TEST_F(MediaAudio, PlayRestartsAndLoopWraps) {
    AudioSource* src = MakeSource();
    src->SetClip(Tone("engine", 1.0));
    src->loop = true;
    src->Play();
    src->Advance(0.75);
    src->Play();
    EXPECT_DOUBLE_EQ(src->time(), 0.0) << "Play restarts the main voice";
    // One step may cross the end more than once: 2.5 s into a 1 s loop lands at 0.5 s.
    src->Advance(2.5);
    EXPECT_NEAR(src->time(), 0.5, 1e-9);
    EXPECT_TRUE(src->isPlaying());
    // Clearing loop affects the voice already playing: from 0.5 s, another 1.0 s runs past the end
    // and finishes it.
    src->loop = false;
    src->Advance(1.0);
    EXPECT_FALSE(src->isPlaying());

    src->SetPitch(2);
    src->Play();
    src->Advance(0.25);
    // A voice's time is its place in the clip, so 0.25 s at pitch 2 reads 0.5.
    EXPECT_NEAR(src->time(), 0.5, 1e-9) << "pitch speeds playback up";
}

TEST_F(MediaAudio, VolumesAreClampedAndCombineWithTheMaster) {
    Log::SetStderr(false);
    AudioSource* src = MakeSource();
    const struct {
        float set;
        float expected;
    } cases[] = {{0.5f, 0.5f}, {-1, 0}, {2, 1}, {std::nanf(""), 1}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        src->SetVolume(c.set);
        EXPECT_FLOAT_EQ(src->volume(), c.expected) << c.set;
        AudioListener::SetVolume(c.set);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c.expected) << c.set;
    }
    AudioListener::SetVolume(0.5f);
    // The table's last row left the source at 0.25, and 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(src->EffectiveVolume(), 0.125f);
    src->mute = true;
    EXPECT_FLOAT_EQ(src->EffectiveVolume(), 0.0f);
    Log::SetStderr(true);
}

TEST_F(MediaAudio, EveryPlayOneShotAndStopIsRecorded) {
    AudioSource* src = MakeSource("Music");
    src->SetClip(Tone("theme", 2));
    src->SetVolume(0.8f);
    src->Play();
    src->PlayOneShot(Tone("click", 0.1), 0.5f);
    src->Stop();
    src->PlayOneShot(nullptr);   // an absent clip plays nothing and records nothing

    const auto sounds = Recorder::Drain("sounds");
    ASSERT_EQ(sounds.size(), 3u);
    const struct {
        const char* event;
        const char* clip;
        double volume;
    } expected[] = {{"play", "theme", 0.8}, {"oneshot", "click", 0.4}, {"stop", "theme", 0.8}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sounds[i]["event"], expected[i].event);
        EXPECT_EQ(sounds[i]["clip"], expected[i].clip);
        EXPECT_EQ(sounds[i]["source"], "Music");
        EXPECT_NEAR(sounds[i]["volume"].get<double>(), expected[i].volume, 1e-6);
    }
}

TEST_F(MediaAudio, VoicesRunOnRealTimeAndHoldOnlyWhenPaused) {
    AudioSource* src = MakeSource();
    src->PlayOneShot(Tone("jingle", 0.5));
    Time::SetTimeScale(0);
    Frames(40, 0.02f);   // 0.8 s of real time with the game clock stopped
    EXPECT_FALSE(src->isPlaying()) << "sound does not freeze with the game clock";

    src->PlayOneShot(Tone("jingle", 0.5));
    src->Pause();
    EXPECT_FALSE(src->isPlaying());
    // 0.8 s would outlast the 0.5 s jingle, so it survives only if the pause holds its time.
    Frames(40, 0.02f);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());

    // Unlike the source's own Pause, this leaves isPlaying true while time stands still.
    AudioListener::SetPause(true);
    Frames(40, 0.02f);
    EXPECT_TRUE(src->isPlaying()) << "the listener's pause holds every voice";
    AudioListener::SetPause(false);
    Frames(40, 0.02f);
    EXPECT_FALSE(src->isPlaying());
}

TEST_F(MediaAudio, PlayOnAwakeAndDisablingSilences) {
    AudioSource* src = nullptr;
    {
        // The source starts when the scope closes, so the clip and loop set inside are already in
        // place.
        BuildScope build;
        src = GameObject::Create("Bg")->AddComponent<AudioSource>();
        src->SetClip(Tone("music", 30));
        src->loop = true;
    }
    EXPECT_TRUE(src->isPlaying());
    src->PlayOneShot(Tone("click", 1));
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->oneShotCount(), 0u);
    const auto sounds = Recorder::Drain("sounds");
    // The start on awake, the click, and the stop caused by deactivation.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds.back()["event"], "stop");
}

} // namespace
} // namespace rs::test
