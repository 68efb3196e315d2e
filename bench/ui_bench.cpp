// Cost of the widget layer per frame: laying out a canvas of 500 widgets and hit-testing the
// pointer against it, plus the heap traffic of such a steady-state frame (which should be none).
//
// The screen: a grid of 250 buttons, each with an image and a text label (500 widgets that
// draw), under one canvas, with a second overlay canvas on top holding a hidden popup.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerState.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"

namespace {

using rs::bench::AllocationCounter;
using rs::bench::CountAllocations;
using Clock = std::chrono::steady_clock;

constexpr int columns = 25, rows = 10;
constexpr int warmUpFrames = 5;

struct Screen500 {
    rs::Engine engine;
    uint64_t clicks = 0;

    Screen500() {
        rs::Log::SetStderr(false);
        rs::GameObject* root = rs::GameObject::Create("Canvas");
        root->AddComponent<rs::UIRect>()->Stretch();
        root->AddComponent<rs::Canvas>();
        for (int i = 0; i < columns * rows; ++i) {
            rs::GameObject* o = rs::GameObject::Create("Button" + std::to_string(i), root->transform());
            auto* r = o->AddComponent<rs::UIRect>();
            r->SetAnchor({0, 0});
            r->pivot = {0, 0};
            r->sizeDelta = {48, 64};
            r->anchoredPosition = {float(i % columns) * 51.2f, float(i / columns) * 72.0f};
            o->AddComponent<rs::Image>();
            o->AddComponent<rs::Button>()->onClick.AddListener([this] { ++clicks; });
            rs::GameObject* label = rs::GameObject::Create("Label", o->transform());
            label->AddComponent<rs::UIRect>()->Stretch();
            auto* text = label->AddComponent<rs::Text>();
            text->SetText("Level " + std::to_string(i + 1));
            text->raycastTarget = false;
        }
        rs::GameObject* overlay = rs::GameObject::Create("Overlay");
        overlay->AddComponent<rs::UIRect>()->Stretch();
        overlay->AddComponent<rs::Canvas>()->sortingOrder = 10;
        rs::GameObject* popup = rs::GameObject::Create("Popup", overlay->transform());
        popup->AddComponent<rs::UIRect>()->Stretch();
        popup->AddComponent<rs::Image>();
        popup->SetActive(false);
    }
    ~Screen500() { rs::Log::SetStderr(true); }
};

// One UI frame: lay everything out, then a tap (down and up) somewhere on the grid; the tap
// walks across the buttons frame by frame so the hit test never sees the same spot twice.
void UiFrame(rs::PointerState& pointer, uint64_t frame) {
    rs::Canvas::LayoutAll();
    const rs::Vector2 at{float(frame * 37 % 1280), float(frame * 53 % 720)};
    rs::UIEventSystem::PointerDown(pointer, at);
    rs::UIEventSystem::PointerUp(pointer, at);
}

void BM_Layout500WidgetsAndTap(benchmark::State& state) {
    Screen500 screen;
    rs::PointerState pointer;
    uint64_t frame = 0;
    for (int i = 0; i < warmUpFrames; ++i) UiFrame(pointer, frame++);
    double seconds = 0;
    uint64_t frames = 0;
    const uint64_t allocationsBefore = AllocationCounter::allocations.load();
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            CountAllocations counting;
            UiFrame(pointer, frame++);
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        ++frames;
    }
    const uint64_t allocations = AllocationCounter::allocations.load() - allocationsBefore;
    state.counters["us_per_frame"] = seconds * 1e6 / double(frames ? frames : 1);
    state.counters["allocs_per_frame"] = double(allocations) / double(frames ? frames : 1);
    state.counters["clicks"] = double(screen.clicks);
}
BENCHMARK(BM_Layout500WidgetsAndTap)->Unit(benchmark::kMicrosecond);

// The layout pass alone, the part every frame pays whether or not anyone touches the screen.
void BM_Layout500Widgets(benchmark::State& state) {
    Screen500 screen;
    for (int i = 0; i < warmUpFrames; ++i) rs::Canvas::LayoutAll();
    uint64_t frames = 0;
    const uint64_t allocationsBefore = AllocationCounter::allocations.load();
    for (auto _ : state) {
        CountAllocations counting;
        rs::Canvas::LayoutAll();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(AllocationCounter::allocations.load() - allocationsBefore) / double(frames ? frames : 1);
}
BENCHMARK(BM_Layout500Widgets)->Unit(benchmark::kMicrosecond);

// Text meshes asked for every frame with unchanged texts: the cache must make this nearly free.
void BM_Text250UnchangedMeshes(benchmark::State& state) {
    Screen500 screen;
    rs::Canvas::LayoutAll();
    auto texts = rs::FindObjectsOfType<rs::Text>();
    for (rs::Text* t : texts) t->vertices();
    uint64_t frames = 0;
    const uint64_t allocationsBefore = AllocationCounter::allocations.load();
    for (auto _ : state) {
        CountAllocations counting;
        for (rs::Text* t : texts) benchmark::DoNotOptimize(t->vertices().data());
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        double(AllocationCounter::allocations.load() - allocationsBefore) / double(frames ? frames : 1);
}
BENCHMARK(BM_Text250UnchangedMeshes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
