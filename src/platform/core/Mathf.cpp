#include "platform/core/Mathf.h"

#include "platform/core/Log.h"

namespace rs {

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float maxSpeed, float deltaTime) {
    // No time passed: nothing moves, and dividing by deltaTime below would blow up.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), good enough for the spring.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float goal = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Never overshoot the goal: land on it and stop.
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        velocity = 0.0f;
    }
    return output;
}

namespace detail {

float& BadComponentIndex(const char* type, int index) {
    Log::Error(type, " component index ", index, " is out of range");
    thread_local float scratch = 0.0f;
    scratch = 0.0f;
    return scratch;
}

} // namespace detail

} // namespace rs
