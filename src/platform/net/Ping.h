#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// One echo request to an IPv4 address, sent at once on a thread of its own; the main thread only
// asks whether it is done. ICMP through an unprivileged datagram socket where the kernel allows
// it, else a raw socket where the process may open one, else the time a TCP connection to port
// 53 of the address takes (the log says once which). A failed ping is done with time -1.
class Ping {
public:
    static constexpr int defaultTimeoutMs = 2000;
    enum class Method { Datagram, Raw, TcpConnect };

    explicit Ping(std::string address, int timeoutMs = defaultTimeoutMs);
    ~Ping();
    Ping(const Ping&) = delete;
    Ping& operator=(const Ping&) = delete;

    const std::string& ip() const { return ip_; }
    bool isDone() const;
    // The reply time in whole milliseconds; -1 until done and for a failure.
    int time() const;

    // The way pings are sent on this machine (decided once, on first use).
    static Method method();
    // Pins the way pings are sent (tests of each way); nullopt goes back to the machine's.
    static void UseMethod(std::optional<Method> method);
    static const char* MethodName(Method method);

    // A stand-in that decides new pings instead of the network (tests, the ad test scenes): it
    // gets each new ping and ends it later with Finish. Null sends real pings again.
    using StandIn = std::function<void(Ping&)>;
    static void SetStandIn(StandIn standIn);
    void Finish(int milliseconds);

    // Stops every ping still waiting (quit); their threads are joined.
    static void StopAll();

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);

    std::string ip_;
    std::shared_ptr<Shared> shared_;
};

} // namespace rs
