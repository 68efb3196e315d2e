#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

// A point in time as the calendar keeps it: the instant, and the offset from UTC it is read and
// written in. Ticks are 100 ns, the resolution of the stored "O" texts. Comparisons and
// differences go by the instant, so a claim written in one zone reads right in another.
class CalendarTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using Instant = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    CalendarTime() = default;
    CalendarTime(Instant utc, std::chrono::minutes offset) : utc_(utc), offset_(offset) {}

    Instant utc() const { return utc_; }
    std::chrono::minutes offset() const { return offset_; }

    // The round-trip text, "2026-12-24T10:00:00.0000000+01:00".
    std::string ToRoundTrip() const;
    // Local "2026/12/24 10:00:05", for log lines.
    std::string ToLogText() const;
    // Local date and time fields.
    int Second() const;

    CalendarTime FloorToMinute() const;
    CalendarTime operator+(Ticks d) const { return {utc_ + d, offset_}; }
    CalendarTime& operator+=(Ticks d) {
        utc_ += d;
        return *this;
    }
    Ticks operator-(const CalendarTime& other) const { return utc_ - other.utc_; }
    friend bool operator==(const CalendarTime& a, const CalendarTime& b) = default;

    // The round-trip pattern as written by this game and by earlier versions: seven (or any
    // number up to nine, or no) fraction digits, then "+hh:mm", "-hh:mm", "Z", or nothing (a
    // local time of this device). Anything else, trailing text included, is nothing.
    static std::optional<CalendarTime> ParseRoundTrip(std::string_view text);
    // A custom date-time pattern in the .NET notation the world-clock settings use
    // ("yyyy-MM-dd'T'HH:mmzzz"): yyyy MM dd HH mm ss, fractions f..fffffff, zzz for the offset
    // (which also takes "Z"), 'quoted' literals, other characters as themselves.
    static std::optional<CalendarTime> ParseExact(std::string_view text, std::string_view pattern);

    // The device clock in its own zone. Tests put a fake in its place.
    static CalendarTime DeviceNow();
    // The device zone's offset at an instant.
    static std::chrono::minutes DeviceOffsetAt(Instant utc);
    struct DeviceClock {
        std::function<Instant()> now;
        std::function<std::chrono::minutes(Instant)> offsetAt;
    };
    // Empty functions give back the real clock and zone.
    static void UseDeviceClock(DeviceClock clock);

private:
    Instant utc_{};
    std::chrono::minutes offset_{0};
};

} // namespace rs
