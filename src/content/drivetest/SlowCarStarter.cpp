/*
 * Spawns one car from Start, only while traffic has none.
 */
#include "content/drivetest/SlowCarStarter.h"

#include "platform/kits/TrafficSystem.h"

namespace rs {

void SlowCarStarter::Start() {
    if (traffic && traffic->vehicleCount() == 0) traffic->Spawn(0, 0.0f);
}

} // namespace rs
