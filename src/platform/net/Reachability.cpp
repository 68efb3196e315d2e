/*
 * Decides whether the machine has a default route by parsing the kernel's text route tables, IPv4
 * first and IPv6 only when that finds none. One mutex-guarded state holds the forced answer and
 * the last reading. A query takes the forced answer first, then a reading less than a second old,
 * and only then opens the files. A file that cannot be opened yields no lines and so counts as no
 * route.
 */
#include "platform/net/Reachability.h"

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

namespace rs {
namespace {

// RTF_UP and RTF_GATEWAY are not needed from <linux/route.h>: a default route is any route up
// with destination and mask 0.
constexpr unsigned routeUp = 0x0001;

struct State {
    std::mutex mutex;
    std::optional<bool> forced;
    bool cached = false;
    std::chrono::steady_clock::time_point readAt{};
    bool everRead = false;
};

State& state() {
    static State s;
    return s;
}

bool Ipv4Default(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);   // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string iface, destination, gateway, flags, refCount, use, metric, mask;
        // The columns in between are read only to reach the mask in eighth place; a line with
        // fewer fields is skipped.
        if (!(fields >> iface >> destination >> gateway >> flags >> refCount >> use >> metric >> mask)) continue;
        if (iface == "lo") continue;
        unsigned long flagBits = 0;
        try {
            // The flags are hexadecimal text, so "0003" gives 3 and its lowest bit says the route
            // is up. stoul throws on text that is no number, and that row is passed over without
            // ending the scan.
            flagBits = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        if (destination == "00000000" && mask == "00000000" && (flagBits & routeUp)) return true;
    }
    return false;
}

bool Ipv6Default(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // This table writes an address as 32 hex digits without colons, so the any-address is 32
    // zeros; a prefix length of 00 does the work of the IPv4 mask.
    const std::string any(32, '0');
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string destination, prefix, source, sourcePrefix, nextHop, metric, refCount, use, flags, iface;
        if (!(fields >> destination >> prefix >> source >> sourcePrefix >> nextHop >> metric >> refCount >> use >> flags >> iface)) continue;
        if (iface == "lo" || destination != any || prefix != "00") continue;
        unsigned long flagBits = 0;
        try {
            flagBits = std::stoul(flags, nullptr, 16);
        } catch (...) {
            continue;
        }
        // The kernel keeps an unreachable default route on lo-less systems too; it is marked
        // RTF_REJECT (0x0200) and is no route out.
        if ((flagBits & routeUp) && !(flagBits & 0x0200)) return true;
    }
    return false;
}

} // namespace

bool Reachability::HasDefaultRoute(const std::filesystem::path& ipv4Routes, const std::filesystem::path& ipv6Routes) {
    return Ipv4Default(ipv4Routes) || Ipv6Default(ipv6Routes);
}

Reachability::Status Reachability::internetReachability() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.forced) return *s.forced ? Status::Reachable : Status::NotReachable;
    const auto now = std::chrono::steady_clock::now();
    // everRead makes the first call read the tables whatever the clock says. After a reading at
    // 10.0 s, a call at 10.9 s gets the cached answer and one at 11.0 s reads again.
    if (!s.everRead || now - s.readAt >= std::chrono::seconds(1)) {
        s.cached = HasDefaultRoute();
        s.readAt = now;
        s.everRead = true;
    }
    return s.cached ? Status::Reachable : Status::NotReachable;
}

void Reachability::Force(std::optional<bool> reachable) {
    std::lock_guard lock(state().mutex);
    state().forced = reachable;
}

std::optional<bool> Reachability::forced() {
    std::lock_guard lock(state().mutex);
    return state().forced;
}

} // namespace rs
