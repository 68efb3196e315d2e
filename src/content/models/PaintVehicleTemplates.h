#pragma once

#include <vector>

#include "content/data/VehicleData.h"
#include "platform/core/ObjectTemplate.h"

namespace rs {

// The makeover copy of a vehicle: its model (body and wheels, no physics or scripts) with every
// part made paintable, so brushes and stickers land on its own texture. Each instance paints
// its own texture; the shared model stays clean.
ObjectTemplate MakePaintVehicleTemplate(const VehicleData& vehicle);
// One per shipped vehicle, in showroom order (GameManager.paintVehicleTemplates).
std::vector<ObjectTemplate> PaintVehicleTemplates();

} // namespace rs
