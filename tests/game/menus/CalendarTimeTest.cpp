/*
 * Pins how calendar texts are parsed and written: the round-trip form, configurable patterns and
 * the short log text. A parsed time carries both an instant and its own offset, so it can be
 * written back in its zone or compared in UTC. Text that does not fit comes back as an empty
 * optional, which the tests check before using the value. The device zone is static state, so the
 * fixture sets it for a test and drops it afterwards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/menus/CalendarTime.h"

namespace rs::test {
namespace {

using std::chrono::minutes;

// The zone function is supplied and the clock function is left empty, since these tests work on
// fixed texts and do not ask for the present time.
class CalendarTimeTest : public ::testing::Test {
protected:
    // The device sits at UTC-05:00, so texts without an offset read as New York winter time.
    CalendarTimeTest() { CalendarTime::UseDeviceClock({{}, [](CalendarTime::Instant) { return minutes{-300}; }}); }
    ~CalendarTimeTest() override { CalendarTime::UseDeviceClock({}); }
};

TEST_F(CalendarTimeTest, RoundTripTextsReadAndWriteBackTheSame) {
    struct Case {
        const char* text;
        const char* utc;      // the instant, written at +00:00
        const char* written;  // what this game writes for it
    };
    // The offset is subtracted to reach UTC, which can change the date: 00:30 at +14:00 is 10:30
    // on the day before, and the last tick of 2026 at -12:00 falls in 2027. Short forms are filled
    // up when written, so ".5" becomes ".5000000" and "Z" becomes "+00:00". A text with no offset
    // takes the device's -05:00, so 10:00 is 15:00 UTC.
    const Case cases[] = {
        {"2026-12-24T10:00:00.0000000+01:00", "2026-12-24T09:00:00.0000000+00:00", "2026-12-24T10:00:00.0000000+01:00"},
        {"2026-12-24T10:00:00.0000000-03:30", "2026-12-24T13:30:00.0000000+00:00", "2026-12-24T10:00:00.0000000-03:30"},
        {"2026-12-24T00:30:00.0000000+14:00", "2026-12-23T10:30:00.0000000+00:00", "2026-12-24T00:30:00.0000000+14:00"},
        {"2026-12-31T23:59:59.9999999-12:00", "2027-01-01T11:59:59.9999999+00:00", "2026-12-31T23:59:59.9999999-12:00"},
        {"2028-02-29T12:00:00.1234567+00:00", "2028-02-29T12:00:00.1234567+00:00", "2028-02-29T12:00:00.1234567+00:00"},
        // Written by other tools or earlier versions.
        {"2026-12-24T09:00:00.0000000Z", "2026-12-24T09:00:00.0000000+00:00", "2026-12-24T09:00:00.0000000+00:00"},
        {"2026-12-24T09:00:00.5+02:00", "2026-12-24T07:00:00.5000000+00:00", "2026-12-24T09:00:00.5000000+02:00"},
        {"2026-12-24T09:00:00+02:00", "2026-12-24T07:00:00.0000000+00:00", "2026-12-24T09:00:00.0000000+02:00"},
        {"2026-12-24T10:00:00.0000000", "2026-12-24T15:00:00.0000000+00:00", "2026-12-24T10:00:00.0000000-05:00"},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarTime> t = CalendarTime::ParseRoundTrip(c.text);
        ASSERT_TRUE(t) << c.text;
        EXPECT_EQ(t->ToRoundTrip(), c.written) << c.text;
        // Rebuilding from the same instant with a zero offset changes the text but not the moment.
        EXPECT_EQ(CalendarTime(t->utc(), minutes{0}).ToRoundTrip(), c.utc) << c.text;
        EXPECT_EQ(CalendarTime::ParseRoundTrip(t->ToRoundTrip()), t) << c.text;
    }
}

TEST_F(CalendarTimeTest, BrokenRoundTripTextsReadAsNothing) {
    // The entries sit just past the limits: an offset of +15:00 where +14:00 still reads, eight
    // fraction digits where seven are allowed, a dot with no digits after it. A trailing space or
    // a lower-case "t" is refused as well, so the whole text has to match.
    for (const char* text : {"", "2026-12-24", "2026-02-30T10:00:00.0000000+01:00", "2026-12-24T24:00:00.0000000+01:00",
                             "2026-12-24T10:60:00.0000000+01:00", "2026-12-24T10:00:60.0000000+01:00",
                             "2026-12-24T10:00:00.0000000+15:00", "2026-12-24T10:00:00.0000000+01:60",
                             "2026-12-24T10:00:00.00000000+01:00", "2026-12-24T10:00:00.+01:00",
                             "2026-12-24T10:00:00.0000000+01:00 ", "2026-12-24T10:00:00.0000000+0100",
                             "0000-12-24T10:00:00.0000000+01:00", "2026-13-01T10:00:00.0000000+01:00",
                             "24/12/2026 10:00:00", "+2026-12-24T10:00:00Z", "2026-12-24t10:00:00Z"}) {
        EXPECT_FALSE(CalendarTime::ParseRoundTrip(text)) << '"' << text << '"';
    }
}

TEST_F(CalendarTimeTest, TheWorldClockPatternReadsTheServicesReply) {
    // The quoted T is a literal, and zzz takes either a signed offset or "Z". The pattern must
    // cover the text exactly, so added seconds or a missing offset fail.
    const std::string fmt = "yyyy-MM-dd'T'HH:mmzzz";
    struct Case {
        const char* text;
        std::optional<const char*> roundTrip;
    };
    const Case cases[] = {
        {"2026-12-24T10:00+01:00", "2026-12-24T10:00:00.0000000+01:00"},
        {"2026-12-24T04:00-05:00", "2026-12-24T04:00:00.0000000-05:00"},
        {"2026-12-24T09:00Z", "2026-12-24T09:00:00.0000000+00:00"},
        {"2026-12-24T10:00", std::nullopt},
        {"2026-12-24T10:00:00+01:00", std::nullopt},
        {"2026-12-24 10:00+01:00", std::nullopt},
        {"2026-02-29T10:00+01:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<CalendarTime> t = CalendarTime::ParseExact(c.text, fmt);
        // This has to be an ASSERT: it stops before the expected text is dereferenced below when a
        // text parsed that should have been refused.
        ASSERT_EQ(bool(t), bool(c.roundTrip)) << c.text;
        if (t) {
            EXPECT_EQ(t->ToRoundTrip(), *c.roundTrip) << c.text;
        }
    }
    // Other patterns a deployment may configure.
    EXPECT_EQ(CalendarTime::ParseExact("24.12.2026 10:00:05.25 +01:00", "dd.MM.yyyy HH:mm:ss.ff zzz")->ToRoundTrip(),
              "2026-12-24T10:00:05.2500000+01:00");
    // The quote opened before T is not closed, so the pattern itself is refused.
    EXPECT_FALSE(CalendarTime::ParseExact("2026-12-24T10:00+01:00", "yyyy-MM-dd'T"));
    EXPECT_FALSE(CalendarTime::ParseExact("2026-12-24", "yy-MM-dd")) << "an unknown field is refused, not guessed";
}

TEST_F(CalendarTimeTest, LogTextAndMinutesAreInTheTimesOwnZone) {
    const CalendarTime t = *CalendarTime::ParseRoundTrip("2026-12-24T10:05:37.5000000+01:00");
    EXPECT_EQ(t.ToLogText(), "2026/12/24 10:05:37");
    EXPECT_EQ(t.Second(), 37);
    // Seconds and fraction are cut and not rounded, so 37.5 seconds past 10:05 stays 10:05.
    EXPECT_EQ(t.FloorToMinute().ToRoundTrip(), "2026-12-24T10:05:00.0000000+01:00");
    // An offset that is not a whole number of hours must survive the cut: 10:05:37 at +05:45 is
    // 04:20:37 UTC, which floors to 04:20 and reads 10:05 again.
    const CalendarTime nepal = *CalendarTime::ParseRoundTrip("2026-12-24T10:05:37.0000000+05:45");
    EXPECT_EQ(nepal.FloorToMinute().ToRoundTrip(), "2026-12-24T10:05:00.0000000+05:45");
}

} // namespace
} // namespace rs::test
