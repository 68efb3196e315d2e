#pragma once

#include <array>

#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/media/Bounds.h"

namespace rs {

// The six planes of a view-projection matrix (GL clip space, -w..w on every axis), for
// skipping what a camera or a shadow map cannot see before it reaches the rasteriser.
class Frustum {
public:
    explicit Frustum(const Matrix4x4& viewProjection);

    // False only when the box lies wholly outside one plane; a box near a corner may pass.
    bool Intersects(const Bounds& box) const;

private:
    struct Plane {
        Vector3 normal;
        float distance = 0.0f;
    };
    std::array<Plane, 6> planes_;
};

} // namespace rs
