#pragma once

#include <string>

#include "game/menus/CalendarTime.h"
#include "game/menus/WorldClock.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/net/WebRequest.h"

namespace rs {

// The calendar's clock: taken once from the device or from a world-clock web service, then
// moved on with the real length of every frame, so pausing the game does not stop the days.
class DailyRewardsCore : public Behaviour {
public:
    bool isSingleton = true;
    std::string worldClockUrl;
    std::string worldClockFMT = "yyyy-MM-dd'T'HH:mmzzz";
    bool useWorldClockApi = true;
    WorldClock worldClock;
    std::string errorMessage;
    bool isErrorConnect = false;
    CalendarTime now;
    int maxRetries = 3;
    int connectrionRetries = 0;
    // Raised once the clock is set (false, "") or once every request has failed (true, error).
    static inline Event<bool, std::string> onInitialize;
    bool isInitialized = false;

    // Limits of each world-clock request; every try ends within them.
    WebRequestOptions worldClockRequest;

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;

protected:
    // Starts the clock; the calendar calls it once it knows it is the one instance.
    void StartClock();
    // The clock is set and cut to the minute; the calendar works out its day.
    virtual void OnClockSet() {}

private:
    Routine InitializeDate();
    Routine GetWorldClock();
};

} // namespace rs
