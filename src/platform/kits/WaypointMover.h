#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace rs {

class Transform;

// Walks its object along a path at `speed` metres per (scaled) second, turning toward where it
// goes at `turnSpeed` degrees per second. The path is the `waypoints` transforms (read live, so
// a moved marker moves the path) or, when that list is empty, the `points` positions. Starting
// heads from wherever the object stands to the first point. Pause holds it exactly where it
// is; Resume goes on from there toward the same point. Without `loop` it stops on the last
// point and reports onFinished once; with it, it goes round again.
class WaypointMover final : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;
    std::vector<Vector3> points;
    float speed = 2.0f;         // metres per second
    float turnSpeed = 360.0f;   // degrees per second; 0 or less snaps to the heading
    bool loop = false;
    bool keepUpright = true;    // turn about the vertical only, so slopes do not tip it
    bool playOnStart = false;

    Event<int> onReachedWaypoint;   // index of the point just reached
    Event<> onFinished;

    // From the first point again, even after a finish. An empty path is refused with a warning.
    void StartMoving();
    void Pause();
    // Goes on from where it stood; on a mover never started it starts.
    void Resume();

    bool isMoving() const { return started_ && !paused_ && !finished_; }
    bool isPaused() const { return started_ && paused_ && !finished_; }
    bool reachedEnd() const { return finished_; }
    int targetIndex() const { return target_; }
    int pointCount() const;

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    bool PointAt(int index, Vector3& out) const;
    void Face(const Vector3& direction, float dt);

    int target_ = 0;
    uint64_t run_ = 0;   // counts StartMoving calls, so a restart from a listener is noticed
    bool started_ = false;
    bool paused_ = false;
    bool finished_ = false;
    bool warnedBadPoint_ = false;
    bool warnedBadSpeed_ = false;
};

} // namespace rs
