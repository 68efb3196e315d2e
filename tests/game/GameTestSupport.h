#pragma once

// The game tests' fixture: an engine per test, a fresh in-memory settings store, empty
// recorder channels and the simulated ad networks attached.

#include <string>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/sdk/ads/AdNetworks.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

namespace rs::test {

class GameTest : public EngineTest {
protected:
    GameTest() {
        Prefs::Use(&store);
        Recorder::Clear();
        // The simulated ad networks answer in this engine's frames, starting from their defaults.
        AdNetworks::Instance().Reset();
        engine.AddSystem(&AdNetworks::Instance());
    }
    ~GameTest() override {
        engine.RemoveSystem(&AdNetworks::Instance());
        AdNetworks::Instance().Reset();
        Prefs::Use(nullptr);
    }

    // A new object carrying T, configured inside a build so its Awake sees the fields.
    template <class T, class F> static T* Make(const std::string& name, F&& configure) {
        BuildScope build;
        T* t = GameObject::Create(name)->AddComponent<T>();
        configure(*t);
        return t;
    }
    template <class T> static T* Make(const std::string& name) {
        return Make<T>(name, [](T&) {});
    }

    std::size_t WarningsContaining(std::string_view fragment) const {
        std::size_t n = 0;
        for (const LogEntry& e : Log::Captured()) {
            n += e.level == LogLevel::Warning && e.text.find(fragment) != std::string::npos;
        }
        return n;
    }

    MemorySettingsStore store;
};

} // namespace rs::test
