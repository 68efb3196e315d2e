// Main-thread cost of the network layer: what a frame pays with requests in flight, and the
// worst single frame while requests start, stall and fail around it.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackServer.h"
#include "platform/net/Reachability.h"
#include "platform/net/WebRequest.h"

namespace {

using Clock = std::chrono::steady_clock;

// This thread's own CPU time: a frame's work without the time the OS gave to other processes.
double ThreadCpuUs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

struct Server : rs::test::LoopbackServer {
    Server() {
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            Stall(30);
            res.set_content("late", "text/plain");
        });
        server.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(2048, 'x'), "text/plain"); });
        server.Get("/404", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    }
};

rs::WebRequestOptions Stalling() {
    rs::WebRequestOptions o;
    o.totalTimeoutSeconds = 60;
    o.lowSpeedSeconds = 0;
    return o;
}

// One frame's network work on the main thread: handing back what finished.
void BM_FrameWith20RequestsInFlight(benchmark::State& state) {
    rs::Log::SetStderr(false);
    rs::Reachability::Force(true);
    Server server;
    std::vector<std::shared_ptr<rs::WebRequest>> requests;
    for (int i = 0; i < 20; ++i) {
        requests.push_back(rs::WebRequest::Get(server.Url("/stall"), Stalling()));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));   // the test server's backlog is small
    }
    for (auto _ : state) rs::HttpClient::Poll();
    state.counters["in_flight"] = double(rs::HttpClient::InFlight());
    requests.clear();
    rs::HttpClient::Shutdown();
}
BENCHMARK(BM_FrameWith20RequestsInFlight);

// 2000 frames, a millisecond apart; each starts two requests of a mix (stalling with a short
// timeout, refused, 404, a small reply) and hands back what finished. Only the frames' own work is
// timed. Reported: the worst frame and the 99th percentile by the wall clock (which includes any
// preemption by other processes on a busy machine), and the worst by this thread's CPU time.
void BM_WorstFrameWhileRequestsStartStallAndFail(benchmark::State& state) {
    rs::Log::SetStderr(false);
    rs::Reachability::Force(true);
    Server server;
    const std::string refused = "http://127.0.0.1:" + std::to_string(rs::test::LoopbackServer::ClosedPort()) + "/";
    rs::WebRequestOptions quick;
    quick.totalTimeoutSeconds = 0.3;
    const std::string urls[] = {server.Url("/stall"), refused, server.Url("/404"), server.Url("/ok")};
    std::vector<double> wall;
    double worstCpu = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<rs::WebRequest>> live;
        for (int f = 0; f < 2000; ++f) {
            const auto start = Clock::now();
            const double cpuStart = ThreadCpuUs();
            for (int k = 0; k < 2; ++k) live.push_back(rs::WebRequest::Get(urls[(f * 2 + k) % 4], quick));
            rs::HttpClient::Poll();
            std::erase_if(live, [](const auto& r) { return r->isDone(); });
            worstCpu = std::max(worstCpu, ThreadCpuUs() - cpuStart);
            wall.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    std::sort(wall.begin(), wall.end());
    double total = 0;
    for (double us : wall) total += us;
    state.counters["mean_frame_us"] = total / double(std::max<std::size_t>(wall.size(), 1));
    state.counters["p99_frame_us"] = wall.empty() ? 0 : wall[wall.size() * 99 / 100];
    state.counters["worst_frame_us"] = wall.empty() ? 0 : wall.back();
    state.counters["worst_frame_cpu_us"] = worstCpu;
    rs::HttpClient::Shutdown();
}
BENCHMARK(BM_WorstFrameWhileRequestsStartStallAndFail)->Iterations(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
