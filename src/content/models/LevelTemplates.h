#pragma once

#include <vector>

#include "content/data/LevelData.h"
#include "platform/core/ObjectTemplate.h"

namespace rs {

// A challenge level: the root "Level <n>" carries the LevelInfo filled from the data, with its
// poses as marker children ("VehicleStartPos", "ParkingEndPos", "CameraEndPos"); below it the
// parking spot ("ParkingPoint": trigger tagged "ParkingPoint" with a painted marking), coins
// ("Coin"), gifts ("Gift"), dirt patches ("Dirt"), an optional ticket gate (machine with ATMPay
// and a "TicketTrigger" trigger, price label, barrier whose Animator opens it when enabled) and
// the station worker (Animator with the bool "Fill"). Repair levels also get the ActiveObj /
// DeactiveObj pair the repair worker swaps.
ObjectTemplate MakeLevelTemplate(const LevelData& level);
// One per shipped level, in level order (GameManager.levelTemplates).
std::vector<ObjectTemplate> LevelTemplates();
// Free mode's props: coins, gifts and dirt patches scattered around the complex, no LevelInfo.
ObjectTemplate FreeModeTemplate();

} // namespace rs
