/*
 * Creates HTTP requests, hands them to HttpClient and records how each one ended. result_ carries
 * the state, and leaving InProgress is final: Finish and Abort both return at once when the
 * request is already done. Finish stores the outcome and then runs the completion callback, while
 * Abort sets its own outcome and runs none.
 */
#include "platform/net/WebRequest.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace rs {

// make_shared needs a public constructor; the private Key type keeps other code from naming it, so
// requests are made through Get and Post.
WebRequest::WebRequest(Key, std::string method, std::string url, std::string body, WebRequestOptions options)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)), options_(std::move(options)) {}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>(Key{}, "GET", std::move(url), std::string(), std::move(options));
    HttpClient::Instance().Start(request);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType,
                                             WebRequestOptions options) {
    if (!contentType.empty()) options.headers.push_back("Content-Type: " + contentType);
    auto request = std::make_shared<WebRequest>(Key{}, "POST", std::move(url), std::move(body), std::move(options));
    HttpClient::Instance().Start(request);
    return request;
}

WebRequest::~WebRequest() {
    // alive_ is tested before Instance() is called, so with the flag false the request goes away
    // without touching the client.
    if (!isDone() && HttpClient::alive_) HttpClient::Instance().Cancel(id_);
}

void WebRequest::Abort() {
    if (isDone()) return;
    if (HttpClient::alive_) HttpClient::Instance().Cancel(id_);
    // From here on isDone() is true, so a Finish that still arrives returns early and cannot
    // overwrite this result or run the callback.
    result_ = Result::Aborted;
    error_ = "the request was aborted";
}

void WebRequest::Finish(Result result, long status, std::string body, std::string error, double milliseconds) {
    if (isDone()) return;
    result_ = result;
    status_ = status;
    body_ = std::move(body);
    error_ = std::move(error);
    milliseconds_ = milliseconds;
    if (!onComplete_) return;
    // The callback may drop the last reference to this request; keep it out of the member first.
    auto callback = std::move(onComplete_);
    // An exception from the handler is logged and stops here, so it does not reach the code that
    // called Finish.
    try {
        callback(*this);
    } catch (const std::exception& e) {
        Log::Error("WebRequest: the handler of ", method_, " ", url_, " failed: ", e.what());
    } catch (...) {
        Log::Error("WebRequest: the handler of ", method_, " ", url_, " failed");
    }
}

const char* WebRequest::ResultName(Result result) {
    switch (result) {
    case Result::InProgress: return "in progress";
    case Result::Success: return "success";
    case Result::ConnectionError: return "connection error";
    case Result::ProtocolError: return "protocol error";
    case Result::DataProcessingError: return "data processing error";
    case Result::Aborted: return "aborted";
    }
    return "?";
}

} // namespace rs
