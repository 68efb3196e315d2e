#pragma once

#include "platform/core/Vector3.h"

namespace rs {

// A half line; the direction is kept unit length so GetPoint(t) is t world units along it.
struct Ray {
    Vector3 origin;
    Vector3 direction = Vector3::forward();

    constexpr Ray() = default;
    // A zero direction has nothing to point along; forward keeps GetPoint meaningful.
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(d.normalized()) {
        if (direction == Vector3::zero()) direction = Vector3::forward();
    }

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

} // namespace rs
