#pragma once

// The content tests' fixture: an engine per test with a quiet log, and helpers that read what
// the loaders logged.

#include <string>
#include <string_view>

#include "content/GameScenes.h"
#include "platform/core/EngineTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

namespace rs::test {

class ContentTest : public EngineTest {
protected:
    static std::size_t ErrorsContaining(std::string_view fragment) {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Captured()) {
            n += e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos;
        }
        return n;
    }
    static std::string AllLog() {
        std::string out;
        for (const LogEntry& e : Log::Captured()) out += std::string(LogLevelName(e.level)) + ": " + e.text + "\n";
        return out;
    }
};

// The game's scenes registered over a physics world and an in-memory profile, on the reference
// screen: what a test needs to load "game" the way the app does.
class GameSceneContentTest : public ContentTest {
protected:
    GameSceneContentTest() {
        Prefs::Use(&store);
        Recorder::Clear();
        Screen::SetSize(1280, 720);
        Input::Reset();
        engine.AddSystem(&physics);
        RegisterGameScenes(engine.scenes());
    }
    ~GameSceneContentTest() override {
        engine.world().DestroyAll();
        engine.RemoveSystem(&physics);
        Prefs::Use(nullptr);
        Input::Reset();
    }

    MemorySettingsStore store;
    PhysicsWorld physics;
};

} // namespace rs::test
