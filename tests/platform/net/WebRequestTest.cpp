/*
 * Drives web requests against a server that misbehaves in a different way on each path, and checks
 * the result, error text and timing. Requests make progress while the test pumps frames with
 * `RunUntil`, and completion callbacks and awaiting routines run from those frames. The server's
 * handlers run on their own threads and stall in slices, so they can outlast a client limit
 * without holding up the end of a test. Further tests cover headers and bodies, forced offline,
 * certificate checks, and the ways a request can be cancelled.
 */
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/net/NetTestSupport.h"
#include "platform/net/WebRequest.h"
#include "platform/sdk/RemoteSettings.h"

namespace rs::test {
namespace {

using Result = WebRequest::Result;

// Every way a server can let the game down, each on its own path.
class FaultServer : public LoopbackServer {
public:
    // Atomic because the server's worker threads add to it while the test thread reads it.
    std::atomic<int> hits{0};

    FaultServer() {
        // Runs before any route is looked up, so unknown paths count too. Returning `Unhandled`
        // lets the normal route answer.
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Echoes the User-Agent so a test can see in the body what the client sent.
        server.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("hello " + req.get_header_value("User-Agent"), "text/plain");
        });
        // Accepts the connection and never answers.
        server.Get("/stall-headers", [this](const httplib::Request&, httplib::Response& res) {
            // 5 seconds is longer than the 2 second total limit of `Quick`, so the client has to
            // give up first.
            Stall(5);
            res.set_content("late", "text/plain");
        });
        server.Get("/stall-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // The body begins before the stall, so this exercises a transfer that stops midway
                // rather than one that never starts.
                sink.write("first bytes", 11);
                Stall(5);
                return false;
            });
        });
        // 20 bytes a second, well under the low-speed limit.
        server.Get("/slow-body", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
                // One byte every 0.05 s makes 100 bytes last 5 seconds. A failed write means the
                // client has gone, and the loop then ends early.
                for (int i = 0; i < 100 && !stopping(); ++i) {
                    if (!sink.write("x", 1)) return false;
                    Stall(0.05);
                }
                sink.done();
                return true;
            });
        });
        // Promises 1000 bytes, sends 100 and hangs up.
        server.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
            // With a declared length of 1000, returning false after the first 100 bytes drops the
            // connection while the client still expects 900 more.
            res.set_content_provider(1000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0) sink.write(std::string(100, 'a').data(), 100);
                return false;
            });
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // 65537 bytes, one more than the cap set by `Quick`, with the length announced in the
            // header.
            res.set_content(std::string((64u << 10) + 1, 'b'), "text/plain");
        });
        // Over the cap without saying so up front.
        server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // A bound of about 1 MiB, so the stream ends even if the client fails to stop it.
                // With blocks of 8192 bytes the cap is met exactly after eight and passed by the
                // ninth.
                if (offset > (1u << 20)) return false;
                const std::string block(8192, 'c');
                return sink.write(block.data(), block.size());
            });
        });
        server.Get("/exactly-cap", [](const httplib::Request&, httplib::Response& res) {
            // 65536 bytes, the largest body that must still be accepted.
            res.set_content(std::string(64u << 10, 'e'), "text/plain");
        });
        server.Get("/404", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server.Get("/500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // The number is how many redirects remain: `/redirect/5` goes through 4, 3, 2, 1 and
            // 0, which is five redirects. Together the rows for 5 and 6 pin the limit at five.
            const int left = std::stoi(req.matches[1]);
            if (left == 0) res.set_content("arrived", "text/plain");
            else res.set_redirect("/redirect/" + std::to_string(left - 1));
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        server.Get("/to-gopher", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("gopher://127.0.0.1:70/"); });
        server.Get("/bad-utf8", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("{\"AdPriority0\":\"\xff\xfe\xfd\"}", "application/json");
        });
        server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            std::string bytes;
            // A fixed pattern, 11, 48, 85 and so on, so failures repeat. Because 37 is odd, 512
            // steps produce each byte value exactly twice, zero included.
            for (int i = 0; i < 512; ++i) bytes += char((i * 37 + 11) & 0xff);
            res.set_content(bytes, "application/octet-stream");
        });
        // A 204 has no body by definition, while `/zero` sends a 200 whose body is empty. Both
        // must reach the caller as an empty text and not as an error.
        server.Get("/no-content", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
        server.Get("/zero", [](const httplib::Request&, httplib::Response& res) { res.set_content("", "application/json"); });
    }
};

class WebRequestTest : public NetTest {
protected:
    // Being a member of the derived fixture, the server is stopped before the `NetTest` destructor
    // shuts the client down.
    FaultServer server;
};

// All rows run at once, so the matrix takes as long as its slowest row (the 2 s timeout). For
// each: the result, a piece of its error text (or of the body), the limit it must end within
// (its timeout plus room for a busy or sanitized build),
// and whether frames must have gone on while it waited.
TEST_F(WebRequestTest, FaultMatrixEndsEveryRequestWithTheRightErrorInTime) {
    const struct {
        const char* name;
        std::string url;
        Result result;
        const char* says;    // in the error, or in the body on success
        double within;       // seconds
        // Such rows have `Success` as their result, and `says` is then looked for in the message
        // of the settings parser.
        bool jsonError;      // a transfer that works, with a reply that is no settings object
        bool lowSpeedCheck = true;
        double totalSeconds = 2;  // the low-speed rows get room so the 1 s low-speed abort wins
    } rows[] = {
        {"refused connection", "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/", Result::ConnectionError, "connect", 2.5, false},
        {"no answer", server.Url("/stall-headers"), Result::ConnectionError, "Timeout was reached", 4.0, false},
        {"no answer, no low-speed limit", server.Url("/stall-headers"), Result::ConnectionError, "timed out after", 4.0, false, false},
        {"stalled body", server.Url("/stall-body"), Result::ConnectionError, "too slow", 4.0, false, true, 4},
        {"very slow body", server.Url("/slow-body"), Result::ConnectionError, "too slow", 4.0, false, true, 4},
        {"truncated body", server.Url("/truncated"), Result::ConnectionError, "Transferred a partial file", 2.5, false},
        {"body over the cap", server.Url("/big"), Result::DataProcessingError, "larger than 65536 bytes", 2.5, false},
        {"streamed body over the cap", server.Url("/big-chunked"), Result::DataProcessingError, "larger than 65536 bytes", 2.5, false},
        {"body of exactly the cap", server.Url("/exactly-cap"), Result::Success, "eee", 2.5, false},
        {"404", server.Url("/404"), Result::ProtocolError, "HTTP status 404", 2.5, false},
        {"500", server.Url("/500"), Result::ProtocolError, "HTTP status 500", 2.5, false},
        {"redirect chain of 5", server.Url("/redirect/5"), Result::Success, "arrived", 2.5, false},
        {"redirect chain of 6", server.Url("/redirect/6"), Result::ConnectionError, "redirects", 2.5, false},
        {"redirect to file://", server.Url("/to-file"), Result::ConnectionError, "not supported", 2.5, false},
        {"redirect to another scheme", server.Url("/to-gopher"), Result::ConnectionError, "not supported", 2.5, false},
        {"address of another scheme", "file:///etc/passwd", Result::ConnectionError, "not supported", 2.5, false},
        {"invalid UTF-8 as JSON", server.Url("/bad-utf8"), Result::Success, "not valid JSON", 2.5, true},
        {"binary garbage as JSON", server.Url("/garbage"), Result::Success, "not valid JSON", 2.5, true},
        {"empty body (204)", server.Url("/no-content"), Result::Success, "empty", 2.5, true},
        {"0-byte 200", server.Url("/zero"), Result::Success, "empty", 2.5, true},
    };
    // One clock for the whole matrix. Starting the 20 rows takes at least 60 ms at 3 ms each, and
    // the limits in `within` include that.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::shared_ptr<WebRequest>> requests;
    std::vector<double> endedAfter(std::size(rows), -1);
    std::vector<uint64_t> endedInFrame(std::size(rows), 0);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        WebRequestOptions options = Quick();
        // Zero turns the low-speed check off, which leaves the total timeout to end the stalled
        // request. That is why this row expects a different message.
        if (!rows[i].lowSpeedCheck) options.lowSpeedSeconds = 0;
        options.totalTimeoutSeconds = rows[i].totalSeconds;
        requests.push_back(WebRequest::Get(rows[i].url, options));
        // `i` is captured by value because the callback runs after the loop has moved on. The
        // vectors are captured by reference and already have their full size, so no write can make
        // them grow.
        requests.back()->OnComplete([&, i](WebRequest&) {
            endedAfter[i] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            endedInFrame[i] = Time::frameCount();
        });
        // One new connection a frame: the test server's listen backlog is small.
        RunUntil([] { return false; }, 0.003);
    }
    // 8 seconds is twice the longest total limit in the table, so this bound matters just when a
    // request fails to end.
    RunUntil([&] { return HttpClient::InFlight() == 0; }, 8);

    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const auto& row = rows[i];
        const WebRequest& r = *requests[i];
        // The checks below read the outcome, which means nothing until the request is done.
        ASSERT_TRUE(r.isDone()) << row.name;
        EXPECT_EQ(r.result(), row.result) << row.name << ": " << r.error();
        EXPECT_LE(endedAfter[i], row.within) << row.name;
        // Must come before the `Success` branch: these rows succeed as transfers too, and would
        // otherwise have their body searched for the parser's message.
        if (row.jsonError) {
            std::string error;
            EXPECT_FALSE(RemoteSettings::Parse(r.text(), error)) << row.name;
            EXPECT_NE(error.find(row.says), std::string::npos) << row.name << ": " << error;
        } else if (row.result == Result::Success) {
            EXPECT_NE(r.text().find(row.says), std::string::npos) << row.name;
            EXPECT_TRUE(r.error().empty()) << row.name;
        } else {
            EXPECT_NE(r.error().find(row.says), std::string::npos) << row.name << ": " << r.error();
            // Holds for the truncated and oversized rows as well, where bytes had arrived before
            // the failure.
            EXPECT_TRUE(r.text().empty()) << row.name << ": a failure carries no partial body";
        }
        // Answers come on a frame, and frames went on while the slow ones waited.
        if (row.within > 3) {
            // These rows wait a second or more while frames run about a millisecond apart, so 30
            // is a low bar that is missed just when waiting blocks the frame loop.
            EXPECT_GT(endedInFrame[i], 30u) << row.name;
        }
    }
    // Every request is listed for automation.
    const auto listed = Recorder::Drain("requests");
    // Failed requests are listed as well, even the `file:` address that never reached a server.
    ASSERT_EQ(listed.size(), std::size(rows));
    for (const auto& entry : listed) {
        EXPECT_EQ(entry["method"], "GET");
        EXPECT_TRUE(entry.contains("status") && entry.contains("bytes") && entry.contains("ms") && entry.contains("url"));
    }
}

TEST_F(WebRequestTest, SendsTheUserAgentAndPostsABody) {
    std::string received;
    std::string type;
    server.server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        received = req.body;
        type = req.get_header_value("Content-Type");
        res.status = 202;
    });
    auto get = WebRequest::Get(server.Url("/ok"), Quick());
    auto post = WebRequest::Post(server.Url("/collect"), "{\"a\":1}\n{\"b\":2}\n", "application/x-ndjson", Quick());
    // Both requests are in flight together, and neither may depend on the order in which they
    // finish.
    RunUntil([&] { return get->isDone() && post->isDone(); }, 5);
    EXPECT_EQ(get->text(), std::string("hello Roadside/") + ROADSIDE_TEST_VERSION);
    EXPECT_EQ(get->responseCode(), 200);
    EXPECT_TRUE(post->succeeded()) << post->error();
    // 202 counts as success, so the check is not for 200 alone.
    EXPECT_EQ(post->responseCode(), 202);
    // Compared with its line breaks, the last one included, since a newline-delimited body depends
    // on them.
    EXPECT_EQ(received, "{\"a\":1}\n{\"b\":2}\n");
    EXPECT_EQ(type, "application/x-ndjson");
    const auto listed = Recorder::Drain("requests");
    ASSERT_EQ(listed.size(), 2u);
}

TEST_F(WebRequestTest, ForcedOfflineNothingIsRequested) {
    Reachability::Force(false);
    auto r = WebRequest::Get(server.Url("/ok"), Quick());
    EXPECT_FALSE(r->isDone()) << "the answer comes on a frame, like any other";
    // A single frame is enough, as there is no transfer to wait for.
    engine.Frame(1.0f / 60);
    ASSERT_TRUE(r->isDone());
    EXPECT_EQ(r->result(), Result::ConnectionError);
    EXPECT_EQ(r->error(), "the network is not reachable");
    // Shows that the request was answered locally and did not merely fail on the way.
    EXPECT_EQ(server.hits.load(), 0);
}

// A server whose certificate nobody signed: the request must refuse it.
TEST_F(WebRequestTest, ACertificateThatDoesNotVerifyIsRefused) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASSERT_TRUE(key && cert);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from now for an hour, so the dates give no reason to refuse the certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    // This pointer belongs to `cert` and must not be freed separately.
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name and the certificate is signed with its own key, so no
    // authority known to the client stands behind it.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    {
        // The inner block destroys the server before the certificate and key it was built from are
        // freed.
        httplib::SSLServer tls(cert, key);
        tls.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
        const int port = tls.bind_to_any_port("127.0.0.1");
        std::thread serving([&] { tls.listen_after_bind(); });
        // As in `LoopbackServer`, a stop issued before the accept loop runs would be lost and the
        // join below would hang.
        for (int i = 0; i < 5000 && !tls.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/", Quick());
        RunUntil([&] { return r->isDone(); }, 5);
        EXPECT_EQ(r->result(), Result::ConnectionError);
        EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
        // The page must not come through beside the error.
        EXPECT_TRUE(r->text().empty());
        // The serving thread leaves its loop after this, so the join has to come second.
        tls.stop();
        serving.join();
    }
    X509_free(cert);
    EVP_PKEY_free(key);
}

// A behaviour that awaits a request in a routine, as game code does.
class Fetcher : public Behaviour {
public:
    // `url` and `options` are filled in after `AddComponent` returns, so they have to be set
    // before the frame that calls `Start`.
    std::string url;
    WebRequestOptions options;
    std::string got;
    bool finished = false;
    void Start() override { StartCoroutine(Fetch()); }
    Routine Fetch() {
        // The routine holds the request in a local, so destroying a suspended routine also lets go
        // of the request. The cancellation check further down relies on this.
        auto request = WebRequest::Get(url, options);
        // Suspends here until the request has ended, on failure as well as success, which is why
        // the result is examined next.
        WebRequest& r = co_await *request;
        got = r.succeeded() ? r.text() : "error: " + r.error();
        finished = true;
    }
};

TEST_F(WebRequestTest, RoutinesAwaitRequestsAndAGoneOwnerCancelsThem) {
    Fetcher* ok = GameObject::Create("ok")->AddComponent<Fetcher>();
    ok->url = server.Url("/redirect/2");
    ok->options = Quick();
    Fetcher* stalled = GameObject::Create("stalled")->AddComponent<Fetcher>();
    stalled->url = server.Url("/stall-headers");
    stalled->options = Quick();
    // Raised from 2 seconds so the total timeout does not end this request before its object is
    // destroyed.
    stalled->options.totalTimeoutSeconds = 30;
    RunUntil([&] { return ok->finished; }, 5);
    EXPECT_EQ(ok->got, "arrived");
    // The one left is the stalled request.
    EXPECT_EQ(HttpClient::InFlight(), 1u);

    // The object goes while its request stalls: the routine stops, the transfer is dropped.
    Destroy(stalled->gameObject());
    // Destroying the object takes effect with the frame, and that same frame must also drop the
    // transfer.
    Frames(1);
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    // The single entry belongs to the request that arrived.
    EXPECT_TRUE(Recorder::Drain("requests").size() == 1u) << "a cancelled request is never delivered";

    // A request dropped by its holder, and one aborted, end the same way.
    auto dropped = WebRequest::Get(server.Url("/stall-headers"), Quick());
    auto aborted = WebRequest::Get(server.Url("/stall-headers"), Quick());
    bool called = false;
    aborted->OnComplete([&](WebRequest&) { called = true; });
    dropped.reset();
    aborted->Abort();
    // `Abort` sets the result at once, without waiting for a frame.
    EXPECT_EQ(aborted->result(), Result::Aborted);
    // Frames run for a while so that a callback delivered late would still be noticed.
    RunUntil([] { return false; }, 0.1);
    EXPECT_EQ(HttpClient::InFlight(), 0u);
    EXPECT_FALSE(called);

    // Quitting ends what still runs without calling into the game.
    auto running = WebRequest::Get(server.Url("/stall-headers"), Quick());
    running->OnComplete([&](WebRequest&) { called = true; });
    // The fixture's destructor calls this again, so a second shutdown has to be harmless.
    // `running` is still held here, which keeps its result readable afterwards.
    HttpClient::Shutdown();
    EXPECT_EQ(running->result(), Result::Aborted);
    EXPECT_FALSE(called);
}

} // namespace
} // namespace rs::test
