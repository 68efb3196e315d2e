/*
 * Turns date texts into instants and back, and reads the device's clock and zone. Both parsers
 * walk the text with a Reader into Fields, which Build checks against the calendar and turns into
 * a UTC instant with its offset; a failed step gives nullopt, not a half-read date. Output goes
 * the other way, adding the offset to the instant before formatting. Device time passes through
 * one shared DeviceClock, so a replacement clock or zone also affects texts parsed without an
 * offset.
 */
#include "game/menus/CalendarTime.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <date/date.h>
#include <date/tz.h>

#include "platform/core/Log.h"

namespace rs {

namespace {

using std::chrono::minutes;
using Ticks = CalendarTime::Ticks;
using Instant = CalendarTime::Instant;

// One clock for the whole process, made on first use. Its functions start empty, which means the
// real clock and zone.
CalendarTime::DeviceClock& Fake() {
    static CalendarTime::DeviceClock clock;
    return clock;
}

// The wall-clock reading of an instant: 09:00 UTC with an offset of 60 minutes gives local 10:00.
date::local_time<Ticks> LocalOf(Instant utc, minutes offset) {
    return date::local_time<Ticks>{utc.time_since_epoch() + offset};
}

// The date and time fields a text gives, before the calendar checks them.
struct Fields {
    // These defaults stand for whatever a pattern does not mention, so "HH:mm" alone gives a time
    // on 1 January of year 1.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int64_t ticks = 0;
    std::optional<minutes> offset;   // none: a local time of this device
};

// Reads the text left to right; every read fails the whole parse on a mismatch.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}
    bool done() const { return pos_ == text_.size(); }
    bool Peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool Char(char c) {
        if (!Peek(c)) return false;
        ++pos_;
        return true;
    }
    // Takes exactly `count` digits. On failure neither the position nor `out` changes.
    bool Digits(int count, int& out) {
        if (text_.size() - pos_ < std::size_t(count)) return false;
        int v = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text_[pos_ + std::size_t(i)];
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        pos_ += std::size_t(count);
        out = v;
        return true;
    }
    // Up to `max` digits (at least one) as a fraction of a second in ticks.
    bool Fraction(int max, int64_t& ticks) {
        int n = 0;
        int64_t v = 0;
        while (n < max && pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
            v = v * 10 + (text_[pos_] - '0');
            ++pos_;
            ++n;
        }
        if (n == 0) return false;
        // Scales what was read to seven places, the size of a tick: "5" becomes 5000000 ticks,
        // half a second. Callers keep `max` at 7 or less, as longer input would not be scaled
        // down.
        for (int i = n; i < 7; ++i) v *= 10;
        ticks = v;
        return true;
    }
    // "Z", or "+hh:mm" / "-hh:mm" up to 14 hours.
    bool Offset(std::optional<minutes>& out) {
        if (Char('Z')) {
            out = minutes{0};
            return true;
        }
        int sign = 0;
        if (Char('+')) sign = 1;
        else if (Char('-')) sign = -1;
        else return false;
        int h = 0, m = 0;
        if (!Digits(2, h) || !Char(':') || !Digits(2, m)) return false;
        if (h > 14 || m > 59 || h * 60 + m > 14 * 60) return false;
        // The sign covers hours and minutes together, so "-05:30" is -330 minutes.
        out = minutes{sign * (h * 60 + m)};
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The calendar's say on the fields; the instant they name.
std::optional<CalendarTime> Build(const Fields& f) {
    const date::year_month_day ymd{date::year{f.year}, date::month{unsigned(f.month)}, date::day{unsigned(f.day)}};
    // Rejects dates such as 30 February, and also hour 24 and second 60, which would otherwise
    // roll over into the next day or minute.
    if (f.year < 1 || !ymd.ok() || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    const auto local = date::local_days{ymd} + std::chrono::hours{f.hour} + minutes{f.minute} +
                       std::chrono::seconds{f.second} + Ticks{f.ticks};
    // The wall-clock count taken as if it were UTC; subtracting the offset then gives the true
    // instant, so 10:00 at +01:00 becomes 09:00 UTC.
    const Instant asUtc{local.time_since_epoch()};
    if (f.offset) return CalendarTime{asUtc - *f.offset, *f.offset};
    // A local time of this device: the zone's offset around that moment.
    const minutes guess = CalendarTime::DeviceOffsetAt(asUtc);
    // Asked a second time because the first guess can fall on the wrong side of a clock change. If
    // a zone goes from +1 to +2 at 01:00 UTC, local 01:30 first guesses +2, but the second look,
    // at 23:30 UTC the day before, finds +1 and gives 00:30 UTC.
    const minutes offset = CalendarTime::DeviceOffsetAt(asUtc - guess);
    return CalendarTime{asUtc - offset, offset};
}

// Runs of the same letter in a .NET custom pattern.
std::size_t RunLength(std::string_view pattern, std::size_t at) {
    // Counts the letter at `at` itself, so the result is at least 1 and ParseExact moves forward
    // on each run.
    std::size_t n = 1;
    while (at + n < pattern.size() && pattern[at + n] == pattern[at]) ++n;
    return n;
}

} // namespace

std::string CalendarTime::ToRoundTrip() const {
    // %S prints the fraction at the precision of the time given, here seven digits of ticks.
    std::string text = date::format("%Y-%m-%dT%H:%M:%S", LocalOf(utc_, offset_));
    const int total = int(offset_.count());
    // The sign is written separately, so -90 minutes comes out as "-01:30".
    const int a = std::abs(total);
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%c%02d:%02d", total < 0 ? '-' : '+', (a / 60) % 100, a % 60);
    return text + suffix;
}

std::string CalendarTime::ToLogText() const {
    // Cut to whole seconds first, or %S would add the fraction.
    return date::format("%Y/%m/%d %H:%M:%S", std::chrono::floor<std::chrono::seconds>(LocalOf(utc_, offset_)));
}

int CalendarTime::Second() const {
    const auto local = LocalOf(utc_, offset_);
    // Flooring rounds down before 1970 too, which keeps the result between 0 and 59.
    const auto inMinute = std::chrono::floor<std::chrono::seconds>(local) - std::chrono::floor<minutes>(local);
    return int(inMinute.count());
}

CalendarTime CalendarTime::FloorToMinute() const {
    // Offsets are whole minutes, so the local minute starts on a whole UTC minute too.
    return {std::chrono::floor<minutes>(utc_), offset_};
}

std::optional<CalendarTime> CalendarTime::ParseRoundTrip(std::string_view text) {
    Reader r(text);
    Fields f;
    if (!r.Digits(4, f.year) || !r.Char('-') || !r.Digits(2, f.month) || !r.Char('-') || !r.Digits(2, f.day) ||
        !r.Char('T') || !r.Digits(2, f.hour) || !r.Char(':') || !r.Digits(2, f.minute) || !r.Char(':') ||
        !r.Digits(2, f.second)) {
        return std::nullopt;
    }
    // A point must be followed by at least one digit.
    if (r.Char('.') && !r.Fraction(7, f.ticks)) return std::nullopt;
    // Text ending here leaves the offset unset, and Build then reads it as a local time of this
    // device.
    if (!r.done() && !r.Offset(f.offset)) return std::nullopt;
    if (!r.done()) return std::nullopt;
    return Build(f);
}

std::optional<CalendarTime> CalendarTime::ParseExact(std::string_view text, std::string_view pattern) {
    Reader r(text);
    Fields f;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const std::size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos) return std::nullopt;   // an unclosed literal
            for (std::size_t k = i + 1; k < end; ++k) {
                if (!r.Char(pattern[k])) return std::nullopt;
            }
            i = end + 1;
            continue;
        }
        // A backslash makes the next pattern character a literal.
        if (c == '\\') {
            if (i + 1 >= pattern.size() || !r.Char(pattern[i + 1])) return std::nullopt;
            i += 2;
            continue;
        }
        const std::size_t n = RunLength(pattern, i);
        bool ok = true;
        if (c == 'y' && n == 4) ok = r.Digits(4, f.year);
        else if (c == 'M' && n == 2) ok = r.Digits(2, f.month);
        else if (c == 'd' && n == 2) ok = r.Digits(2, f.day);
        else if (c == 'H' && n == 2) ok = r.Digits(2, f.hour);
        else if (c == 'm' && n == 2) ok = r.Digits(2, f.minute);
        else if (c == 's' && n == 2) ok = r.Digits(2, f.second);
        else if (c == 'f' && n <= 7) ok = r.Fraction(int(n), f.ticks);
        else if ((c == 'z' && n == 3) || (c == 'K' && n == 1)) ok = r.Offset(f.offset);
        else if (std::string_view("yMdHmsfzKhtgF").find(c) != std::string_view::npos) return std::nullopt;
        else {
            for (std::size_t k = 0; k < n && ok; ++k) ok = r.Char(c);
        }
        if (!ok) return std::nullopt;
        i += n;
    }
    if (!r.done()) return std::nullopt;
    return Build(f);
}

CalendarTime CalendarTime::DeviceNow() {
    const Instant now = Fake().now ? Fake().now() : std::chrono::floor<Ticks>(std::chrono::system_clock::now());
    return {now, DeviceOffsetAt(now)};
}

minutes CalendarTime::DeviceOffsetAt(Instant utc) {
    if (Fake().offsetAt) return Fake().offsetAt(utc);
    try {
        const auto info = date::current_zone()->get_info(std::chrono::floor<std::chrono::seconds>(utc));
        // Offsets are kept in whole minutes; a zone offset with seconds is rounded down.
        return std::chrono::floor<minutes>(info.offset);
    } catch (const std::exception& e) {
        // Told once per run, as this can be reached on each clock reading.
        static bool told = false;
        if (!told) Log::Error("Calendar: the device's time zone cannot be read (", e.what(), "); UTC is used");
        told = true;
        return minutes{0};
    }
}

void CalendarTime::UseDeviceClock(DeviceClock clock) { Fake() = std::move(clock); }

} // namespace rs
