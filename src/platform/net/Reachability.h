#pragma once

#include <filesystem>
#include <optional>

namespace rs {

// Whether the machine has any network route at all: a default IPv4 or IPv6 route in the
// kernel's tables. Cheap enough to ask every frame (the tables are read at most once a second).
// Automation can force the answer to test the offline paths.
class Reachability {
public:
    enum class Status { NotReachable, Reachable };

    static Status internetReachability();
    static bool reachable() { return internetReachability() == Status::Reachable; }

    // A forced answer wins over the kernel's until cleared with nullopt.
    static void Force(std::optional<bool> reachable);
    static std::optional<bool> forced();

    // The kernel's answer, read now. The files are parameters so tests can hand in fixtures.
    static bool HasDefaultRoute(const std::filesystem::path& ipv4Routes = "/proc/net/route",
                                const std::filesystem::path& ipv6Routes = "/proc/net/ipv6_route");
};

} // namespace rs
