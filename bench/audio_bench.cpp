// Cost of the sound set and of the mixer: synthesising every clip at start-up (the budget is a
// few tens of milliseconds), one clip at a time, and one device buffer of a busy mix — which
// must not touch the heap, as it runs on the audio thread.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/SoundSynth.h"

namespace {

using rs::bench::AllocationCounter;
using rs::bench::CountAllocations;

void BM_SynthesiseAll(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : rs::SoundSynth::Names()) benchmark::DoNotOptimize(rs::SoundSynth::Build(name));
    }
}
BENCHMARK(BM_SynthesiseAll)->Unit(benchmark::kMillisecond);

void BM_SynthesiseOne(benchmark::State& state) {
    const std::string_view name = rs::SoundSynth::Names()[std::size_t(state.range(0))];
    state.SetLabel(std::string(name));
    for (auto _ : state) benchmark::DoNotOptimize(rs::SoundSynth::Build(name));
}
BENCHMARK(BM_SynthesiseOne)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

// Music, the engine and a dozen effects at once, in 1024-frame device buffers.
void BM_MixBuffer(benchmark::State& state) {
    constexpr std::size_t frames = 1024;
    rs::AudioMixer mixer(48000, 2);
    std::vector<rs::AudioMixer::VoiceState> voices;
    voices.push_back({1, rs::SoundSynth::Get("BackgroundMusic"), 3.0, 0.5f, 1.0f, true, false});
    voices.push_back({2, rs::SoundSynth::Get("EngineLoop"), 0.2, 0.4f, 1.3f, true, false});
    const char* effects[] = {"CoinPickup", "CoinCounting", "Purchase", "Crash", "ButtonClick", "Brilliant"};
    for (uint64_t i = 0; i < 12; ++i) {
        voices.push_back({10 + i, rs::SoundSynth::Get(effects[i % 6]), 0.0, 0.3f, 1.0f, true, false});
    }
    std::vector<float> out(frames * 2);
    mixer.Submit(voices);
    mixer.Mix(out.data(), frames);
    uint64_t allocations = 0;
    int64_t buffers = 0;
    for (auto _ : state) {
        // A new snapshot every few buffers, as the game sends one a frame.
        if (buffers % 2 == 0) mixer.Submit(voices);
        const uint64_t before = AllocationCounter::allocations.load();
        {
            CountAllocations count;
            mixer.Mix(out.data(), frames);
        }
        allocations += AllocationCounter::allocations.load() - before;
        benchmark::DoNotOptimize(out.data());
        ++buffers;
    }
    state.counters["voices"] = double(mixer.voiceCount());
    state.counters["allocs_per_buffer"] = double(allocations) / double(buffers ? buffers : 1);
    state.counters["ns_per_frame"] =
        benchmark::Counter(double(buffers) * frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MixBuffer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
