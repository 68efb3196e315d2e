#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/kits/WaypointMover.h"
#include "platform/media/Animator.h"

namespace rs {

// The repair mechanic's walk: round the parked car on his path, three stops, the body repaired
// in the last one, then off and the level is won. Every step follows the clock alone, wherever
// the mover has got to. Disabled in the level; the parking dispatch enables it once.
class WorkerRepair final : public Behaviour {
public:
    Ref<Animator> animator;            // taken from this object when the walk starts
    WaitForSeconds wait{1.0f};
    Ref<WaypointMover> waypointMover;  // likewise

    // 0 before the walk, 1 while it runs, 2 once it has reported the win.
    int progress() const { return progress_; }

    void Start() override;
    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    Routine Walk();
    Routine Seconds(int count);
    void SetState(int state);
    void Pause();
    void FaceTheCar();
    void Resume();

    int progress_ = 0;
};

} // namespace rs
