#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/net/WebRequest.h"

namespace rs {

struct CurlLibrary;

// Runs every web request of the process on the libcurl multi interface, on one worker thread, so
// no DNS lookup, TLS handshake or stalled server ever costs the main thread more than a queue
// push. Finished requests are handed back at the start of each frame (BeginFrame), in the order
// they finished; each one is recorded on the "requests" channel.
class HttpClient final : public EngineSystem {
public:
    // "Roadside/<version>"
    static const char* UserAgent();

    // The process-wide client; the worker starts with the first request.
    static HttpClient& Instance();

    // Delivers what finished since the last call. Main thread.
    void BeginFrame(float) override { Poll(); }
    static void Poll();
    // Cancels everything and stops the worker (quit). A later request starts it again.
    static void Shutdown();
    // Requests handed to the worker and not yet delivered.
    static std::size_t InFlight();

    ~HttpClient() override;

private:
    friend class WebRequest;
    struct Transfer;
    struct Completion {
        uint64_t id;
        WebRequest::Result result;
        long status;
        std::string body;
        std::string error;
        double milliseconds;
    };

    HttpClient();
    // False once the process-wide client is gone at exit; requests outliving it just end.
    static inline bool alive_ = false;
    void Start(const std::shared_ptr<WebRequest>& request);
    void Cancel(uint64_t id);
    void Deliver();
    void StopWorker();
    // curl started on first use; false when it would not.
    bool StartCurl();
    void Run();

    std::mutex mutex_;
    // Main thread → worker.
    std::vector<std::unique_ptr<Transfer>> adds_;
    std::vector<uint64_t> cancels_;
    bool stop_ = false;
    // Worker → main thread.
    std::vector<Completion> done_;
    std::vector<Completion> delivering_;   // main thread only; kept for its capacity
    // Main thread only.
    std::unordered_map<uint64_t, std::weak_ptr<WebRequest>> running_;
    uint64_t nextId_ = 1;
    void* multi_ = nullptr;   // CURLM*, made with the first request
    const CurlLibrary* curl_ = nullptr;   // loaded with the first request
    std::thread worker_;
};

} // namespace rs
