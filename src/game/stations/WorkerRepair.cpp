/*
 * Times a mechanic's walk and repair with one coroutine: leg by leg, Walk sets the pose, starts or
 * pauses the mover and waits, 35.4 seconds in all. Start looks up the Animator and WaypointMover
 * first, because SetState, Pause and Resume go through those references and skip them when empty.
 * At the third stop the car's VehicleController is told to repair; the walk goes on to report the
 * win even when there was none to tell.
 */
#include "game/stations/WorkerRepair.h"

#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kits/VehicleController.h"

namespace rs {

void WorkerRepair::Start() {
    animator = GetComponent<Animator>();
    waypointMover = GetComponent<WaypointMover>();
    if (!animator) Log::Warning("WorkerRepair '", name(), "': no Animator on the worker; he works without poses");
    if (!waypointMover) Log::Warning("WorkerRepair '", name(), "': no WaypointMover on the worker; he stays put");
    StartCoroutine(Walk());
}

// Walk passes 1 for walking, 2 while he looks the car over, 3 at the two later stops and 0 for the
// final stand; the Animator's transitions have to use the same numbers.
void WorkerRepair::SetState(int state) {
    if (Animator* a = animator.get()) a->SetInteger("state", state);
}

void WorkerRepair::Pause() {
    if (WaypointMover* m = waypointMover.get()) m->Pause();
    FaceTheCar();
}

// At every stop he turns to the car he is looking over or mending, not down his path.
void WorkerRepair::FaceTheCar() {
    GameManager* manager = GameManager::instance;
    Transform* car = manager ? manager->vehicleTransform.get() : nullptr;
    if (!car) return;
    Vector3 toCar = car->position() - transform()->position();
    // Dropping the height difference makes him turn about the vertical without leaning up or down.
    toCar.y = 0.0f;
    // A squared length below 1e-4 means less than 0.01 units apart on the ground, too short to
    // give a dependable heading, so he keeps the one he has.
    if (toCar.sqrMagnitude() < 1e-4f) return;
    transform()->SetRotation(Quaternion::LookRotation(toCar.normalized()));
}

void WorkerRepair::Resume() {
    if (WaypointMover* m = waypointMover.get()) m->Resume();
}

Routine WorkerRepair::Seconds(int count) {
    for (int i = 0; i < count; ++i) co_await wait;
}

Routine WorkerRepair::Walk() {
    progress_ = 1;
    GameManager* manager = GameManager::instance;
    LevelInfo* level = manager ? manager->levelInfo.get() : nullptr;

    // Walking 0-5 s.
    SetState(1);
    if (WaypointMover* m = waypointMover.get()) m->StartMoving();
    co_await Seconds(5);

    // First stop 5-8 s: he looks the car over.
    Pause();
    SetState(2);
    co_await Seconds(3);

    // Walking 8-11.4 s, his tools out.
    if (level && level->activeObj) level->activeObj->SetActive(true);
    if (level && level->deactiveObj) level->deactiveObj->SetActive(false);
    if (!level) Log::Warning("WorkerRepair '", name(), "': no level loaded; activeObj and deactiveObj left alone");
    Resume();
    SetState(1);
    co_await Seconds(3);
    co_await WaitForSeconds(0.4f);

    // Second stop 11.4-17.4 s.
    Pause();
    SetState(3);
    co_await Seconds(6);

    // Walking 17.4-24.4 s.
    Resume();
    SetState(1);
    co_await Seconds(7);

    // Third stop 24.4-30.4 s, the body made good at 26.4 s.
    Pause();
    SetState(3);
    co_await Seconds(2);
    // Fetched again, as over 26 seconds have passed since the first lookup.
    manager = GameManager::instance;
    VehicleController* kit = nullptr;
    if (manager && manager->vehicleTransform) kit = manager->vehicleTransform->GetComponent<VehicleController>();
    if (kit) {
        kit->useDamage = true;
        kit->Repair();
    } else {
        Log::Error("WorkerRepair '", name(), "': the parked vehicle has no VehicleController; nothing repaired");
    }
    co_await Seconds(4);

    // Walking 30.4-35.4 s, then he stands and the level is won.
    Resume();
    SetState(1);
    co_await Seconds(5);
    Pause();
    SetState(0);
    progress_ = 2;
    if (GameManager* gm = GameManager::instance) gm->MissionComplete();
    else Log::Error("WorkerRepair '", name(), "': no GameManager to report the repair to");
}

void WorkerRepair::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    // Values given to these two fields beforehand are replaced in Start by what is found on the
    // worker.
    visitor.Field("animator", animator);
    visitor.Field("waypointMover", waypointMover);
}

void WorkerRepair::ReflectState(FieldVisitor& visitor) {
    Behaviour::ReflectState(visitor);
    visitor.ReadOnly("progress", progress_);
}

} // namespace rs
