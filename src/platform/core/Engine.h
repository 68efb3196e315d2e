#pragma once

#include <vector>

#include "platform/core/DelayedCalls.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneManager.h"
#include "platform/core/World.h"

namespace rs {

// One engine per process: the world, its routines and delayed calls, the scenes, and the frame
// that runs them in a fixed order.
class Engine {
public:
    static constexpr int maxFixedStepsPerFrame = 8;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return current_; }

    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    SceneManager& scenes() { return scenes_; }

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    // One frame that took `unscaledSeconds`:
    //  1. systems' BeginFrame (input), clock advance
    //  2. Start of behaviours that are new or newly enabled
    //  3. fixed steps of 0.02 s of scaled time: FixedUpdate, then the systems (physics)
    //  4. Update
    //  5. routines waiting for a frame, seconds or a condition; due delayed calls
    //  6. LateUpdate
    //  7. systems' Render
    //  8. routines waiting for the end of the frame
    //  9. deferred destroys, a requested scene load, systems' EndFrame (store commit)
    void Frame(float unscaledSeconds);

    // Asked by the game (quit button) or by a signal; the app loop ends after this frame.
    static void Quit();
    bool quitRequested() const { return quitRequested_; }

private:
    static inline Engine* current_ = nullptr;
    World world_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    SceneManager scenes_;
    std::vector<EngineSystem*> systems_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
};

} // namespace rs
