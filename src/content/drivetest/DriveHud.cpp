/*
 * Rewrites the label from the car's speed and the probe's counters on each update, and does
 * nothing until all three references are set.
 */
#include "content/drivetest/DriveHud.h"

#include <cmath>
#include <string>

#include "content/drivetest/DriveProbe.h"
#include "platform/kits/VehicleController.h"
#include "platform/ui/Text.h"

namespace rs {

void DriveHud::Update() {
    if (!vehicle || !probe || !label) return;
    label->SetText(std::to_string(int(std::lround(vehicle->speedKmh()))) + " km/h   gates " +
                   std::to_string(probe->triggerEnters) + "   hits " + std::to_string(probe->hits));
}

} // namespace rs
