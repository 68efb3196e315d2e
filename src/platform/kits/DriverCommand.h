/*
 * Driving controls for one read; the defaults mean hands off.
 */
#pragma once

namespace rs {

struct DriverCommand {
    float throttle = 0;
    float brake = 0;
    float steer = 0;
    bool nitro = false;
    bool handbrake = false;
};

}  // namespace rs
