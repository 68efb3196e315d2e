#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

namespace rs {

using AnalyticsValue = std::variant<int, bool, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue, std::less<>>;

// The analytics sink. Every event becomes one JSON line {"name", "params", "time"} appended to
// analytics.jsonl in the data folder, and the same object goes to the "analytics" recorder
// channel for automation. The file is written on a worker thread so a slow or full disk never
// costs a frame; the queue is bounded and drops (with one warning) rather than grow.
class AnalyticsSdk {
public:
    static constexpr std::size_t defaultQueueLimit = 4096;
    static constexpr std::string_view fileName = "analytics.jsonl";

    // Runs on the writer thread before each batch; lets a test hold the writer back.
    using BatchHook = std::function<void()>;

    // Writes to `file`; an empty path keeps events in the recorder only.
    explicit AnalyticsSdk(std::filesystem::path file, std::size_t queueLimit = defaultQueueLimit,
                          BatchHook beforeBatch = {});
    ~AnalyticsSdk();
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // Records the event and queues it for the file; never waits for the disk.
    void Report(std::string_view name, const AnalyticsParams& params);
    // Blocks until everything queued so far is written (or failed). For quitting and tests.
    void Flush();
    // Writes what is queued and stops the worker; later events reach the recorder only.
    void Shutdown();

    const std::filesystem::path& file() const { return file_; }

    // The file is the outbox of delivery: events leave it only once a collector took them.
    struct Outbox {
        std::string prefix;   // the exact bytes read, whole lines only
        std::string body;     // the events among them, one JSON line each
        std::size_t events = 0;
    };
    // The oldest whole lines, up to about maxBytes. Safe on any thread.
    Outbox ReadOutbox(std::size_t maxBytes) const;
    // Removes `prefix` from the start of the file, on the writer thread, in one atomic replace.
    // A file that no longer starts with it is left alone (its events are sent again).
    void Acknowledge(std::string prefix);
    std::size_t droppedCount() const;
    std::size_t failedCount() const;

    // The game's entry point: reports through the process-wide sink, which writes into
    // AppServices::persistentDataPath() (and follows it when the app changes it).
    static void ReportEvent(std::string_view name, const AnalyticsParams& params);
    // Flushes and stops the process-wide sink; the next event starts a fresh one.
    static void FlushDefault();
    static void ShutdownDefault();

    // The sink the game reports through, made on first use; null without a data folder.
    // Main thread.
    static AnalyticsSdk* DefaultSink();

    // The object that is recorded and written for one event.
    static nlohmann::json MakeEvent(std::string_view name, const AnalyticsParams& params, double unixSeconds);
    static double UnixNow();

private:
    void Run();
    bool WriteBatch(const std::deque<nlohmann::json>& batch);
    void Compact(const std::string& prefix);

    const std::filesystem::path file_;
    const std::size_t queueLimit_;
    const BatchHook beforeBatch_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<nlohmann::json> queue_;
    std::deque<std::string> acks_;
    // Every event carries "<run>-<n>", so a collector can tell a batch sent again after a
    // crash from new events.
    std::string runId_;
    uint64_t nextEvent_ = 0;
    bool writing_ = false;
    bool stopping_ = false;
    bool stopped_ = false;
    bool dropWarned_ = false;
    bool stoppedWarned_ = false;
    std::size_t dropped_ = 0;
    std::size_t failed_ = 0;
    // Worker thread only.
    bool failureLogged_ = false;
    std::thread worker_;
};

} // namespace rs
