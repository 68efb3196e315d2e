#pragma once

#include <vector>

#include "autopilot/OccupancyGrid.h"
#include "platform/core/Vector3.h"

namespace rs {

// A* over an occupancy grid, 8-connected, with a small toll on cells near obstacles so routes
// keep to the middle of the roads; the result is shortened to the corners that line of sight
// needs, so the car follows long straight legs instead of a staircase of cells.
class RoutePlanner {
public:
    explicit RoutePlanner(const OccupancyGrid& grid) : grid_(grid) {}

    // From `from` to `to` (y ignored); both ends are moved to the nearest free cell when they
    // stand on a blocked one. Empty when no route exists.
    std::vector<Vector3> Plan(const Vector3& from, const Vector3& to) const;

private:
    bool NearestFree(int& ix, int& iz) const;
    bool LineFree(const Vector3& a, const Vector3& b) const;

    const OccupancyGrid& grid_;
};

} // namespace rs
