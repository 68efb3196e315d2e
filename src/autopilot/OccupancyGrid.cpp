/*
 * Turns the loaded scene into flat per-cell arrays that the route planner reads: flags, clearance
 * and lane direction. Build fills them in a fixed order: downward casts set the flags afresh,
 * collider boxes add obstacles, paved surfaces and lanes add driving hints, and the clearance pass
 * runs last because it needs the finished obstacle flags. Blocked cells are then derived from
 * clearance. BlockDisc adds temporary blocks on top, so it belongs after Build, which overwrites
 * them.
 */
#include "autopilot/OccupancyGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GameObjectImpl.h"
#include "platform/kits/TrafficLane.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace rs {

namespace {

// A kerb a car rolls over; anything whose top stands higher blocks it.
constexpr float kKerbHeight = 0.3f;
// Things entirely above this are roofs and gantries the car passes under.
constexpr float kCarHeight = 2.2f;
// The cast starts at 40 m and runs 42 m, so it reaches 2 m below zero and still finds ground lying
// slightly under the origin plane.
constexpr float kCastFrom = 40.0f;
// At 256 steps a metre this cap is 1536, which fits the 16-bit clearance cells.
constexpr float kClearanceCap = 6.0f;

} // namespace

// Every cell starts blocked, so no route can be planned on a grid that has not been built.
OccupancyGrid::OccupancyGrid(float halfExtent, float cellSize)
    : half_(halfExtent), cell_(cellSize), cells_(std::max(1, int(std::lround(2.0f * halfExtent / cellSize)))) {
    const std::size_t n = std::size_t(cells_) * std::size_t(cells_);
    flags_.assign(n, kRaw | kBlocked);
    clearance_.assign(n, 0);
    flowX_.assign(n, 0);
    flowZ_.assign(n, 0);
}

void OccupancyGrid::CellOf(const Vector3& p, int& ix, int& iz) const {
    // Floor, not a plain cast: with the default 120 m half extent and 1 m cells, x = -120.5 gives
    // -1, where truncation would give 0 and pass as inside. The result is not clamped, so callers
    // check or clamp it.
    ix = int(std::floor((p.x + half_) / cell_));
    iz = int(std::floor((p.z + half_) / cell_));
}

Vector3 OccupancyGrid::CentreOf(int ix, int iz) const {
    return {-half_ + (float(ix) + 0.5f) * cell_, 0.0f, -half_ + (float(iz) + 0.5f) * cell_};
}

void OccupancyGrid::Build(float inflateRadius) {
    for (int iz = 0; iz < cells_; ++iz) {
        for (int ix = 0; ix < cells_; ++ix) {
            const Vector3 c = CentreOf(ix, iz);
            bool ground = false, obstacle = false;
            for (const RaycastHit& hit : Physics::RaycastAll({c.x, kCastFrom, c.z}, {0.0f, -1.0f, 0.0f}, kCastFrom + 2.0f)) {
                Collider* collider = hit.collider;
                if (!collider || collider->attachedRigidbody()) continue;
                GameObject* object = collider->gameObject();
                if (object && object->CompareTag("Ground")) {
                    ground = true;
                    continue;
                }
                if (hit.point.y <= kKerbHeight) continue;
                // The hit is on the collider's top, so its underside decides here: a gantry
                // spanning 3 to 4 m is passed under.
                if (collider->bounds().min().y >= kCarHeight) continue;
                obstacle = true;
            }
            // Plain assignment drops the old blocked and paved bits too. A cell with no ground
            // under it counts as an obstacle, which closes off the world's edge.
            flags_[Index(ix, iz)] = (!ground || obstacle) ? kRaw : 0;
        }
    }
    // Thin walls and fences can fall between two cell centres; their boxes are laid on too.
    for (Collider* collider : FindObjectsOfType<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger || collider->attachedRigidbody()) continue;
        if (collider->gameObject()->CompareTag("Ground")) continue;
        const Bounds b = collider->bounds();
        if (b.max().y <= kKerbHeight || b.min().y >= kCarHeight) continue;
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        CellOf(b.min(), x0, z0);
        CellOf(b.max(), x1, z1);
        // Clamping handles boxes that straddle the border; one wholly outside gives an empty loop.
        for (int iz = std::max(0, z0); iz <= std::min(cells_ - 1, z1); ++iz)
            for (int ix = std::max(0, x0); ix <= std::min(cells_ - 1, x1); ++ix) flags_[Index(ix, iz)] |= kRaw;
    }
    // Where a driver is meant to drive: the paved surfaces' footprints.
    for (GameObject* object : GameObject::FindGameObjectsWithTag("Paved")) {
        const auto* renderer = object->GetComponent<MeshRenderer>();
        if (!renderer || !object->activeInHierarchy()) continue;
        const Bounds b = renderer->bounds();
        int x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        CellOf(b.min(), x0, z0);
        CellOf(b.max(), x1, z1);
        for (int iz = std::max(0, z0); iz <= std::min(cells_ - 1, z1); ++iz)
            for (int ix = std::max(0, x0); ix <= std::min(cells_ - 1, x1); ++ix) {
                const Vector3 c = CentreOf(ix, iz);
                // Stricter than for obstacles, which claim every cell they touch: a cell is paved
                // only when its centre lies on the surface.
                if (c.x >= b.min().x && c.x <= b.max().x && c.z >= b.min().z && c.z <= b.max().z) {
                    flags_[Index(ix, iz)] |= kPaved;
                    anyPaved_ = true;
                }
            }
    }
    // The traffic lanes, so a route can keep to the right and with the flow like a driver.
    constexpr float kLaneHalfWidth = 1.6f;
    for (TrafficLane* lane : FindObjectsOfType<TrafficLane>()) {
        const std::vector<Vector3> points = lane->Points();
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            const Vector3 a = points[i], b = points[i + 1];
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            // Skips repeated points, which would divide by zero below.
            if (len < 1e-3f) continue;
            const float ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
            // Quarter-cell steps along and across keep slanted lanes from leaving holes. Where
            // lanes overlap, the one written last sets the direction.
            for (float t = 0.0f; t <= len; t += 0.25f * cell_) {
                for (float side = -kLaneHalfWidth; side <= kLaneHalfWidth; side += 0.25f * cell_) {
                    int ix = 0, iz = 0;
                    CellOf({a.x + ux * t - uz * side, 0.0f, a.z + uz * t + ux * side}, ix, iz);
                    if (!InGrid(ix, iz)) continue;
                    // A diagonal of 0.7071 is stored as 90 and read back as about 0.709.
                    flowX_[Index(ix, iz)] = std::int8_t(std::lround(ux * 127.0f));
                    flowZ_[Index(ix, iz)] = std::int8_t(std::lround(uz * 127.0f));
                }
            }
        }
    }
    // Clearance by a two-pass chamfer distance, in fixed steps, then the inflation from it.
    const int cap = int(std::lround(kClearanceCap * kClearanceUnits));
    std::vector<std::uint16_t>& d = clearance_;
    for (std::size_t i = 0; i < flags_.size(); ++i) d[i] = std::uint16_t((flags_[i] & kRaw) ? 0 : cap);
    const int s = int(std::lround(cell_ * kClearanceUnits));
    const int diag = int(std::lround(cell_ * 1.41421356f * kClearanceUnits));
    // Lowers a cell to its neighbour's distance plus the step, if that is shorter. The sum is
    // taken in int and capped before narrowing, so it cannot wrap.
    auto relax = [&](int ix, int iz, int nx, int nz, int step) {
        if (!InGrid(nx, nz)) return;
        std::uint16_t& here = d[Index(ix, iz)];
        here = std::uint16_t(std::min(int(here), std::min(cap, int(d[Index(nx, nz)]) + step)));
    };
    // Each pass looks only at neighbours it has already visited, so distances travel the whole
    // grid in one sweep. This one carries them towards higher indices, the next one back.
    for (int iz = 0; iz < cells_; ++iz)
        for (int ix = 0; ix < cells_; ++ix) {
            relax(ix, iz, ix - 1, iz, s);
            relax(ix, iz, ix, iz - 1, s);
            relax(ix, iz, ix - 1, iz - 1, diag);
            relax(ix, iz, ix + 1, iz - 1, diag);
        }
    for (int iz = cells_ - 1; iz >= 0; --iz)
        for (int ix = cells_ - 1; ix >= 0; --ix) {
            relax(ix, iz, ix + 1, iz, s);
            relax(ix, iz, ix, iz + 1, s);
            relax(ix, iz, ix + 1, iz + 1, diag);
            relax(ix, iz, ix - 1, iz + 1, diag);
        }
    // A cell's centre within the radius of an obstacle cell's centre; half a cell is already
    // covered by the obstacle cell itself.
    const float grown = (inflateRadius + 0.5f * cell_) * kClearanceUnits;
    for (std::size_t i = 0; i < flags_.size(); ++i) {
        const bool blocked = (flags_[i] & kRaw) || float(d[i]) < grown;
        flags_[i] = std::uint8_t((flags_[i] & ~kBlocked) | (blocked ? kBlocked : 0));
    }
}

void OccupancyGrid::BlockDisc(const Vector3& centre, float radius) {
    int cx = 0, cz = 0;
    CellOf(centre, cx, cz);
    const int r = int(std::ceil(radius / cell_));
    for (int dz = -r; dz <= r; ++dz)
        for (int dx = -r; dx <= r; ++dx) {
            if (!InGrid(cx + dx, cz + dz)) continue;
            const Vector3 c = CentreOf(cx + dx, cz + dz);
            // Only the blocked bit is set; Clearance still reports the distance to static
            // obstacles.
            if (std::hypot(c.x - centre.x, c.z - centre.z) <= radius) flags_[Index(cx + dx, cz + dz)] |= kBlocked;
        }
}

int OccupancyGrid::freeCount() const {
    return int(std::count_if(flags_.begin(), flags_.end(), [](std::uint8_t f) { return !(f & kBlocked); }));
}

} // namespace rs
