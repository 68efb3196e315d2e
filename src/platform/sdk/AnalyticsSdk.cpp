#include "platform/sdk/AnalyticsSdk.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <random>
#include <system_error>

#include "platform/core/AppServices.h"
#include "platform/core/Log.h"
#include "platform/core/Recorder.h"

namespace rs {
namespace {

// A vehicle name typed into a scene is outside input: text that is not valid UTF-8 would make
// every later dump of the event throw, so it is repaired once, here.
std::string CleanText(std::string_view text) {
    nlohmann::json probe = std::string(text);
    try {
        (void)probe.dump();
        return std::string(text);
    } catch (const nlohmann::json::type_error&) {
        Log::Warning("Analytics: text that is not valid UTF-8 was repaired: '", text, "'");
        const std::string repaired = probe.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return nlohmann::json::parse(repaired).get<std::string>();
    }
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

struct SharedSink {
    SharedSink() {
        // Touch the log and the recorder first so their state is built before ours and therefore
        // still exists when the sink flushes at process exit.
        Recorder::Declare("analytics");
        (void)Log::Contains("");
    }
    std::mutex mutex;
    std::unique_ptr<AnalyticsSdk> sdk;
};

SharedSink& Default() {
    static SharedSink sink;
    return sink;
}

} // namespace

AnalyticsSdk::AnalyticsSdk(std::filesystem::path file, std::size_t queueLimit, BatchHook beforeBatch)
    : file_(std::move(file)), queueLimit_(queueLimit > 0 ? queueLimit : 1), beforeBatch_(std::move(beforeBatch)) {
    Recorder::Declare("analytics");
    std::random_device random;
    char id[17];
    std::snprintf(id, sizeof id, "%08x%08x", random(), random());
    runId_ = id;
    if (!file_.empty()) {
        // A compaction cut short by a crash leaves its temporary file; the outbox itself is whole.
        std::error_code ec;
        std::filesystem::remove(file_.string() + ".tmp", ec);
        worker_ = std::thread(&AnalyticsSdk::Run, this);
    }
}

AnalyticsSdk::~AnalyticsSdk() { Shutdown(); }

double AnalyticsSdk::UnixNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

nlohmann::json AnalyticsSdk::MakeEvent(std::string_view name, const AnalyticsParams& params, double unixSeconds) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        nlohmann::json& slot = values[CleanText(key)];
        std::visit(
            [&slot](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) slot = CleanText(v);
                else slot = v;
            },
            value);
    }
    return {{"name", CleanText(name)}, {"params", std::move(values)}, {"time", unixSeconds}};
}

void AnalyticsSdk::Report(std::string_view name, const AnalyticsParams& params) {
    nlohmann::json event = MakeEvent(name, params, UnixNow());
    event["id"] = runId_ + "-" + std::to_string(nextEvent_++);
    Recorder::Record("analytics", event);
    if (file_.empty()) return;

    bool warnFull = false;
    bool warnStopped = false;
    std::size_t waiting = 0;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            warnStopped = !stoppedWarned_;
            stoppedWarned_ = true;
        } else if (queue_.size() >= queueLimit_) {
            ++dropped_;
            warnFull = !dropWarned_;
            dropWarned_ = true;
            waiting = queue_.size();
        } else {
            queue_.push_back(std::move(event));
        }
    }
    if (warnFull) {
        Log::Warning("Analytics: ", waiting, " events wait for the disk; dropping new ones until the writer catches up");
    } else if (warnStopped) {
        Log::Warning("Analytics: the writer has shut down; events after this reach the recorder only");
    } else {
        wake_.notify_one();
    }
}

void AnalyticsSdk::Flush() {
    if (file_.empty()) return;
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return stopped_ || (queue_.empty() && acks_.empty() && !writing_); });
}

void AnalyticsSdk::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

std::size_t AnalyticsSdk::droppedCount() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

std::size_t AnalyticsSdk::failedCount() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void AnalyticsSdk::Run() {
    for (;;) {
        std::deque<nlohmann::json> batch;
        std::deque<std::string> acks;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || !acks_.empty(); });
            if (queue_.empty() && acks_.empty()) break;   // stopping, and everything is written
            batch.swap(queue_);
            acks.swap(acks_);
            writing_ = true;
            dropWarned_ = false;   // there is room again; a new overflow earns a new warning
        }
        // Delivered events leave before new ones are appended, all on this one thread.
        for (const std::string& prefix : acks) Compact(prefix);
        if (beforeBatch_ && !batch.empty()) beforeBatch_();
        const bool ok = batch.empty() || WriteBatch(batch);
        {
            std::lock_guard lock(mutex_);
            writing_ = false;
            if (!ok) failed_ += batch.size();
        }
        idle_.notify_all();
    }
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    idle_.notify_all();
}

bool AnalyticsSdk::WriteBatch(const std::deque<nlohmann::json>& batch) {
    std::string text;
    for (const nlohmann::json& event : batch) {
        text += event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text += '\n';
    }

    std::string failure;
    long startSize = -1;
    std::FILE* f = std::fopen(file_.c_str(), "a+b");
    if (!f) {
        failure = "cannot open the file: " + ErrnoText(errno);
    } else {
        // A line torn by an earlier crash must not swallow the first event of this batch.
        if (std::fseek(f, 0, SEEK_END) == 0) startSize = std::ftell(f);
        if (startSize > 0 && std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n') text.insert(0, 1, '\n');
        std::fseek(f, 0, SEEK_END);
        const std::size_t written = std::fwrite(text.data(), 1, text.size(), f);
        if (written != text.size() || std::fflush(f) != 0) failure = "write failed: " + ErrnoText(errno);
        if (std::fclose(f) != 0 && failure.empty()) failure = "write failed: " + ErrnoText(errno);
        // Cut a half-written batch away so the file stays one whole event per line.
        std::error_code ec;
        if (!failure.empty() && startSize >= 0 && std::filesystem::is_regular_file(file_, ec)) {
            std::filesystem::resize_file(file_, std::uintmax_t(startSize), ec);
        }
    }

    if (!failure.empty()) {
        // One line per outage, not one per event: a full disk stays full for a while.
        if (!failureLogged_) {
            Log::Error("Analytics: ", file_.string(), ": ", failure, "; events are dropped until writing works again");
            failureLogged_ = true;
        }
        return false;
    }
    if (failureLogged_) {
        Log::Info("Analytics: writing to ", file_.string(), " again");
        failureLogged_ = false;
    }
    return true;
}

AnalyticsSdk::Outbox AnalyticsSdk::ReadOutbox(std::size_t maxBytes) const {
    Outbox out;
    if (file_.empty()) return out;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return out;
    std::string text(maxBytes, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(std::size_t(in.gcount()));
    // Only whole lines: the writer may be appending the next one right now.
    const auto end = text.rfind('\n');
    if (end == std::string::npos) return out;
    text.resize(end + 1);
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string_view line(text.data() + start, nl - start);
        // A line torn by a crash long ago is no event; it leaves the outbox with its batch.
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_discarded() || !event.is_object()) continue;
        out.body.append(line);
        out.body += '\n';
        ++out.events;
    }
    out.prefix = std::move(text);
    return out;
}

void AnalyticsSdk::Acknowledge(std::string prefix) {
    if (file_.empty() || prefix.empty()) return;
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        acks_.push_back(std::move(prefix));
    }
    wake_.notify_one();
}

void AnalyticsSdk::Compact(const std::string& prefix) {
    std::ifstream in(file_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    if (text.compare(0, prefix.size(), prefix) != 0) {
        Log::Warning("Analytics: the outbox changed under a delivered batch; its events stay to be sent again");
        return;
    }
    // The rest goes to a new file that replaces the old one whole: a kill at any point leaves
    // either every undelivered event or every one but the delivered batch, never half a line.
    const std::string tmp = file_.string() + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    if (ok) {
        const char* rest = text.data() + prefix.size();
        const std::size_t size = text.size() - prefix.size();
        ok = ::write(fd, rest, size) == ssize_t(size) && ::fsync(fd) == 0;
        ::close(fd);
    }
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, file_, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        Log::Error("Analytics: delivered events could not be removed from ", file_.string(), "; they will be sent again");
    }
}

AnalyticsSdk* AnalyticsSdk::DefaultSink() {
    SharedSink& d = Default();
    std::lock_guard lock(d.mutex);
    const std::string& folder = AppServices::persistentDataPath();
    if (folder.empty()) return nullptr;
    std::filesystem::path file = std::filesystem::path(folder) / fileName;
    if (!d.sdk || d.sdk->file() != file) {
        d.sdk.reset();
        d.sdk = std::make_unique<AnalyticsSdk>(std::move(file));
    }
    return d.sdk.get();
}

void AnalyticsSdk::ReportEvent(std::string_view name, const AnalyticsParams& params) {
    SharedSink& d = Default();
    std::lock_guard lock(d.mutex);
    const std::string& folder = AppServices::persistentDataPath();
    std::filesystem::path file = folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / fileName;
    if (!d.sdk || d.sdk->file() != file) {
        d.sdk.reset();   // the old folder gets what was queued for it
        d.sdk = std::make_unique<AnalyticsSdk>(std::move(file));
    }
    d.sdk->Report(name, params);
}

void AnalyticsSdk::FlushDefault() {
    SharedSink& d = Default();
    std::lock_guard lock(d.mutex);
    if (d.sdk) d.sdk->Flush();
}

void AnalyticsSdk::ShutdownDefault() {
    SharedSink& d = Default();
    std::lock_guard lock(d.mutex);
    d.sdk.reset();
}

} // namespace rs
