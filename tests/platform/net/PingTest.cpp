#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/core/Log.h"
#include "platform/net/Ping.h"

namespace rs::test {
namespace {

bool WaitDone(const Ping& p, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!p.isDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return p.isDone();
}

TEST(Ping, LoopbackAnswersWithoutBlockingTheCaller) {
    Log::SetStderr(false);
    const auto before = std::chrono::steady_clock::now();
    Ping ping("127.0.0.1", 1000);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50)) << "sending never waits";
    // Loopback may answer before we look; a time is only given once the ping is done.
    const int early = ping.time();
    if (!ping.isDone()) {
        EXPECT_EQ(early, -1) << "no time before it is done";
    }
    ASSERT_TRUE(WaitDone(ping, 3));
    EXPECT_GE(ping.time(), 0) << Ping::MethodName(Ping::method());
    EXPECT_LT(ping.time(), 200);
}

// Each way of pinging, whatever this machine allows: an answer, or a clean failure.
TEST(Ping, EveryMethodEndsWithATimeOrMinusOne) {
    Log::SetStderr(false);
    for (Ping::Method m : {Ping::Method::Datagram, Ping::Method::Raw, Ping::Method::TcpConnect}) {
        Ping::UseMethod(m);
        Ping ping("127.0.0.1", 500);
        ASSERT_TRUE(WaitDone(ping, 2)) << Ping::MethodName(m);
        EXPECT_GE(ping.time(), -1) << Ping::MethodName(m);
        EXPECT_LT(ping.time(), 200) << Ping::MethodName(m);
    }
    // Port 53 of loopback refuses or accepts at once; either is an answer.
    Ping::UseMethod(Ping::Method::TcpConnect);
    Ping tcp("127.0.0.1", 500);
    ASSERT_TRUE(WaitDone(tcp, 2));
    EXPECT_GE(tcp.time(), 0);
    Ping::UseMethod(std::nullopt);
}

TEST(Ping, FailuresAreDoneWithMinusOne) {
    Log::SetStderr(false);
    Log::ClearCapture();
    const struct {
        const char* address;
        double within;
    } cases[] = {
        {"not an address", 0.01}, {"256.1.1.1", 0.01}, {"", 0.01}, {"8.8.8.8; reboot", 0.01},
        // TEST-NET-3 answers nobody: the timeout (or an unreachable network) ends it.
        {"203.0.113.9", 1.5},
    };
    for (const auto& c : cases) {
        Ping ping(c.address, 300);
        ASSERT_TRUE(WaitDone(ping, c.within + 1)) << c.address;
        EXPECT_EQ(ping.time(), -1) << c.address;
    }
    EXPECT_TRUE(Log::Contains("is not an IPv4 address"));
}

TEST(Ping, ADroppedPingEndsItsThreadAndAStandInDecidesPings) {
    {
        auto ping = std::make_unique<Ping>("203.0.113.9", 5000);
        ping.reset();   // cancelled: its thread gives up within a slice
    }
    const auto before = std::chrono::steady_clock::now();
    Ping::StopAll();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));

    Ping* seen = nullptr;
    Ping::SetStandIn([&](Ping& p) { seen = &p; });
    Ping fake("8.8.8.8");
    ASSERT_EQ(seen, &fake);
    EXPECT_FALSE(fake.isDone());
    fake.Finish(42);
    EXPECT_TRUE(fake.isDone());
    EXPECT_EQ(fake.time(), 42);
    Ping::SetStandIn(nullptr);
}

} // namespace
} // namespace rs::test
