/*
 * Checks how a default route is recognised in routing tables laid out like the kernel's, and how a
 * forced answer replaces the real one. The table test writes both route files into a temporary
 * directory and passes their paths in, so its outcome does not depend on the machine's own
 * network. The forced answer is shared state, so whoever sets it has to clear it again.
 */
#include <gtest/gtest.h>

#include "platform/net/Reachability.h"
#include "platform/store/StoreTempDir.h"

namespace rs::test {
namespace {

using storetest::StoreTempDir;
using storetest::WriteBytes;

constexpr const char* ipv4Header =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(Reachability, ReadsTheDefaultRoutesOfTheKernelTables) {
    StoreTempDir dir;
    // The second line has an all-zero destination but belongs to `lo`. A check that looked at the
    // destination alone would take it for a default route and fail the link-route row.
    const std::string localOnly6 =
        "fe800000000000000000000000000000 40 00000000000000000000000000000000 00 00000000000000000000000000000000 00000100 00000001 00000000 00000001     eth0\n"
        "00000000000000000000000000000000 00 00000000000000000000000000000000 00 00000000000000000000000000000000 ffffffff 00000001 00000000 00200200       lo\n";
    // The first and third IPv4 lines differ just in their flags, 0003 against 0002, so the lowest
    // bit decides whether the route counts.
    const struct {
        const char* name;
        std::string ipv4;
        std::string ipv6;
        bool expected;
    } cases[] = {
        {"ipv4 default via gateway", std::string(ipv4Header) + "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n", localOnly6, true},
        {"only a link route", std::string(ipv4Header) + "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", localOnly6, false},
        {"default route down", std::string(ipv4Header) + "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n", "", false},
        {"ipv6 default only", ipv4Header,
         "00000000000000000000000000000000 00 00000000000000000000000000000000 00 fd000000000000000000000000000001 00000400 00000002 00000000 00000003     eth0\n", true},
        {"garbage tables", "\x01\x02 nonsense\n\n", "zz zz\n", false},
        {"no tables", "", "", false},
    };
    for (const auto& c : cases) {
        WriteBytes(dir / "route", c.ipv4);
        WriteBytes(dir / "ipv6_route", c.ipv6);
        EXPECT_EQ(Reachability::HasDefaultRoute(dir / "route", dir / "ipv6_route"), c.expected) << c.name;
    }
    EXPECT_FALSE(Reachability::HasDefaultRoute(dir / "absent", dir / "absent6"));
}

TEST(Reachability, AForcedAnswerWinsUntilCleared) {
    // The machine's own answer is unknown here, so it is kept and compared with the one given
    // after clearing.
    const bool real = Reachability::reachable();
    Reachability::Force(false);
    EXPECT_EQ(Reachability::internetReachability(), Reachability::Status::NotReachable);
    Reachability::Force(true);
    EXPECT_TRUE(Reachability::reachable());
    Reachability::Force(std::nullopt);
    EXPECT_EQ(Reachability::reachable(), real);
    EXPECT_FALSE(Reachability::forced().has_value());
}

} // namespace
} // namespace rs::test
