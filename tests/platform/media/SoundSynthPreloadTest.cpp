#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/SoundSynth.h"

namespace rs::test {
namespace {

// Every clip in the cache: built exactly once and the same bytes as a fresh build.
void ExpectEachClipBuiltOnceAndExact(const std::vector<std::shared_ptr<AudioClip>>& got) {
    const auto& names = SoundSynth::Names();
    ASSERT_EQ(got.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        ASSERT_NE(got[i], nullptr);
        EXPECT_EQ(SoundSynth::BuildCount(names[i]), 1);
        EXPECT_EQ(got[i]->Decode(), SoundSynth::Build(names[i])->Decode());
    }
}

TEST(MediaSoundSynthPreload, ThreadsAskingAtOnceShareOneBuildOfEachClip) {
    constexpr std::size_t threads = 8;
    const auto& names = SoundSynth::Names();
    std::vector<std::vector<std::shared_ptr<AudioClip>>> got(threads, std::vector<std::shared_ptr<AudioClip>>(names.size()));
    std::latch go(threads);
    std::vector<std::thread> pool;
    for (std::size_t t = 0; t < threads; ++t) {
        pool.emplace_back([&, t] {
            go.arrive_and_wait();
            // Each thread walks the names from a different start, so every clip is asked for
            // both first and while someone else is already building it.
            for (std::size_t k = 0; k < names.size(); ++k) {
                const std::size_t i = (k + t) % names.size();
                got[t][i] = SoundSynth::Get(names[i]);
            }
        });
    }
    for (std::thread& th : pool) th.join();
    for (std::size_t t = 1; t < threads; ++t) EXPECT_EQ(got[t], got[0]) << "thread " << t << " got other clips";
    ExpectEachClipBuiltOnceAndExact(got[0]);
    EXPECT_EQ(SoundSynth::BuildCount("NoSuchSound"), 0);
}

TEST(MediaSoundSynthPreload, BackgroundPreloadRacesGetsAndGivesTheSameClips) {
    SoundSynth::StartPreload();
    SoundSynth::StartPreload();   // a second start does nothing
    const auto& names = SoundSynth::Names();
    std::vector<std::shared_ptr<AudioClip>> got(names.size());
    // From the back, so the game thread meets the preload thread part-way through the table.
    for (std::size_t k = names.size(); k-- > 0;) got[k] = SoundSynth::Get(names[k]);
    ExpectEachClipBuiltOnceAndExact(got);
    SoundSynth::Preload();   // everything cached: nothing is built again
    for (std::size_t k = 0; k < names.size(); ++k) {
        EXPECT_EQ(SoundSynth::Get(names[k]), got[k]);
        EXPECT_EQ(SoundSynth::BuildCount(names[k]), 1);
    }
}

} // namespace
} // namespace rs::test
