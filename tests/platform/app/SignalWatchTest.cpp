/*
 * Raises real signals to check that stop signals set a flag, and that one arriving during an
 * overlong frame ends the process.
 */
#include "platform/app/SignalWatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace rs {
namespace {

TEST(SignalWatchTest, StopSignalsAskForAShutdownBetweenFrames) {
    SignalWatch::Install();
    for (int signal : {SIGHUP, SIGTERM, SIGINT}) {
        // Without the reset, the flag left by the previous signal would satisfy the check for the
        // next.
        SignalWatch::ResetForTest();
        ASSERT_FALSE(SignalWatch::signalled());
        std::raise(signal);
        EXPECT_TRUE(SignalWatch::signalled()) << signal;
    }
    std::raise(SIGPIPE);   // ignored: a closed reader shows as a failed write
    SignalWatch::ResetForTest();
}

TEST(SignalWatchTest, AStuckFrameStillEndsTheProcessOnSigterm) {
    // The block runs in a child process. The 100 ms sleep outlasts the 0.05 s limit, and exit code
    // 0 means the signal was survived.
    EXPECT_EXIT(
        {
            SignalWatch::Install();
            SignalWatch::SetStuckLimit(0.05);
            SignalWatch::FrameBegin();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::exit(0);
        },
        testing::ExitedWithCode(128 + SIGTERM), "a frame is stuck");
}

} // namespace
} // namespace rs
