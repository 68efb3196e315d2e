#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/AnalyticsSdk.h"

namespace rs {

// Sends the analytics outbox to a collector: the oldest events as JSON lines in one POST, at
// most every `intervalSeconds` and once more on quit, never two requests at once. Events leave
// the outbox only after a 2xx reply; a failure doubles the wait, up to `maxBackoffSeconds`.
// Offline nothing is sent and the events wait in the file.
//
// Delivery is at least once: a process killed after the collector took a batch but before the
// outbox was rewritten sends that batch again next run. Every event carries its "id", so the
// collector drops what it has already; the outbox itself is replaced atomically and never holds
// an event twice or loses one.
class AnalyticsDelivery final : public EngineSystem {
public:
    struct Settings {
        std::string collectorUrl;
        double intervalSeconds = 30;
        double maxBackoffSeconds = 30 * 60;
        std::size_t maxBatchBytes = 64u << 10;
        WebRequestOptions request;
    };
    using SinkSource = std::function<AnalyticsSdk*()>;

    AnalyticsDelivery(Settings settings, SinkSource sink);

    // Once a frame (after the finished requests were handed back).
    void BeginFrame(float) override { Tick(); }
    void Tick();
    // On quit: waits for a request in flight, then sends what is left, both within `seconds`.
    void FinishOnQuit(double seconds);

    int failures() const { return failures_; }
    bool sending() const { return request_ != nullptr; }
    double nextAttemptAt() const { return nextAttempt_; }

private:
    bool Send(AnalyticsSdk& sink);
    void Settle(AnalyticsSdk* sink);
    void WaitForRequest(double until);

    Settings settings_;
    SinkSource sink_;
    std::shared_ptr<WebRequest> request_;
    std::string sentPrefix_;
    double nextAttempt_ = 0;   // unscaled game time
    int failures_ = 0;
};

} // namespace rs
