/*
 * Times a round trip to an IPv4 address on a thread of its own, with an ICMP echo where the system
 * allows the socket and a TCP connection otherwise. The constructor checks the address and starts
 * Run, which picks the way to measure and leaves its result in a Shared block. Ping and thread
 * both hold that block, so either may end first. A process-wide list keeps the threads: finished
 * ones are joined when the next ping starts, the rest by StopAll or at exit.
 */
#include "platform/net/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/Log.h"

namespace rs {

// ip, address and timeoutMs are written before the thread starts and only read afterwards, so they
// need no lock; the atomics carry what changes later.
struct Ping::Shared {
    std::string ip;
    in_addr address{};
    int timeoutMs = defaultTimeoutMs;
    std::atomic<bool> done{false};
    std::atomic<int> time{-1};
    std::atomic<bool> cancelled{false};
};

namespace {

using Clock = std::chrono::steady_clock;

// Every ping thread, so quitting can stop and join them instead of leaving them to the exit.
struct Threads {
    struct Entry {
        std::thread thread;
        std::function<bool()> done;
        std::function<void()> cancel;
    };
    std::mutex mutex;
    std::vector<Entry> running;

    ~Threads() { StopAll(); }
    // Joins the threads of pings that have ended, so they never pile up. Under the lock.
    void Reap() {
        std::erase_if(running, [](Entry& e) {
            if (!e.done()) return false;
            e.thread.join();   // it set done as its last step
            return true;
        });
    }
    void StopAll() {
        std::vector<Entry> all;
        {
            std::lock_guard lock(mutex);
            // Taken out under the lock but joined without it, so other pings can start while this
            // waits.
            all.swap(running);
        }
        // All are told to stop before the first join, so the waits overlap instead of adding up.
        for (Entry& e : all) e.cancel();
        for (Entry& e : all) {
            if (e.thread.joinable()) e.thread.join();
        }
    }
};

Threads& threads() {
    static Threads t;
    return t;
}

std::mutex standInMutex;
Ping::StandIn standIn;

int ElapsedMs(Clock::time_point since) {
    return int(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

// The Internet checksum: 16-bit words are added, carries beyond 16 bits are folded back in, and
// the sum is inverted. Bytes 08 00 ff ff add up to 0x107ff, fold to 0x0800 and give 0xf7ff. An odd
// last byte counts as the high half of a word.
uint16_t Checksum(const uint8_t* data, std::size_t size) {
    uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2) sum += uint32_t(data[i] << 8 | data[i + 1]);
    if (size & 1) sum += uint32_t(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return htons(uint16_t(~sum));
}

// Waits for the socket in short slices so a cancelled ping ends quickly. False on timeout,
// cancel or error.
bool WaitFor(int fd, short events, Clock::time_point deadline, const std::atomic<bool>& cancelled) {
    for (;;) {
        if (cancelled.load()) return false;
        // Worked out anew each round, so slices and interrupted polls do not stretch the deadline.
        // Less than 1 ms left rounds down to 0 and counts as a timeout.
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, std::min(left, 20));
        if (ready < 0 && errno != EINTR) return false;
        // Also true when poll reports an error on the socket; the caller learns which it was from
        // its next call.
        if (ready > 0) return true;
    }
}

int Echo(int fd, bool raw, const in_addr& to, int timeoutMs, const std::atomic<bool>& cancelled) {
    // Shared by all pings, so that several at once can tell their replies apart; it wraps after
    // 65535.
    static std::atomic<uint16_t> sequence{1};
    const uint16_t seq = sequence++;
    const uint16_t id = uint16_t(::getpid() & 0xffff);
    uint8_t packet[sizeof(icmphdr) + 16] = {};
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.code = 0;
    header.un.echo.id = htons(id);
    header.un.echo.sequence = htons(seq);
    std::memcpy(packet, &header, sizeof header);
    std::memcpy(packet + sizeof header, "roadside-probe..", 16);
    // Computed over the whole packet while its checksum field is still zero, as ICMP demands, and
    // then copied in with the header again.
    header.checksum = Checksum(packet, sizeof packet);
    std::memcpy(packet, &header, sizeof header);

    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = to;
    const auto started = Clock::now();
    const auto deadline = started + std::chrono::milliseconds(timeoutMs);
    if (::sendto(fd, packet, sizeof packet, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) return -1;
    uint8_t reply[1500];
    while (WaitFor(fd, POLLIN, deadline, cancelled)) {
        sockaddr_in from{};
        socklen_t fromSize = sizeof from;
        const ssize_t n = ::recvfrom(fd, reply, sizeof reply, 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
        // The socket is non-blocking, so a failed read goes back to waiting, still under the same
        // deadline.
        if (n <= 0) continue;
        // Stays 0 for the datagram socket, whose data begins with the ICMP header. For a raw one
        // the low half of the first byte counts 4-byte words: 0x45 gives 5 * 4 = 20.
        std::size_t offset = 0;
        if (raw) {
            // A raw socket hands over the IP header and every ICMP message of the machine.
            offset = std::size_t(reply[0] & 0x0f) * 4;
            if (from.sin_addr.s_addr != to.s_addr) continue;
        }
        if (std::size_t(n) < offset + sizeof(icmphdr)) continue;
        icmphdr got{};
        std::memcpy(&got, reply + offset, sizeof got);
        // On a raw socket a ping to this machine also shows its own request, which the type check
        // skips.
        if (got.type != ICMP_ECHOREPLY || ntohs(got.un.echo.sequence) != seq) continue;
        // The datagram socket replaces the id with its own and filters by it already.
        if (raw && ntohs(got.un.echo.id) != id) continue;
        return ElapsedMs(started);
    }
    return -1;
}

// Gives the time until the host accepts or refuses the connection, or -1 on timeout, cancel or any
// other error. No data is sent.
int TcpConnect(const in_addr& to, int timeoutMs, const std::atomic<bool>& cancelled) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(53);
    target.sin_addr = to;
    const auto started = Clock::now();
    int result = -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        result = ElapsedMs(started);
    } else if (errno == ECONNREFUSED) {
        result = ElapsedMs(started);
    } else if (errno == EINPROGRESS && WaitFor(fd, POLLOUT, started + std::chrono::milliseconds(timeoutMs), cancelled)) {
        int error = 0;
        socklen_t size = sizeof error;
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
        // A refusal is an answer too: the host is there and replied this fast.
        if (error == 0 || error == ECONNREFUSED) result = ElapsedMs(started);
    }
    ::close(fd);
    return result;
}

// Tries the sockets by opening them, since permission only shows that way, and starts with the one
// that needs no special rights.
Ping::Method Detect() {
    if (const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP); fd >= 0) {
        ::close(fd);
        return Ping::Method::Datagram;
    }
    if (const int fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP); fd >= 0) {
        ::close(fd);
        return Ping::Method::Raw;
    }
    return Ping::Method::TcpConnect;
}

} // namespace

namespace {
// -1 means nothing is pinned; other values are a Method as an int.
std::atomic<int> pinnedMethod{-1};
} // namespace

// A pin is looked at on each call and wins over detection, which runs at most once, when first
// needed without a pin.
Ping::Method Ping::method() {
    if (const int pinned = pinnedMethod.load(); pinned >= 0) return Method(pinned);
    static const Method chosen = [] {
        const Method m = Detect();
        Log::Info("Ping: ", MethodName(m));
        return m;
    }();
    return chosen;
}

void Ping::UseMethod(std::optional<Method> m) { pinnedMethod = m ? int(*m) : -1; }

const char* Ping::MethodName(Method method) {
    switch (method) {
    case Method::Datagram: return "ICMP echo through an unprivileged datagram socket";
    case Method::Raw: return "ICMP echo through a raw socket";
    case Method::TcpConnect: return "no ICMP socket allowed; timing a TCP connection to port 53";
    }
    return "?";
}

void Ping::SetStandIn(StandIn s) {
    std::lock_guard lock(standInMutex);
    standIn = std::move(s);
}

Ping::Ping(std::string address, int timeoutMs) : ip_(std::move(address)), shared_(std::make_shared<Shared>()) {
    shared_->ip = ip_;
    shared_->timeoutMs = timeoutMs > 0 ? timeoutMs : defaultTimeoutMs;
    StandIn decide;
    {
        std::lock_guard lock(standInMutex);
        decide = standIn;
    }
    if (decide) {
        decide(*this);
        return;
    }
    if (::inet_pton(AF_INET, ip_.c_str(), &shared_->address) != 1) {
        Log::Warning("Ping: '", ip_, "' is not an IPv4 address");
        Finish(-1);
        return;
    }
    (void)method();
    Threads& t = threads();
    // Held until the new entry is in the list, because Reap and push_back both change it.
    std::lock_guard lock(t.mutex);
    t.Reap();
    std::shared_ptr<Shared> shared = shared_;
    t.running.push_back({std::thread(&Ping::Run, shared), [shared] { return shared->done.load(); },
                         [shared] { shared->cancelled = true; }});
}

// Does not wait: the thread notices the flag at its next slice, and its entry stays in the list
// until it is joined.
Ping::~Ping() { shared_->cancelled = true; }

bool Ping::isDone() const { return shared_->done.load(); }

int Ping::time() const { return shared_->done.load() ? shared_->time.load() : -1; }

void Ping::Finish(int milliseconds) {
    // The first result stands; later calls change nothing.
    if (shared_->done.load()) return;
    shared_->time = milliseconds < 0 ? -1 : milliseconds;
    shared_->done = true;
}

void Ping::Run(std::shared_ptr<Shared> s) {
    int ms = -1;
    // Read once, so the socket type and the raw flag agree even if UseMethod changes the pin
    // meanwhile.
    const Method m = method();
    switch (m) {
    case Method::Datagram:
    case Method::Raw: {
        const bool raw = m == Method::Raw;
        const int fd = ::socket(AF_INET, (raw ? SOCK_RAW : SOCK_DGRAM) | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd >= 0) {
            ms = Echo(fd, raw, s->address, s->timeoutMs, s->cancelled);
            ::close(fd);
        }
        break;
    }
    case Method::TcpConnect: ms = TcpConnect(s->address, s->timeoutMs, s->cancelled); break;
    }
    // time goes before done, so whoever sees done also sees the final time. Nothing may follow
    // done, as Reap joins on it while holding the lock.
    s->time = ms;
    s->done = true;
}

void Ping::StopAll() { threads().StopAll(); }

} // namespace rs
