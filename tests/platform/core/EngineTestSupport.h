#pragma once

// Shared by the core tests: an engine per test, a quiet log whose capture starts empty, and a
// trace that probe behaviours write their hooks into.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs::test {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// Records every hook as "label.Hook"; `onHook` lets a test act (or throw) inside a hook.
class Probe : public Behaviour {
public:
    std::string label = "p";
    int configured = 0;
    int configuredInAwake = -1;
    Vector3 positionInAwake;
    int updates = 0;
    std::function<void(Probe&, const std::string&)> onHook;

    void Awake() override {
        configuredInAwake = configured;
        positionInAwake = transform()->position();
        Hit("Awake");
    }
    void OnEnable() override { Hit("OnEnable"); }
    void Start() override { Hit("Start"); }
    void FixedUpdate() override { Hit("FixedUpdate"); }
    void Update() override {
        ++updates;
        Hit("Update");
    }
    void LateUpdate() override { Hit("LateUpdate"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnDestroy() override { Hit("OnDestroy"); }

    void Hit(const std::string& hook) {
        Trace().push_back(label + "." + hook);
        if (onHook) onHook(*this, hook);
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        Log::SetStderr(false);
        Log::ClearCapture();
        Trace().clear();
    }
    ~EngineTest() override { Log::SetStderr(true); }

    void Frames(int count, float dt = 1.0f / 60) {
        for (int i = 0; i < count; ++i) engine.Frame(dt);
    }
    // Runs frames until `done` (checked after each frame); returns the frame it became true on.
    uint64_t FrameWhen(const std::function<bool()>& done, int limit = 100000, float dt = 1.0f / 60) {
        for (int i = 0; i < limit; ++i) {
            engine.Frame(dt);
            if (done()) return Time::frameCount();
        }
        return 0;
    }
    // The label is set inside a build, so even Awake reports it.
    static Probe* MakeProbe(const std::string& label, Transform* parent = nullptr) {
        BuildScope build;
        auto* p = GameObject::Create(label, parent)->AddComponent<Probe>();
        p->label = label;
        return p;
    }
    static std::vector<std::string> TakeTrace() {
        std::vector<std::string> out;
        out.swap(Trace());
        return out;
    }

    Engine engine;
};

} // namespace rs::test
