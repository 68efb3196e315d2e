/*
 * Treats a list of points as a path measured by distance. Length and Sample both walk the list
 * PointsNow rebuilds on each call, so moved waypoints or children count at once. That list is one
 * shared buffer, and the next call on the same lane overwrites it.
 */
#include "platform/kits/TrafficLane.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"

namespace rs {

std::vector<Vector3> TrafficLane::Points() const { return PointsNow(); }

const std::vector<Vector3>& TrafficLane::PointsNow() const {
    std::vector<Vector3>& points = points_;
    points.assign(waypoints.begin(), waypoints.end());
    if (points.empty()) {
        for (Transform* child : transform()->children()) points.push_back(child->position());
    }
    // Repeating the first point makes the way back an ordinary segment: a loop of two points 10
    // apart has length 20.
    if (loop && points.size() >= 2) points.push_back(points.front());
    return points;
}

float TrafficLane::Length() const {
    const std::vector<Vector3>& p = PointsNow();
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) total += Vector3::Distance(p[i - 1], p[i]);
    return total;
}

bool TrafficLane::Sample(float distance, Vector3& position, Vector3& direction) const {
    const std::vector<Vector3>& p = PointsNow();
    if (p.size() < 2) return false;
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) total += Vector3::Distance(p[i - 1], p[i]);
    if (!(total > 0)) return false;
    if (!std::isfinite(distance)) distance = 0;
    if (loop) {
        distance = std::fmod(distance, total);
        // fmod keeps the sign, so -5 on a loop of 20 becomes 15.
        if (distance < 0) distance += total;
    } else {
        distance = std::clamp(distance, 0.0f, total);
    }
    for (std::size_t i = 1; i < p.size(); ++i) {
        const float seg = Vector3::Distance(p[i - 1], p[i]);
        // A repeated point has no direction and would divide by zero below.
        if (seg <= 0) continue;
        // With segments of 10 and 5, distance 12 leaves 2 for the second, so t is 0.4.
        if (distance <= seg || i + 1 == p.size()) {
            const float t = std::clamp(distance / seg, 0.0f, 1.0f);
            position = Vector3::Lerp(p[i - 1], p[i], t);
            direction = (p[i] - p[i - 1]).normalized();
            return true;
        }
        distance -= seg;
    }
    return false;
}

void TrafficLane::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("waypoints", waypoints);
    visitor.Field("speedLimitKmh", speedLimitKmh, 0, 300);
    visitor.Field("loop", loop);
}

} // namespace rs
