#pragma once

// An engine whose frames hand back finished web requests, and a loop that runs frames in real
// time until a condition holds or a wall-clock limit passes (so no test can hang on the network).

#include <chrono>
#include <functional>
#include <thread>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/net/LoopbackServer.h"

namespace rs::test {

class NetTest : public EngineTest {
protected:
    NetTest() {
        engine.AddSystem(&HttpClient::Instance());
        Reachability::Force(std::nullopt);
        Recorder::Clear();
    }
    ~NetTest() override {
        Reachability::Force(std::nullopt);
        HttpClient::Shutdown();
        engine.RemoveSystem(&HttpClient::Instance());
    }

    // Frames of 1/60 s, each after a real millisecond, until `done` or `wallSeconds` pass.
    // Returns the frames run.
    int RunUntil(const std::function<bool()>& done, double wallSeconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Frame(1.0f / 60);
            ++frames;
        }
        return frames;
    }

    // Short limits so the whole fault matrix runs in a few seconds.
    static WebRequestOptions Quick() {
        WebRequestOptions o;
        o.connectTimeoutSeconds = 1;
        o.totalTimeoutSeconds = 2;
        o.lowSpeedBytesPerSecond = 100;
        o.lowSpeedSeconds = 1;
        o.maxBytes = 64u << 10;
        return o;
    }
};

} // namespace rs::test
