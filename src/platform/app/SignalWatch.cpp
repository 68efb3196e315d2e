/*
 * Turns stop signals into a flag the game loop can poll, and ends the process itself when the
 * current frame has overrun its limit. The handler and the loop share only atomics. FrameBegin and
 * FrameEnd must bracket each frame, since the start time they keep is what the handler measures.
 */
#include "platform/app/SignalWatch.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>

namespace rs {

namespace {

std::atomic<bool> stopSignal{false};
std::atomic<std::int64_t> frameStartedNs{0};   // 0 between frames
std::atomic<std::int64_t> stuckLimitNs{3'000'000'000};

static_assert(std::atomic<std::int64_t>::is_always_lock_free, "read from a signal handler");

std::int64_t NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);   // async-signal-safe
    return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// Runs in signal context, so it keeps to atomics, clock_gettime, write and _exit. Between frames
// the start time is 0 and only the flag is set.
void OnStop(int signal) {
    stopSignal.store(true);
    const std::int64_t started = frameStartedNs.load();
    if (started != 0 && NowNs() - started > stuckLimitNs.load()) {
        static const char message[] = "Roadside: a frame is stuck; stopping now without waiting for it\n";
        const ssize_t ignored = ::write(STDERR_FILENO, message, sizeof message - 1);
        (void)ignored;
        // Follows the shell convention: SIGTERM, 15, exits with 143. No destructors or exit
        // handlers run.
        _exit(128 + signal);
    }
}

} // namespace

void SignalWatch::Install() {
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read of automation input returns so the loop can stop.
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

bool SignalWatch::signalled() { return stopSignal.load(); }

void SignalWatch::FrameBegin() { frameStartedNs.store(NowNs()); }

void SignalWatch::FrameEnd() { frameStartedNs.store(0); }

void SignalWatch::SetStuckLimit(double seconds) { stuckLimitNs.store(std::int64_t(seconds * 1e9)); }

void SignalWatch::ResetForTest() {
    stopSignal.store(false);
    frameStartedNs.store(0);
}

} // namespace rs
