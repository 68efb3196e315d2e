// Cost of the engine core per frame: behaviour update dispatch, routine resumes, routines that
// only wait, and the heap traffic of a steady-state frame (which should be none).
//
// Each benchmark builds its own engine before the timed loop and runs one whole frame per
// iteration. The per-item figures are wall-clock frame time divided by the number of
// behaviours or routines, measured around Frame() itself so the library's loop is not in them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace {

using rs::bench::AllocationCounter;
using rs::bench::CountAllocations;
using Clock = std::chrono::steady_clock;

constexpr float frameSeconds = 1.0f / 60.0f;
constexpr int warmUpFrames = 5;   // starts, first parks and vector growth happen here

class Ticker : public rs::Behaviour {
public:
    uint64_t ticks = 0;
    void Update() override { ++ticks; }
};

class Looper : public rs::Behaviour {
public:
    uint64_t resumes = 0;
    rs::Routine EveryFrame() {
        for (;;) {
            co_await rs::WaitForSeconds(0);
            ++resumes;
        }
    }
    rs::Routine Sleep(float seconds) {
        for (;;) {
            co_await rs::WaitForSeconds(seconds);
            ++resumes;
        }
    }
};

// Frame time and allocations of the measured frames.
struct FrameStats {
    double nanoseconds = 0;
    uint64_t allocations = 0;
    uint64_t frames = 0;
};

template <class Body> FrameStats RunMeasured(benchmark::State& state, Body&& body) {
    FrameStats stats;
    const uint64_t allocsBefore = AllocationCounter::allocations.load();
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CountAllocations counting;
            body();
        }
        stats.nanoseconds += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        ++stats.frames;
    }
    stats.allocations = AllocationCounter::allocations.load() - allocsBefore;
    return stats;
}

void Report(benchmark::State& state, const FrameStats& stats, int64_t itemsPerFrame, const char* perItemName) {
    if (stats.frames == 0) return;
    const double frames = double(stats.frames);
    state.SetItemsProcessed(int64_t(stats.frames) * itemsPerFrame);
    state.counters["frame_us"] = stats.nanoseconds / frames / 1000.0;
    state.counters[perItemName] = stats.nanoseconds / frames / double(itemsPerFrame);
    state.counters["allocs_per_frame"] = double(stats.allocations) / frames;
}

// 10,000 behaviours with a trivial Update, one whole frame per iteration. The frame also runs
// their (empty) FixedUpdate and LateUpdate, so this is the honest per-behaviour frame cost.
void BM_UpdateDispatch(benchmark::State& state) {
    const int count = int(state.range(0));
    rs::Engine engine;
    std::vector<Ticker*> tickers;
    tickers.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) tickers.push_back(rs::GameObject::Create("ticker")->AddComponent<Ticker>());
    for (int i = 0; i < warmUpFrames; ++i) engine.Frame(frameSeconds);

    const FrameStats stats = RunMeasured(state, [&] { engine.Frame(frameSeconds); });

    const uint64_t expected = uint64_t(warmUpFrames) + stats.frames;
    for (Ticker* t : tickers) {
        if (t->ticks != expected) {
            state.SkipWithError("an Update was not dispatched every frame");
            return;
        }
    }
    Report(state, stats, count, "ns_per_update");
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The Update pass alone (World::RunUpdate), without the frame's other passes over the same
// behaviours: the bare dispatch cost.
void BM_UpdatePassOnly(benchmark::State& state) {
    const int count = int(state.range(0));
    rs::Engine engine;
    for (int i = 0; i < count; ++i) rs::GameObject::Create("ticker")->AddComponent<Ticker>();
    for (int i = 0; i < warmUpFrames; ++i) engine.Frame(frameSeconds);

    const FrameStats stats = RunMeasured(state, [&] { engine.world().RunUpdate(); });
    Report(state, stats, count, "ns_per_update");
}
BENCHMARK(BM_UpdatePassOnly)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same frame with behaviours that override nothing: what the passes cost before any Update
// body runs.
void BM_EmptyBehaviourFrame(benchmark::State& state) {
    class Idle : public rs::Behaviour {};
    const int count = int(state.range(0));
    rs::Engine engine;
    for (int i = 0; i < count; ++i) rs::GameObject::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < warmUpFrames; ++i) engine.Frame(frameSeconds);

    const FrameStats stats = RunMeasured(state, [&] { engine.Frame(frameSeconds); });
    Report(state, stats, count, "ns_per_behaviour");
}
BENCHMARK(BM_EmptyBehaviourFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Args: behaviours, routines per behaviour. Every routine waits zero seconds, so each resumes
// once a frame. 100 x 100 keeps the behaviour passes out of the figure; 10,000 x 1 shows it
// with them.
void BM_RoutineResume(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    const int perBehaviour = int(state.range(1));
    const int64_t routines = int64_t(behaviours) * perBehaviour;
    rs::Engine engine;
    std::vector<Looper*> loopers;
    for (int i = 0; i < behaviours; ++i) {
        Looper* l = rs::GameObject::Create("looper")->AddComponent<Looper>();
        for (int r = 0; r < perBehaviour; ++r) l->StartCoroutine(l->EveryFrame());
        loopers.push_back(l);
    }
    if (engine.routines().RunningCount() != std::size_t(routines)) {
        state.SkipWithError("not every routine started");
        return;
    }
    for (int i = 0; i < warmUpFrames; ++i) engine.Frame(frameSeconds);

    const FrameStats stats = RunMeasured(state, [&] { engine.Frame(frameSeconds); });

    const uint64_t expected = (uint64_t(warmUpFrames) + stats.frames) * uint64_t(perBehaviour);
    for (Looper* l : loopers) {
        if (l->resumes != expected) {
            state.SkipWithError("a routine did not resume once every frame");
            return;
        }
    }
    Report(state, stats, routines, "ns_per_resume");
}
BENCHMARK(BM_RoutineResume)->Args({100, 100})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

// 10,000 routines on a wait far longer than any run: nothing resumes, so this is what merely
// waiting costs each frame (the scheduler still looks at every waiter).
void BM_RoutinesWaiting(benchmark::State& state) {
    const int behaviours = int(state.range(0));
    const int perBehaviour = int(state.range(1));
    const int64_t routines = int64_t(behaviours) * perBehaviour;
    // Long enough that even millions of 1/60 s frames never reach it.
    constexpr float longWait = 1.0e7f;
    rs::Engine engine;
    std::vector<Looper*> loopers;
    for (int i = 0; i < behaviours; ++i) {
        Looper* l = rs::GameObject::Create("sleeper")->AddComponent<Looper>();
        for (int r = 0; r < perBehaviour; ++r) l->StartCoroutine(l->Sleep(longWait));
        loopers.push_back(l);
    }
    for (int i = 0; i < warmUpFrames; ++i) engine.Frame(frameSeconds);

    const FrameStats stats = RunMeasured(state, [&] { engine.Frame(frameSeconds); });

    for (Looper* l : loopers) {
        if (l->resumes != 0) {
            state.SkipWithError("a long wait ended early");
            return;
        }
    }
    Report(state, stats, routines, "ns_per_waiting_routine");
}
BENCHMARK(BM_RoutinesWaiting)->Args({100, 100})->Args({10000, 1})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
