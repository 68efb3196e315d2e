#pragma once

#include <vector>

#include "platform/core/ObjectTemplate.h"

namespace rs {

// The complex's ambient traffic: a few low-poly cars in bright paints, each with a box collider
// the player can hit (the traffic system makes them kinematic and tags them "Vehicle").
std::vector<ObjectTemplate> TrafficCarTemplates();

} // namespace rs
