// The calendar's date texts as arbitrary bytes: a stored claim time, a world-clock reply and a
// configured pattern. Nothing crashes, and whatever reads writes back to the same instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/menus/CalendarTime.h"
#include "game/menus/WorldClock.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool setUp = [] {
        rs::Log::SetStderr(false);
        // A fixed zone keeps runs repeatable and off the zone database.
        rs::CalendarTime::UseDeviceClock({{}, [](rs::CalendarTime::Instant) { return std::chrono::minutes{90}; }});
        return true;
    }();
    (void)setUp;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto t = rs::CalendarTime::ParseRoundTrip(text)) {
        const auto again = rs::CalendarTime::ParseRoundTrip(t->ToRoundTrip());
        if (!again || !(*again == *t)) std::abort();
        (void)t->ToLogText();
    }
    (void)rs::CalendarTime::ParseExact(text, "yyyy-MM-dd'T'HH:mmzzz");
    // "pattern\ntext": the pattern is configuration, outside input too.
    if (const std::size_t cut = text.find('\n'); cut != std::string_view::npos) {
        (void)rs::CalendarTime::ParseExact(text.substr(cut + 1), text.substr(0, cut));
    }
    std::string error;
    if (const auto reply = rs::WorldClock::FromJson(text, error)) {
        (void)rs::CalendarTime::ParseExact(reply->currentDateTime, "yyyy-MM-dd'T'HH:mmzzz");
    }
    rs::Log::ClearCapture();
    return 0;
}
