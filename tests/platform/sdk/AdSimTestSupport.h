#pragma once

// The ad networks' test fixture: an engine with the simulated networks attached and reset, the
// network reachable unless a test says otherwise, every load answering after 0.5 s.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/net/Reachability.h"
#include "platform/sdk/ads/AdNetworks.h"

namespace rs::test {

// The "ads" channel since the last call, each entry as "network format what" ("admob
// interstitial load", "applovin rewarded VIDEOBEGAN" for a delivered text).
inline std::vector<std::string> DrainAdLines() {
    std::vector<std::string> out;
    for (const auto& e : Recorder::Drain("ads")) {
        std::string line = e.value("network", "?") + " " + e.value("format", "-") + " ";
        if (e.contains("call")) line += e["call"].get<std::string>() + (e.contains("refused") ? " refused" : "");
        else if (e.value("event", "") == "message") line += e.value("text", "");
        else if (e.value("event", "") == "show result") line += "result " + e.value("result", "");
        else line += e.value("event", "?");
        out.push_back(line);
    }
    return out;
}

class AdSimTest : public EngineTest {
protected:
    AdSimTest() {
        AdNetworks::Instance().Reset();
        engine.AddSystem(&AdNetworks::Instance());
        Reachability::Force(true);
        Recorder::Clear();
        AdNetworks::Instance().Configure({{"defaults", {{"latency", 0.5}}}});
    }
    ~AdSimTest() override {
        engine.RemoveSystem(&AdNetworks::Instance());
        AdNetworks::Instance().Reset();
        Reachability::Force(std::nullopt);
    }

    static AdNetworks& hub() { return AdNetworks::Instance(); }

    static std::vector<std::string> AdLines() { return DrainAdLines(); }
};

} // namespace rs::test
