#pragma once

namespace rs {

// How a phone player steers; the values are the ones the settings store keeps.
enum class MobileControllerMode { TouchScreenButtons = 0, Tilt = 1, SteeringWheel = 2 };

} // namespace rs
