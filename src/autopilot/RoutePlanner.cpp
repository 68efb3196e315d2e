#include "autopilot/RoutePlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace rs {

namespace {

constexpr float kKeepAway = 3.5f;   // metres from a wall where the toll starts
constexpr float kToll = 0.8f;       // extra cost per metre closer, per metre driven
constexpr float kWrongWay = 4.0f;   // a traffic lane against its flow costs this much more
constexpr float kWithFlow = 0.85f;  // and with it a little less than open ground
constexpr float kOffRoad = 8.0f;    // grass costs this much more than a road: only where a spot needs it

// How much a step along (dx, dz) costs for the traffic flow (fx, fz) of the cell it enters.
float FlowFactor(float dx, float dz, float fx, float fz) {
    if (fx == 0.0f && fz == 0.0f) return 1.0f;
    const float len = std::hypot(dx, dz);
    if (len < 1e-6f) return 1.0f;
    const float along = (dx * fx + dz * fz) / len;
    if (along < -0.2f) return kWrongWay;
    return along > 0.5f ? kWithFlow : 1.0f;
}

} // namespace

bool RoutePlanner::NearestFree(int& ix, int& iz) const {
    if (grid_.Free(ix, iz)) return true;
    for (int r = 1; r <= 12; ++r) {
        int bestX = 0, bestZ = 0;
        float best = std::numeric_limits<float>::max();
        for (int dz = -r; dz <= r; ++dz)
            for (int dx = -r; dx <= r; ++dx) {
                if (std::max(std::abs(dx), std::abs(dz)) != r || !grid_.Free(ix + dx, iz + dz)) continue;
                const float d = float(dx * dx + dz * dz);
                if (d < best) best = d, bestX = ix + dx, bestZ = iz + dz;
            }
        if (best < std::numeric_limits<float>::max()) {
            ix = bestX;
            iz = bestZ;
            return true;
        }
    }
    return false;
}

bool RoutePlanner::LineFree(const Vector3& a, const Vector3& b) const {
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    const int steps = std::max(1, int(std::ceil(len / (grid_.cellSize() * 0.25f))));
    int ax = 0, az = 0, bx = 0, bz = 0;
    grid_.CellOf(a, ax, az);
    grid_.CellOf(b, bx, bz);
    const bool bothPaved = grid_.Paved(ax, az) && grid_.Paved(bx, bz);
    // Likewise between two points in a lane going our way: keep to that lane, not the crown of
    // the road where the oncoming cars pass a hand's breadth away.
    const auto withFlow = [&](int ix, int iz) {
        float fx = 0, fz = 0;
        grid_.FlowAt(ix, iz, fx, fz);
        return FlowFactor(b.x - a.x, b.z - a.z, fx, fz) < 1.0f;
    };
    const bool bothInLane = withFlow(ax, az) && withFlow(bx, bz);
    for (int i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        int ix = 0, iz = 0;
        grid_.CellOf({a.x + (b.x - a.x) * t, 0.0f, a.z + (b.z - a.z) * t}, ix, iz);
        if (!grid_.Free(ix, iz)) return false;
        float fx = 0, fz = 0;
        grid_.FlowAt(ix, iz, fx, fz);
        if (FlowFactor(b.x - a.x, b.z - a.z, fx, fz) > 1.0f) return false;
        // A shortcut between two paved points stays paved: no cutting a corner over the grass.
        if (bothPaved && !grid_.Paved(ix, iz)) return false;
        if (bothInLane && !withFlow(ix, iz)) return false;
        // Shortcuts must not hug walls any more than the cells the search chose.
        if (grid_.Clearance(ix, iz) < 2.0f) return false;
    }
    return true;
}

std::vector<Vector3> RoutePlanner::Plan(const Vector3& from, const Vector3& to) const {
    int sx = 0, sz = 0, gx = 0, gz = 0;
    grid_.CellOf(from, sx, sz);
    grid_.CellOf(to, gx, gz);
    if (!NearestFree(sx, sz) || !NearestFree(gx, gz)) return {};
    const int n = grid_.size();
    const auto index = [n](int x, int z) { return z * n + x; };
    std::vector<float> cost(std::size_t(n) * std::size_t(n), std::numeric_limits<float>::max());
    std::vector<int> parent(cost.size(), -1);
    std::vector<std::uint8_t> closed(cost.size(), 0);
    const auto heuristic = [&](int x, int z) {
        const float dx = float(std::abs(x - gx)), dz = float(std::abs(z - gz));
        return (std::max(dx, dz) + 0.41421356f * std::min(dx, dz)) * grid_.cellSize() * kWithFlow;
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    cost[std::size_t(index(sx, sz))] = 0.0f;
    open.push({heuristic(sx, sz), index(sx, sz)});
    static constexpr int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    bool found = false;
    while (!open.empty()) {
        const int at = open.top().second;
        open.pop();
        if (closed[std::size_t(at)]) continue;
        closed[std::size_t(at)] = 1;
        const int x = at % n, z = at / n;
        if (x == gx && z == gz) {
            found = true;
            break;
        }
        for (const auto& d : dirs) {
            const int nx = x + d[0], nz = z + d[1];
            if (!grid_.Free(nx, nz)) continue;
            // No corner cutting between two blocked cells.
            if (d[0] != 0 && d[1] != 0 && (!grid_.Free(x + d[0], z) || !grid_.Free(x, z + d[1]))) continue;
            const float step = (d[0] != 0 && d[1] != 0 ? 1.41421356f : 1.0f) * grid_.cellSize();
            const float toll = std::max(0.0f, kKeepAway - grid_.Clearance(nx, nz)) * kToll;
            float fx = 0, fz = 0;
            grid_.FlowAt(nx, nz, fx, fz);
            const float flow = FlowFactor(float(d[0]), float(d[1]), fx, fz);
            const float grass = grid_.Paved(nx, nz) ? 1.0f : kOffRoad;
            const float c = cost[std::size_t(at)] + step * (flow * grass + toll);
            const int ni = index(nx, nz);
            if (c < cost[std::size_t(ni)]) {
                cost[std::size_t(ni)] = c;
                parent[std::size_t(ni)] = at;
                open.push({c + heuristic(nx, nz), ni});
            }
        }
    }
    if (!found) return {};
    std::vector<Vector3> cells;
    for (int at = index(gx, gz); at >= 0; at = parent[std::size_t(at)]) cells.push_back(grid_.CentreOf(at % n, at / n));
    std::reverse(cells.begin(), cells.end());
    // The first and last points are the asked ones when they were free.
    cells.front() = grid_.Free(sx, sz) && (sx != gx || sz != gz) ? Vector3{from.x, 0.0f, from.z} : cells.front();
    int ex = 0, ez = 0;
    grid_.CellOf(to, ex, ez);
    if (ex == gx && ez == gz) cells.back() = {to.x, 0.0f, to.z};
    // String pulling: from each kept point, jump to the farthest point still in sight.
    std::vector<Vector3> route{cells.front()};
    std::size_t i = 0;
    while (i + 1 < cells.size()) {
        std::size_t j = cells.size() - 1;
        while (j > i + 1 && !LineFree(cells[i], cells[j])) --j;
        route.push_back(cells[j]);
        i = j;
    }
    return route;
}

} // namespace rs
