/*
 * Moves batches from the sink's file to the collector, with Tick settling a finished request
 * before it considers starting another. sentPrefix_ keeps the exact file bytes behind the request
 * in flight, and Settle hands them to the sink only on success, so a failed batch is simply read
 * again later. The sink is fetched anew on each pass and may be null, in which case a finished
 * request is still settled but nothing new is sent.
 */
#include "platform/sdk/AnalyticsDelivery.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"

namespace rs {

AnalyticsDelivery::AnalyticsDelivery(Settings settings, SinkSource sink)
    : settings_(std::move(settings)), sink_(std::move(sink)) {
    settings_.intervalSeconds = std::max(settings_.intervalSeconds, 0.1);
    // A cap below the interval would make a failed delivery retry sooner than a successful one.
    settings_.maxBackoffSeconds = std::max(settings_.maxBackoffSeconds, settings_.intervalSeconds);
}

void AnalyticsDelivery::Tick() {
    if (settings_.collectorUrl.empty()) return;
    AnalyticsSdk* sink = sink_ ? sink_() : nullptr;
    if (request_) {
        if (!request_->isDone()) return;
        // Control goes on after settling: a success leaves nextAttempt_ as it was, so the next
        // batch may leave in this same call, while a failure has just moved it later.
        Settle(sink);
    }
    if (Time::unscaledTimeAsDouble() < nextAttempt_) return;
    // The slot is spent before the checks below, so having no sink or no network costs a full
    // interval instead of a new check every frame.
    nextAttempt_ = Time::unscaledTimeAsDouble() + settings_.intervalSeconds;
    if (!sink || !Reachability::reachable()) return;
    Send(*sink);
}

bool AnalyticsDelivery::Send(AnalyticsSdk& sink) {
    AnalyticsSdk::Outbox outbox = sink.ReadOutbox(settings_.maxBatchBytes);
    if (outbox.prefix.empty()) return false;
    if (outbox.events == 0) {
        // Only torn lines: nothing to send, but they must not block the queue.
        sink.Acknowledge(std::move(outbox.prefix));
        return false;
    }
    sentPrefix_ = std::move(outbox.prefix);
    request_ = WebRequest::Post(settings_.collectorUrl, std::move(outbox.body), "application/x-ndjson", settings_.request);
    return true;
}

void AnalyticsDelivery::Settle(AnalyticsSdk* sink) {
    const bool delivered = request_->succeeded() && request_->responseCode() >= 200 && request_->responseCode() < 300;
    if (delivered) {
        if (sink) sink->Acknowledge(std::move(sentPrefix_));
        if (failures_ > 0) Log::Info("Analytics: delivering again after ", failures_, " failed attempts");
        failures_ = 0;
    } else {
        ++failures_;
        // With an interval of 30 and a cap of 1800, the first failure waits 60 s, the second 120
        // s, and the sixth would wait 1920 s but is cut to 1800. Limiting the exponent to 30 keeps
        // the power finite however long an outage lasts.
        const double wait = std::min(settings_.intervalSeconds * std::pow(2.0, std::min(failures_, 30)), settings_.maxBackoffSeconds);
        nextAttempt_ = Time::unscaledTimeAsDouble() + wait;
        const std::string why = request_->error().empty() ? "HTTP status " + std::to_string(request_->responseCode()) : request_->error();
        Log::Warning("Analytics: delivery failed (", why, "); next try in ", std::lround(wait), " s");
    }
    sentPrefix_.clear();
    request_.reset();
}

void AnalyticsDelivery::WaitForRequest(double until) {
    using Clock = std::chrono::steady_clock;
    while (request_ && !request_->isDone() && std::chrono::duration<double>(Clock::now().time_since_epoch()).count() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        HttpClient::Poll();
    }
}

void AnalyticsDelivery::FinishOnQuit(double seconds) {
    if (settings_.collectorUrl.empty()) return;
    using Clock = std::chrono::steady_clock;
    // One deadline covers both waits, so time spent on the old request is taken from the last one.
    const double until = std::chrono::duration<double>(Clock::now().time_since_epoch()).count() + seconds;
    AnalyticsSdk* sink = sink_ ? sink_() : nullptr;
    WaitForRequest(until);
    if (request_ && !request_->isDone()) {
        request_.reset();   // its batch stays in the outbox for next time
        return;
    }
    if (request_) Settle(sink);
    if (!sink || !Reachability::reachable()) return;
    sink->Flush();   // events of the last frames are in the file
    settings_.request.totalTimeoutSeconds = std::min(settings_.request.totalTimeoutSeconds, seconds);
    // nextAttempt_ is not consulted here, so even a failure settled just above gets one more try.
    if (!Send(*sink)) return;
    WaitForRequest(until);
    if (request_ && request_->isDone()) Settle(sink);
    request_.reset();
    sink->Flush();   // the acknowledgement is applied before the writer stops
}

} // namespace rs
