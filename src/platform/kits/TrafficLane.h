#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

namespace rs {

// One way of a road for computer-driven cars: an ordered line of world points (or, when the
// list is empty, the positions of this object's children in order) and its speed limit.
class TrafficLane final : public Behaviour {
public:
    std::vector<Vector3> waypoints;
    float speedLimitKmh = 40.0f;
    bool loop = false;   // the end joins the start

    std::vector<Vector3> Points() const;
    float Length() const;
    // The point `distance` metres along the lane (clamped, or wrapped on a loop) and the
    // direction of travel there. False when the lane has fewer than two points.
    bool Sample(float distance, Vector3& position, Vector3& direction) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    // Points() into a buffer kept between calls: every car samples its lane every step.
    const std::vector<Vector3>& PointsNow() const;
    mutable std::vector<Vector3> points_;
};

} // namespace rs
