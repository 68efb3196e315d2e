/*
 * Drives one frame through the world, routines, delayed calls, scenes and registered systems. Time
 * advances once, after the systems' BeginFrame, and the later stages read that same clock.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace rs {

Engine::Engine() : scenes_(world_) {
    current_ = this;
    Time::Reset();
}

Engine::~Engine() {
    // Routines and delayed calls go before the world, so none is left queued for objects being
    // destroyed. current_ is cleared last, which keeps Current() usable during the teardown.
    routines_.StopAll();
    delayedCalls_.Clear();
    world_.DestroyAll();
    if (current_ == this) current_ = nullptr;
}

// Null and duplicates are ignored. The engine does not own systems, so remove one before it is
// destroyed, and not from inside a hook, as Frame is then walking this list.
void Engine::AddSystem(EngineSystem* system) {
    if (system && std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::Quit() {
    if (current_) current_->quitRequested_ = true;
}

void Engine::Frame(float unscaledSeconds) {
    for (EngineSystem* s : systems_) s->BeginFrame(unscaledSeconds);
    Time::BeginFrame(unscaledSeconds);
    const uint64_t frame = Time::frameCount();

    world_.RunStarts();

    // Unused time carries over: 0.05 s with a 0.02 s step gives two steps and leaves 0.01. The
    // small tolerance below keeps rounding from delaying a step.
    fixedAccumulator_ += Time::deltaTime();
    const double step = Time::fixedDeltaTime();
    int steps = 0;
    while (fixedAccumulator_ + 1e-9 >= step && steps < maxFixedStepsPerFrame) {
        fixedAccumulator_ -= step;
        ++steps;
        world_.RunFixedUpdate();
        for (EngineSystem* s : systems_) s->FixedStep(float(step));
    }
    // A long stall must not turn into a burst of catch-up steps later.
    if (steps == maxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, step);

    world_.RunUpdate();
    routines_.ResumeFrameWaits(frame, Time::timeAsDouble(), Time::unscaledTimeAsDouble());
    delayedCalls_.RunDue(frame, Time::timeAsDouble());
    world_.RunLateUpdate();
    for (EngineSystem* s : systems_) s->Render();
    routines_.ResumeEndOfFrame(frame);
    world_.ProcessDestroys();
    scenes_.ProcessLoads();
    for (EngineSystem* s : systems_) s->EndFrame();
}

} // namespace rs
