/*
 * Moves an object along its path by spending a distance budget of speed times frame time, which
 * may carry it past several points in one Update. StartMoving, Pause and Resume only set flags and
 * the target index; the moving and turning happen in Update, through PointAt and Face. Listeners
 * are called in the middle of that walk and may change the same state, so Update writes the
 * transform before each event and checks the state again after it.
 */
#include "platform/kits/WaypointMover.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"

namespace rs {

int WaypointMover::pointCount() const { return int(waypoints.empty() ? points.size() : waypoints.size()); }

// False means the point is to be skipped: its transform reference is empty or a coordinate is not
// finite. The index is not checked here and must lie below pointCount().
bool WaypointMover::PointAt(int index, Vector3& out) const {
    if (!waypoints.empty()) {
        Transform* t = waypoints[std::size_t(index)].get();
        if (!t) return false;
        out = t->position();
    } else {
        out = points[std::size_t(index)];
    }
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

void WaypointMover::StartMoving() {
    if (pointCount() == 0) {
        Log::Warning("WaypointMover on ", name(), ": no path to walk");
        return;
    }
    // A new run number tells an Update that is waiting on a listener that its own walk is over.
    ++run_;
    target_ = 0;
    started_ = true;
    paused_ = false;
    finished_ = false;
}

void WaypointMover::Pause() {
    if (started_) paused_ = true;
}

// After a finish this does not restart the path, because finished_ stays set; only StartMoving
// clears it.
void WaypointMover::Resume() {
    if (!started_) {
        StartMoving();
        return;
    }
    paused_ = false;
}

void WaypointMover::Start() {
    // A path already begun by an earlier StartMoving call is not sent back to its first point.
    if (playOnStart && !started_) StartMoving();
}

void WaypointMover::Face(const Vector3& direction, float dt) {
    Vector3 d = direction;
    if (keepUpright) d.y = 0.0f;
    // With keepUpright a straight climb flattens to a zero vector, which has no direction to look
    // in, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-10f) return;
    const Quaternion want = Quaternion::LookRotation(d.normalized());
    Transform* t = transform();
    // Written as a negation so that NaN also snaps to the heading.
    if (!(turnSpeed > 0.0f) || !std::isfinite(turnSpeed)) {
        t->SetRotation(want);
        return;
    }
    t->SetRotation(Quaternion::RotateTowards(t->rotation(), want, turnSpeed * dt));
}

void WaypointMover::Update() {
    if (!isMoving()) return;
    const int count = pointCount();
    if (count == 0) {   // the list was emptied under us
        started_ = false;
        return;
    }
    // The list may have shrunk since the last frame; the walk then heads for the first point.
    if (target_ >= count) target_ = 0;
    const float dt = Time::deltaTime();
    float step = speed * dt;
    if (!std::isfinite(step) || step < 0.0f) {
        if (!warnedBadSpeed_) Log::Warning("WaypointMover on ", name(), ": speed ", speed, " does not move");
        warnedBadSpeed_ = true;
        step = 0.0f;
    }

    Transform* t = transform();
    Vector3 position = t->position();
    Vector3 heading;
    // The position is kept in a local while walking and must be written back before any listener
    // runs or Update returns. A zero heading means nothing moved, so the rotation is left alone.
    auto settle = [&] {
        t->SetPosition(position);
        if (heading.sqrMagnitude() > 0.0f) Face(heading, dt);
    };
    // Bounded: a loop whose points all coincide would otherwise spin here forever.
    for (int hops = 0; hops <= count && isMoving(); ++hops) {
        Vector3 goal;
        const int reached = target_;
        const bool known = PointAt(reached, goal);
        if (known) {
            const Vector3 toGoal = goal - position;
            const float distance = toGoal.magnitude();
            // With a step of 1 and a point 0.4 away, the point is reached and 0.6 carries over; if
            // the next is 3 away, the object covers 0.6 / 3 = 0.2 of that leg. Since step is never
            // negative, the division below cannot be by zero.
            if (distance > step) {
                heading = toGoal;
                position = position + toGoal * (step / distance);
                break;
            }
            if (distance > 0.0f) heading = toGoal;
            position = goal;
            step -= distance;
        } else {
            if (!warnedBadPoint_) Log::Warning("WaypointMover on ", name(), ": point ", reached, " is missing, skipped");
            warnedBadPoint_ = true;
        }
        // Target and finish flag change before the events, so a listener sees the new state and
        // its StartMoving is not overwritten afterwards.
        if (++target_ >= count) {
            if (loop) {
                target_ = 0;
            } else {
                target_ = count - 1;
                finished_ = true;
            }
        }
        // A missing point raises no onReachedWaypoint, yet a missing last point still ends the
        // path.
        if (!known) {
            if (finished_) {
                settle();
                onFinished.Invoke();
                return;
            }
            continue;
        }
        settle();
        const uint64_t run = run_;
        onReachedWaypoint.Invoke(reached);   // may pause us, or start the path over
        if (run != run_) return;
        if (finished_) {
            onFinished.Invoke();
            return;
        }
        // Without this reread the next settle would put the object back where it was before the
        // listener ran.
        position = t->position();   // a listener may have moved us
    }
    settle();
}

void WaypointMover::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("waypoints", waypoints);
    v.Field("points", points);
    v.Field("speed", speed, 0, 1000);
    v.Field("turnSpeed", turnSpeed, 0, 10000);
    v.Field("loop", loop);
    v.Field("keepUpright", keepUpright);
    v.Field("playOnStart", playOnStart);
}

void WaypointMover::ReflectState(FieldVisitor& v) {
    v.ReadOnly("moving", isMoving());
    v.ReadOnly("target", target_);
}

} // namespace rs
