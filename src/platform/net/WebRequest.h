#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace rs {

// Limits of one request. The defaults suit the game's small downloads; tests shorten them.
struct WebRequestOptions {
    double connectTimeoutSeconds = 5;
    double totalTimeoutSeconds = 20;
    // A transfer slower than this many bytes a second for this many whole seconds is given up.
    long lowSpeedBytesPerSecond = 100;
    long lowSpeedSeconds = 10;
    // A longer reply is an error, never a cut-off success.
    std::size_t maxBytes = std::size_t(4) << 20;
    std::vector<std::string> headers;   // "Name: value"
};

// One HTTP GET or POST, run by HttpClient on its worker thread and handed back on the main thread
// at the start of a frame. Hold it by its shared_ptr: dropping the last one while it runs cancels
// it, and nothing of it is touched afterwards. A routine can `co_await *request`.
//
// Only http and https are fetched (also after redirects, at most 5); TLS certificates are
// verified; the proxy environment variables are honoured. An HTTP status of 400 or more is an
// error whose text names the status.
class WebRequest {
public:
    enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError, Aborted };

    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});
    static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType,
                                            WebRequestOptions options = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& method() const { return method_; }
    const std::string& url() const { return url_; }
    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    bool succeeded() const { return result_ == Result::Success; }
    long responseCode() const { return status_; }
    // The reply's body (text and bytes are the same buffer); empty after a failure.
    const std::string& text() const { return body_; }
    const std::string& data() const { return body_; }
    // Empty on success.
    const std::string& error() const { return error_; }
    double milliseconds() const { return milliseconds_; }

    // Called once, on the main thread, when the request ends (not after Abort or destruction).
    void OnComplete(std::function<void(WebRequest&)> callback) { onComplete_ = std::move(callback); }
    // Ends it now as Aborted; the transfer is dropped on the worker.
    void Abort();

    struct Awaiter {
        WebRequest* request;
        bool await_ready() const noexcept { return request->isDone(); }
        template <class P> void await_suspend(std::coroutine_handle<P> h) const {
            ParkRoutine(h, detail::BaseOf(h), WaitKind::Predicate, 0.0, &Check, request);
        }
        WebRequest& await_resume() const noexcept { return *request; }
        static bool Check(void* r) { return static_cast<WebRequest*>(r)->isDone(); }
    };
    Awaiter operator co_await() { return {this}; }

    static const char* ResultName(Result result);

private:
    friend class HttpClient;
    struct Key {};

public:
    WebRequest(Key, std::string method, std::string url, std::string body, WebRequestOptions options);

private:
    void Finish(Result result, long status, std::string body, std::string error, double milliseconds);

    std::string method_;
    std::string url_;
    std::string requestBody_;
    WebRequestOptions options_;
    uint64_t id_ = 0;
    Result result_ = Result::InProgress;
    long status_ = 0;
    std::string body_;
    std::string error_;
    double milliseconds_ = 0;
    std::function<void(WebRequest&)> onComplete_;
};

} // namespace rs
