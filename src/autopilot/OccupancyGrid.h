#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Vector3.h"

namespace rs {

// Where a car can go, in square cells over the complex's ground: built once per level from the
// static colliders by casting down from above every cell. A cell is free when the ground under
// it is drivable and nothing taller than a kerb stands in the car's height band; obstacles are
// then grown by the car's half width so a path through free cells keeps the body clear.
class OccupancyGrid {
public:
    OccupancyGrid(float halfExtent = 120.0f, float cellSize = 1.0f);

    // Casts against the running physics world. Moving bodies (the player, traffic) are not
    // obstacles: they will not be where they are now by the time the car gets there.
    void Build(float inflateRadius);
    // Marks a disc blocked on top of the built grid (a car that would not move out of the way).
    void BlockDisc(const Vector3& centre, float radius);

    int size() const { return cells_; }
    float cellSize() const { return cell_; }
    bool InGrid(int ix, int iz) const { return ix >= 0 && iz >= 0 && ix < cells_ && iz < cells_; }
    bool Free(int ix, int iz) const { return InGrid(ix, iz) && !(flags_[Index(ix, iz)] & kBlocked); }
    // Metres to the nearest raw obstacle (before inflation), capped at a few metres.
    float Clearance(int ix, int iz) const {
        return InGrid(ix, iz) ? float(clearance_[Index(ix, iz)]) / kClearanceUnits : 0.0f;
    }
    void CellOf(const Vector3& p, int& ix, int& iz) const;
    Vector3 CentreOf(int ix, int iz) const;
    int freeCount() const;
    // On a road, a car park or a forecourt (a surface tagged "Paved"); everywhere when the
    // scene marks none, so a bare test world still plans.
    bool Paved(int ix, int iz) const { return InGrid(ix, iz) && (!anyPaved_ || (flags_[Index(ix, iz)] & kPaved)); }
    // The direction traffic drives in this cell (unit, x and z), or zero off the lanes.
    void FlowAt(int ix, int iz, float& fx, float& fz) const {
        fx = fz = 0.0f;
        if (!InGrid(ix, iz)) return;
        fx = float(flowX_[Index(ix, iz)]) / 127.0f;
        fz = float(flowZ_[Index(ix, iz)]) / 127.0f;
    }

private:
    int Index(int ix, int iz) const { return iz * cells_ + ix; }

    float half_;
    float cell_;
    int cells_;
    // Five bytes a cell (a level's grid is some 58,000 cells, kept for the whole demo).
    static constexpr std::uint8_t kRaw = 1;       // an obstacle as cast
    static constexpr std::uint8_t kBlocked = 2;   // grown by the car's half width
    static constexpr std::uint8_t kPaved = 4;
    static constexpr float kClearanceUnits = 256.0f;   // steps a metre
    std::vector<std::uint8_t> flags_;
    std::vector<std::uint16_t> clearance_;
    std::vector<std::int8_t> flowX_, flowZ_;   // the lane's direction, in 127ths
    bool anyPaved_ = false;
};

} // namespace rs
