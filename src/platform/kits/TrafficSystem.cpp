/*
 * Keeps a set of cars running along lanes, each stored as a lane index, a distance and a speed.
 * Every fixed step first brings the number of cars to the limit, then for each car measures the
 * free road ahead, adjusts the speed, advances the distance and poses the body from the lane. New
 * cars appear only at random spots that are out of view and clear of others, unless Spawn is
 * called directly. Removing a car shifts the ones after it, so indices and references into cars_
 * do not outlast a Despawn.
 */
#include "platform/kits/TrafficSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficLane.h"
#include "platform/media/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {
// Large enough that a clear road never limits speed: with braking 8 the stopping formula gives
// about 89,000 m/s, so the lane's limit decides.
constexpr float noObstacle = 1e9f;
constexpr int spawnTries = 24;
constexpr int spawnsPerStep = 8;

// A cached player stops counting once it is hidden, marked for destruction or retagged.
bool StillPlayer(const GameObject& o) { return o.activeInHierarchy() && !o.destroyRequested() && o.tag() == "Player"; }
} // namespace

// Also called from FixedUpdate when the seed changes; it restarts the random sequence but keeps
// the cars already driving.
void TrafficSystem::Awake() {
    rng_.seed(seed);
    seededWith_ = seed;
    seeded_ = true;
}

void TrafficSystem::OnDisable() {
    // A switched-off traffic system leaves no cars behind.
    while (!cars_.empty()) Despawn(cars_.size() - 1);
}

void TrafficSystem::SetMaxVehicles(int count) {
    maxVehicles = std::clamp(count, 0, maxVehiclesLimit);
    Enforce();
}

std::vector<GameObject*> TrafficSystem::vehicles() const {
    std::vector<GameObject*> out;
    for (const Car& c : cars_) {
        if (GameObject* o = c.object.get()) out.push_back(o);
    }
    return out;
}

float TrafficSystem::SpeedOf(const GameObject* vehicle) const {
    for (const Car& c : cars_) {
        if (c.object.get() == vehicle) return c.speed;
    }
    return -1;
}

// Car::lane and Spawn's laneIndex are positions in this filtered list, not in `lanes`.
std::vector<TrafficLane*> TrafficSystem::ActiveLanes() const {
    std::vector<TrafficLane*> out;
    if (lanes.empty()) {
        out = FindObjectsOfType<TrafficLane>();
    } else {
        for (const Ref<TrafficLane>& l : lanes) {
            if (TrafficLane* lane = l.get(); lane && lane->gameObject()->activeInHierarchy()) out.push_back(lane);
        }
    }
    // Drops lanes with fewer than two points or with all points in one place, where a car could
    // not be posed.
    std::erase_if(out, [](TrafficLane* l) { return l->Length() <= 0; });
    return out;
}

Transform* TrafficSystem::PlayerTransform() const {
    // A player set by hand is used as it is, without the tag and active checks made on a found
    // one.
    if (Transform* t = player.get()) return t;
    // Every car asks every step; the scene-wide search runs only when the one found last is gone.
    if (Transform* t = foundPlayer_.get(); t && StillPlayer(*t->gameObject())) {
        return t;
    }
    GameObject* o = GameObject::FindWithTag("Player");
    foundPlayer_ = o ? o->transform() : nullptr;
    return o ? o->transform() : nullptr;
}

// Tests only the frame and the depth, so a point hidden behind a building still counts as seen.
bool TrafficSystem::Visible(const Vector3& p) const {
    if (Camera* cam = Camera::main()) {
        const Vector3 v = cam->WorldToViewportPoint(p);
        // A margin around the frame: a car popping in at the very edge is still seen.
        return v.z > 0 && v.z < cam->farClipPlane && v.x > -0.2f && v.x < 1.2f && v.y > -0.2f && v.y < 1.2f;
    }
    // No camera: anything near the player counts as seen.
    Transform* t = PlayerTransform();
    return t && Vector3::Distance(t->position(), p) < 40.0f;
}

// Distance is measured in a straight line, so cars on a neighbouring lane block a spot as well.
bool TrafficSystem::SpotFree(const Vector3& p, const Car* except) const {
    for (const Car& c : cars_) {
        if (&c == except) continue;
        if (GameObject* o = c.object.get(); o && Vector3::Distance(o->transform()->position(), p) < spacing) return false;
    }
    if (Transform* t = PlayerTransform(); t && Vector3::Distance(t->position(), p) < spacing) return false;
    return true;
}

void TrafficSystem::Despawn(std::size_t index) {
    if (index >= cars_.size()) return;
    // The object may already have been destroyed elsewhere; its record is still removed.
    if (GameObject* o = cars_[index].object.get()) {
        // Hidden now, so the count is right this very step; gone at the end of the frame.
        o->SetActive(false);
        Destroy(o);
    }
    cars_.erase(cars_.begin() + std::ptrdiff_t(index));
}

// Checks neither the limit, the view nor the spacing. A car placed above the limit lasts until the
// next Enforce, which removes the newest first.
GameObject* TrafficSystem::Spawn(int laneIndex, float distance) {
    const std::vector<TrafficLane*> active = ActiveLanes();
    if (laneIndex < 0 || std::size_t(laneIndex) >= active.size()) return nullptr;
    TrafficLane& lane = *active[std::size_t(laneIndex)];
    Vector3 pos, dir;
    if (!lane.Sample(distance, pos, dir)) return nullptr;
    GameObject* object = nullptr;
    if (!vehicleTemplates.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, vehicleTemplates.size() - 1);
        const ObjectTemplate& t = vehicleTemplates[pick(rng_)];
        if (t) object = t.Instantiate(pos, Quaternion::LookRotation(dir));
    }
    // An empty template slot ends up here too, not just an empty list.
    if (!object) {
        object = GameObject::Create("TrafficCar");
        object->transform()->SetPositionAndRotation(pos, Quaternion::LookRotation(dir));
    }
    object->SetTag("Vehicle");
    auto* body = object->GetComponent<Rigidbody>();
    if (!body) body = object->AddComponent<Rigidbody>();
    body->SetKinematic(true);
    if (!object->GetComponentInChildren<Collider>()) {
        auto* box = object->AddComponent<BoxCollider>();
        // A centre at 0.75 with a height of 1.5 puts the bottom of the box at the object's origin,
        // which rides on the lane points.
        box->center = Vector3(0, 0.75f, 0);
        box->size = Vector3(1.8f, 1.5f, 4.2f);
    }
    Car car;
    car.object = object;
    car.body = body;
    car.lane = laneIndex;
    car.distance = distance;
    car.speed = lane.speedLimitKmh / 3.6f;
    // Half the box's length, 2.1 for the plain car, and at least 0.5. A car with only other
    // collider shapes keeps the default.
    if (auto* box = object->GetComponentInChildren<BoxCollider>()) car.halfLength = std::max(0.5f, box->size.z * 0.5f);
    cars_.push_back(car);
    return object;
}

// Draws lanes with equal chance whatever their length, and gives up after a fixed number of tries
// so that a crowded or fully visible road cannot stall the step.
bool TrafficSystem::TrySpawn(bool atStart) {
    const std::vector<TrafficLane*> active = ActiveLanes();
    if (active.empty()) return false;
    std::uniform_int_distribution<std::size_t> pickLane(0, active.size() - 1);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < spawnTries; ++i) {
        const std::size_t l = pickLane(rng_);
        const float length = active[l]->Length();
        const float d = atStart ? 0.0f : unit(rng_) * length;
        Vector3 pos, dir;
        if (!active[l]->Sample(d, pos, dir) || Visible(pos) || !SpotFree(pos, nullptr)) continue;
        // Spawn builds the lane list again; nothing has changed it since, so l still means the
        // same lane.
        return Spawn(int(l), d) != nullptr;
    }
    return false;
}

void TrafficSystem::Enforce() {
    const int limit = std::clamp(maxVehicles, 0, maxVehiclesLimit);
    // Cars destroyed from outside are dropped before counting, so they get replaced instead of
    // holding a place.
    std::erase_if(cars_, [](const Car& c) { return !c.object; });
    while (int(cars_.size()) > limit) Despawn(cars_.size() - 1);
    // Extras are removed even while this component is disabled, but new cars are added only while
    // it is active.
    if (!isActiveAndEnabled()) return;
    // A few new cars a step at most, so a raised limit never makes one step long.
    for (int spawned = 0; int(cars_.size()) < limit && spawned < spawnsPerStep; ++spawned) {
        if (!TrySpawn(false)) break;   // no free spot now; try again next step
    }
}

// Returns the free distance from the front of the car, or noObstacle. It takes the nearest result
// of the rays and the position checks.
float TrafficSystem::ObstacleDistance(const Car& car, const Vector3& front, const Vector3& forward) const {
    float nearest = noObstacle;
    Rigidbody* own = car.body.get();
    if (PhysicsWorld* world = PhysicsWorld::Current()) {
        const Vector3 side = Vector3::Cross(Vector3::up(), forward).normalized();
        const PhysicsWorld::HitFilter notMine = [own](const Collider& c) { return c.attachedRigidbody() != own; };
        const Vector3 lift(0, 0.6f, 0);
        // One ray from the middle and one 0.7 m to each side, so an obstacle that only overlaps a
        // corner of the car is found too.
        const Vector3 origins[3] = {front + lift, front - side * 0.7f + lift, front + side * 0.7f + lift};
        RaycastHit hits[3];
        bool found[3];
        world->RaycastParallel(origins, forward, lookAhead, hits, found, false, notMine);
        for (int i = 0; i < 3; ++i) {
            if (found[i]) nearest = std::min(nearest, hits[i].distance);
        }
    }
    // The player and the other cars by position too, in case their colliders sit above or
    // below the rays.
    const auto consider = [&](const Vector3& p, float radius) {
        const Vector3 rel = p - front;
        const float ahead = Vector3::Dot(rel, forward);
        const float across = (rel - forward * ahead).magnitude();
        // Across under 1.6 m keeps cars in the next lane out. A car whose centre is 10 m ahead
        // with half length 2.1 gives 7.9; one already overlapping the front gives 0.
        if (ahead > -radius && ahead < lookAhead && across < 1.6f) nearest = std::min(nearest, std::max(0.0f, ahead - radius));
    };
    if (Transform* t = PlayerTransform()) consider(t->position(), 2.0f);
    for (const Car& other : cars_) {
        if (&other == &car) continue;
        if (GameObject* o = other.object.get(); o && o->activeInHierarchy()) consider(o->transform()->position(), other.halfLength);
    }
    return nearest;
}

void TrafficSystem::Place(Car& car, TrafficLane& lane) {
    Vector3 pos, dir, ahead, aheadDir;
    if (!lane.Sample(car.distance, pos, dir)) return;
    // Face a point a little ahead so corners are taken as a curve, not a snap.
    if (lane.Sample(car.distance + 3.0f, ahead, aheadDir) && (ahead - pos).sqrMagnitude() > 0.01f) dir = (ahead - pos).normalized();
    Rigidbody* body = car.body.get();
    const Quaternion rot = Quaternion::LookRotation(dir);
    if (body) {
        body->MovePosition(pos);
        body->MoveRotation(rot);
        body->SetVelocity(dir * car.speed);
    } else if (GameObject* o = car.object.get()) {
        o->transform()->SetPositionAndRotation(pos, rot);
    }
}

void TrafficSystem::FixedUpdate() {
    if (seed != seededWith_ || !seeded_) Awake();
    Enforce();
    const std::vector<TrafficLane*> active = ActiveLanes();
    const float dt = Time::fixedDeltaTime();
    // Cars that come back at a lane start this step wait for the next one: a car that crosses a
    // whole lane in one step must not respawn and move again without end.
    std::size_t moving = cars_.size();
    for (std::size_t i = 0; i < moving; ++i) {
        Car& car = cars_[i];
        GameObject* object = car.object.get();
        if (!object || car.lane < 0 || std::size_t(car.lane) >= active.size()) {
            // Passes the old i, then steps back because the next car has moved into this slot. At
            // 0 the unsigned index wraps and the loop's ++i returns it to 0.
            Despawn(i--);
            --moving;
            continue;
        }
        TrafficLane& lane = *active[std::size_t(car.lane)];
        const Vector3 forward = object->transform()->forward();
        const Vector3 front = object->transform()->position() + forward * (car.halfLength + 0.1f);
        const float gap = ObstacleDistance(car, front, forward) - stopGap;
        const float limit = std::max(0.0f, lane.speedLimitKmh / 3.6f);
        // Speed that still stops in the gap left, capped by the limit.
        const float safe = gap <= 0 ? 0.0f : std::sqrt(2.0f * braking * 0.5f * gap);
        const float target = std::min(limit, safe);
        if (target < car.speed) {
            // Brakes twice as hard once inside the stop gap; max keeps one step from going below
            // the target speed.
            car.speed = std::max(target, car.speed - (gap <= 0 ? braking * 2 : braking) * dt);
        } else {
            car.speed = std::min(target, car.speed + acceleration * dt);
        }
        car.distance += car.speed * dt;
        const float length = lane.Length();
        // On a loop the distance just keeps growing and Sample wraps it.
        if (!lane.loop && car.distance >= length) {
            // End of the road: come back at a lane start nobody is looking at.
            Despawn(i--);
            --moving;
            // The new car is appended past `moving`, and the append may reallocate cars_, so `car`
            // must not be used after this. If no start is free, Enforce fills the place on a later
            // step, anywhere out of sight.
            TrySpawn(true);
            continue;
        }
        Place(car, lane);
    }
}

void TrafficSystem::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("lanes", lanes);
    visitor.Field("maxVehicles", maxVehicles, 0, maxVehiclesLimit);
    visitor.Field("seed", seed);
    visitor.Field("player", player);
    visitor.Field("spacing", spacing, 0.5, 500);
    visitor.Field("lookAhead", lookAhead, 0, 500);
    visitor.Field("stopGap", stopGap, 0, 100);
    visitor.Field("acceleration", acceleration, 0, 100);
    visitor.Field("braking", braking, 0.1, 100);
    // The live cars are shown read-only, since adding and removing them is the job of Spawn,
    // Despawn and Enforce.
    visitor.ReadOnly("vehicleCount", int(cars_.size()));
    std::vector<Ref<GameObject>> cars;
    for (const Car& c : cars_) cars.push_back(c.object);
    visitor.ReadOnly("vehicles", cars);
}

} // namespace rs
