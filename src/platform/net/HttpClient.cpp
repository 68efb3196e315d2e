/*
 * Runs web requests on one worker thread and hands the results back on the main thread. Start
 * queues a Transfer in adds_ and wakes the worker; Run prepares it, drives it through curl's multi
 * handle and pushes a Completion onto done_, which Deliver passes on to the request. The mutex
 * guards the queues between the threads and the stop flag, while running_ belongs to the main
 * thread and decides whether a completion still has a taker. curl_ and multi_ are set before the
 * thread starts and stay unchanged while it runs.
 */
#include "platform/net/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/net/CurlLibrary.h"
#include "platform/net/Reachability.h"

#ifndef ROADSIDE_VERSION
#define ROADSIDE_VERSION "0"
#endif

namespace rs {

namespace {

using Clock = std::chrono::steady_clock;

// Curl reads a timeout of 0 as its own default or no limit, so zero and negative input, as well as
// NaN and infinity, give 1 ms. Larger values are capped at a day and rounded: 0.25 gives 250,
// 100000 gives 86400000.
long Milliseconds(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 1;
    return long(std::min(seconds, 86400.0) * 1000.0 + 0.5);
}

} // namespace

// One transfer on the worker: the easy handle and everything curl writes into.
struct HttpClient::Transfer {
    const CurlLibrary* lib = nullptr;
    uint64_t id = 0;
    std::string method;
    std::string url;
    std::string requestBody;
    WebRequestOptions options;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool overCap = false;
    char errorText[CURL_ERROR_SIZE] = {};
    Clock::time_point started;

    // An easy handle that was added to the multi handle must be removed from it before this runs.
    // The header list is freed last because the easy handle still points at it.
    ~Transfer() {
        if (easy) lib->easy_cleanup(easy);
        if (headers) lib->slist_free_all(headers);
    }

    // The cap is tested before appending, so the buffer never outgrows maxBytes: with the default
    // 4194304, a chunk ending exactly there is kept and one byte more stops the transfer. This
    // also catches replies that declare no length.
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->body.size() + n > t->options.maxBytes) {
            t->overCap = true;
            return 0;   // curl ends the transfer with a write error
        }
        t->body.append(data, n);
        return n;
    }

    // Curl keeps the pointers to this object, errorText, requestBody and the header list, so a
    // Transfer must stay at one address until its handle is cleaned up; owning it by unique_ptr
    // lets it change containers without moving.
    bool Prepare() {
        easy = lib->easy_init();
        if (!easy) return false;
        lib->easy_setopt(easy, CURLOPT_URL, url.c_str());
        lib->easy_setopt(easy, CURLOPT_PRIVATE, this);
        // Signals concern the whole process, so curl must not use them for timeouts on a worker
        // thread.
        lib->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        lib->easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
        lib->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
        lib->easy_setopt(easy, CURLOPT_WRITEDATA, this);
        lib->easy_setopt(easy, CURLOPT_USERAGENT, HttpClient::UserAgent());
        // Nothing but the web, before and after redirects: no file://, no gopher, no smb.
        lib->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        lib->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        lib->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        lib->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        lib->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        lib->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds));
        lib->easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds));
        if (options.lowSpeedBytesPerSecond > 0 && options.lowSpeedSeconds > 0) {
            lib->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, options.lowSpeedBytesPerSecond);
            lib->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, options.lowSpeedSeconds);
        }
        // A declared length over the cap is refused before a byte of it arrives.
        lib->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
        for (const std::string& h : options.headers) headers = lib->slist_append(headers, h.c_str());
        if (method == "POST") {
            lib->easy_setopt(easy, CURLOPT_POST, 1L);
            // The size is given outright because a body may contain zero bytes; curl would
            // otherwise measure it with strlen.
            lib->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody.size()));
            lib->easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody.data());
            // No "Expect: 100-continue" round trip for our small bodies.
            headers = lib->slist_append(headers, "Expect:");
        }
        if (headers) lib->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // Time spent waiting in adds_ is not counted.
        started = Clock::now();
        return true;
    }

    // The order of the tests matters: a reply stopped by Write arrives as a write error and would
    // otherwise pass for a connection error. The body is handed over only on success, so a 404
    // yields ProtocolError, "HTTP status 404" and no text.
    Completion Finish(CURLcode code) {
        long status = 0;
        lib->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
        Completion c{id, WebRequest::Result::Success, status, {}, {}, ms};
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            c.result = WebRequest::Result::DataProcessingError;
            c.error = "the reply is larger than " + std::to_string(options.maxBytes) + " bytes";
        } else if (code != CURLE_OK) {
            c.result = WebRequest::Result::ConnectionError;
            c.error = lib->easy_strerror(code);
            if (errorText[0]) c.error += std::string(": ") + errorText;
        } else if (status >= 400) {
            c.result = WebRequest::Result::ProtocolError;
            c.error = "HTTP status " + std::to_string(status);
        } else {
            c.body = std::move(body);
        }
        return c;
    }
};

// The literals are joined at compile time, so the macro must be a string literal; the fallback
// gives "Roadside/0".
const char* HttpClient::UserAgent() { return "Roadside/" ROADSIDE_VERSION; }

HttpClient& HttpClient::Instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // Touch the log and the recorder first so they outlive the client at exit.
    Recorder::Declare("requests");
    (void)Log::Contains("");
    alive_ = true;
}

// CurlLibrary::Get remembers a failed load, so later requests fail quickly; a failed multi_init is
// tried again with the next request.
bool HttpClient::StartCurl() {
    // curl, and the TLS libraries under it (a few MiB once loaded and configured), load with the
    // first request that goes out: a run that never sends one never pays.
    // Only the game thread gets here, and before the worker exists.
    if (!curl_) curl_ = CurlLibrary::Get();
    if (!curl_) return false;
    if (!multi_) multi_ = curl_->multi_init();
    return multi_ != nullptr;
}

// The worker has to be joined before multi_cleanup, as it uses the multi handle until its last
// step.
HttpClient::~HttpClient() {
    alive_ = false;
    StopWorker();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    // curl_global_cleanup is left out: other libraries in the process may still use curl.
}

// Failures found here also go through done_, so the caller gets its answer from a later Deliver
// and never from inside this call.
void HttpClient::Start(const std::shared_ptr<WebRequest>& request) {
    request->id_ = nextId_++;
    // An empty optional does not equal false, so this branch needs a forced offline answer.
    if (Reachability::forced() == false) {
        // Offline on purpose: nothing leaves the machine, the answer comes next frame as usual.
        std::lock_guard lock(mutex_);
        done_.push_back({request->id_, WebRequest::Result::ConnectionError, 0, {}, "the network is not reachable", 0});
        running_[request->id_] = request;
        return;
    }
    if (!StartCurl()) {
        std::lock_guard lock(mutex_);
        done_.push_back({request->id_, WebRequest::Result::ConnectionError, 0, {}, "the network library did not start", 0});
        running_[request->id_] = request;
        return;
    }
    auto t = std::make_unique<Transfer>();
    t->lib = curl_;
    t->id = request->id_;
    t->method = request->method_;
    t->url = request->url_;
    t->requestBody = std::move(request->requestBody_);
    t->options = request->options_;
    running_[request->id_] = request;
    {
        std::lock_guard lock(mutex_);
        adds_.push_back(std::move(t));
        // Not joinable means never started or joined by StopWorker, which leaves stop_ true; it
        // must be reset or the new thread would quit at once.
        if (!worker_.joinable()) {
            stop_ = false;
            worker_ = std::thread(&HttpClient::Run, this);
        }
    }
    // If the worker is not sleeping yet, the wake-up makes its next multi_poll return immediately.
    curl_->multi_wakeup(static_cast<CURLM*>(multi_));
}

// Erasing the entry is what silences the request: a completion already on its way finds no match
// in Deliver. Unknown, delivered or already cancelled ids end here.
void HttpClient::Cancel(uint64_t id) {
    if (running_.erase(id) == 0) return;
    {
        std::lock_guard lock(mutex_);
        cancels_.push_back(id);
    }
    if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Poll() { Instance().Deliver(); }

std::size_t HttpClient::InFlight() { return Instance().running_.size(); }

// The queue is swapped out under the lock and worked through without it, so code called from
// Finish can start or cancel requests without deadlocking on the mutex.
void HttpClient::Deliver() {
    delivering_.clear();
    {
        std::lock_guard lock(mutex_);
        if (done_.empty()) return;
        delivering_.swap(done_);
    }
    for (Completion& c : delivering_) {
        auto it = running_.find(c.id);
        if (it == running_.end()) continue;   // cancelled meanwhile
        std::shared_ptr<WebRequest> request = it->second.lock();
        running_.erase(it);
        // running_ holds weak pointers, so a request whose owners are gone is skipped; otherwise
        // the local shared_ptr keeps it alive through Finish.
        if (!request) continue;
        nlohmann::json entry = {{"method", request->method_}, {"url", request->url_}, {"status", c.status},
                                {"bytes", c.body.size()}, {"ms", std::lround(c.milliseconds)}};
        if (!c.error.empty()) entry["error"] = c.error;
        // Recorded before Finish, which takes the body and error by move.
        Recorder::Record("requests", std::move(entry));
        request->Finish(c.result, c.status, std::move(c.body), std::move(c.error), c.milliseconds);
    }
}

// The worker stops first, so no new completion can appear while the requests are ended and done_
// is cleared.
void HttpClient::Shutdown() {
    HttpClient& client = Instance();
    client.StopWorker();
    // Ended as aborted without their handlers: the game is going, its objects must not be
    // called into any more.
    for (auto& [id, weak] : client.running_) {
        if (auto request = weak.lock()) {
            request->onComplete_ = nullptr;
            request->Finish(WebRequest::Result::Aborted, 0, {}, "the game is quitting", 0);
        }
    }
    client.running_.clear();
    std::lock_guard lock(client.mutex_);
    client.done_.clear();
}

// The join happens outside the lock because Run needs the mutex to see stop_. The queues are
// emptied afterwards so that a restarted worker does not pick up old entries.
void HttpClient::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    if (multi_) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    std::lock_guard lock(mutex_);
    adds_.clear();
    cancels_.clear();
}

void HttpClient::Run() {
    CURLM* multi = static_cast<CURLM*>(multi_);
    std::unordered_map<uint64_t, std::unique_ptr<Transfer>> transfers;
    std::vector<std::unique_ptr<Transfer>> adds;
    std::vector<uint64_t> cancels;
    std::vector<Completion> finished;
    // Detaches the handle before the Transfer is destroyed. Ids that have finished or were never
    // set up are ignored.
    auto drop = [&](uint64_t id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        curl_->multi_remove_handle(multi, it->second->easy);
        transfers.erase(it);
    };
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            // The local vectors were emptied in the previous pass, so the swap leaves the shared
            // queues empty and the lock is held only briefly.
            adds.swap(adds_);
            cancels.swap(cancels_);
        }
        // Additions go before cancels: a request started and cancelled between two passes is then
        // found by drop, while the reverse order would let it run on.
        for (auto& t : adds) {
            if (!t->Prepare() || curl_->multi_add_handle(multi, t->easy) != CURLM_OK) {
                finished.push_back({t->id, WebRequest::Result::ConnectionError, 0, {}, "the request could not be set up", 0});
                continue;
            }
            const uint64_t id = t->id;
            transfers[id] = std::move(t);
        }
        adds.clear();
        for (uint64_t id : cancels) drop(id);
        cancels.clear();

        int running = 0;
        curl_->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            // Finish must precede drop, which destroys the Transfer and may invalidate curl's
            // message.
            finished.push_back(t->Finish(msg->data.result));
            drop(t->id);
        }
        if (!finished.empty()) {
            std::lock_guard lock(mutex_);
            for (Completion& c : finished) done_.push_back(std::move(c));
            finished.clear();
        }
        // Sleeps until a socket is ready, a timeout of curl's is due or the main thread wakes us.
        curl_->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Unfinished transfers are detached here, before the map goes out of scope and frees their
    // handles.
    for (auto& [id, t] : transfers) curl_->multi_remove_handle(multi, t->easy);
}

} // namespace rs
