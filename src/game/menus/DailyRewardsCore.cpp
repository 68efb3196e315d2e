#include "game/menus/DailyRewardsCore.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace rs {

void DailyRewardsCore::StartClock() { StartCoroutine(InitializeDate()); }

Routine DailyRewardsCore::InitializeDate() {
    // A frame first, so the panel beside this component listens before the clock is set.
    co_await NextFrame();

    // 1. The clock, from the device or the world-clock service. No address switches the service
    // off, as for every other server of the game.
    if (useWorldClockApi && worldClockUrl.empty()) {
        Log::Info("DailyRewards: no world-clock address is configured; the device clock is used");
    }
    if (!useWorldClockApi || worldClockUrl.empty()) {
        now = CalendarTime::DeviceNow();
        isInitialized = true;
    } else {
        co_await GetWorldClock();
    }

    // 2. The calendar's day, or idle after every try failed.
    if (isErrorConnect) {
        onInitialize.Invoke(true, errorMessage);
        co_return;
    }
    now = now.FloorToMinute();
    OnClockSet();
    onInitialize.Invoke(false, "");
}

Routine DailyRewardsCore::GetWorldClock() {
    while (true) {
        std::string error;
        std::optional<CalendarTime> time;
        const std::shared_ptr<WebRequest> request = WebRequest::Get(worldClockUrl, worldClockRequest);
        co_await *request;
        if (!request->succeeded()) {
            error = request->error();
        } else if (std::optional<WorldClock> reply = WorldClock::FromJson(request->text(), error)) {
            // A reply that does not read is a failed try like any other.
            time = CalendarTime::ParseExact(reply->currentDateTime, worldClockFMT);
            if (time) worldClock = std::move(*reply);
            else error = "currentDateTime \"" + reply->currentDateTime.substr(0, 64) + "\" does not read as " + worldClockFMT;
        }

        if (time) {
            // The service gives minutes; the seconds come from the device. Shown in this device's zone.
            const CalendarTime::Instant instant = time->utc() + std::chrono::seconds{CalendarTime::DeviceNow().Second()};
            now = CalendarTime{instant, CalendarTime::DeviceOffsetAt(instant)};
            Log::Info("World Clock Time: ", now.ToLogText());
            isInitialized = true;
            co_return;
        }
        if (connectrionRetries < maxRetries) {
            ++connectrionRetries;
            Log::Error("Error Loading World Clock. Retrying connection ", connectrionRetries);
            continue;
        }
        isErrorConnect = true;
        Log::Error("Error Loading World Clock:", error);
        errorMessage = error;
        co_return;
    }
}

void DailyRewardsCore::Update() {
    if (!isInitialized) return;
    const double seconds = double(Time::unscaledDeltaTime());
    if (std::isfinite(seconds) && seconds > 0) now += std::chrono::round<CalendarTime::Ticks>(std::chrono::duration<double>(seconds));
}

void DailyRewardsCore::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("isSingleton", isSingleton);
    visitor.Field("worldClockUrl", worldClockUrl);
    visitor.Field("worldClockFMT", worldClockFMT);
    visitor.Field("useWorldClockApi", useWorldClockApi);
    visitor.Field("worldClock", worldClock);
    visitor.ReadOnly("errorMessage", errorMessage);
    visitor.ReadOnly("isErrorConnect", isErrorConnect);
    visitor.Property(
        "now", [this] { return now.ToRoundTrip(); },
        [this](const std::string& text) {
            if (std::optional<CalendarTime> t = CalendarTime::ParseRoundTrip(text)) now = *t;
            else Log::Error("DailyRewards: now \"", text.substr(0, 64), "\" is not a round-trip date; unchanged");
        });
    visitor.Field("maxRetries", maxRetries);
    visitor.ReadOnly("connectrionRetries", connectrionRetries);
    visitor.ReadOnly("isInitialized", isInitialized);
}

} // namespace rs
