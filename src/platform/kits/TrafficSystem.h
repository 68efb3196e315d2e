#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

namespace rs {

class GameObject;
class Rigidbody;
class TrafficLane;
class Transform;

// Computer-driven cars on lanes around the player. Each is a template instance tagged "Vehicle"
// with a kinematic Rigidbody and colliders, so the player can hit it (and gets the contact) while
// it keeps exactly to its lane. A car slows for anything ahead of it (rays and the player's
// position) and stops short of it; one that reaches the end of its lane comes back at a lane
// start out of the camera's sight. The number of cars follows maxVehicles at once: extras go
// the same step, 0 means none. The same seed gives the same traffic.
class TrafficSystem final : public Behaviour {
public:
    std::vector<ObjectTemplate> vehicleTemplates;   // a plain box car when empty
    std::vector<Ref<TrafficLane>> lanes;            // every lane in the scene when empty
    static constexpr int maxVehiclesLimit = 200;
    int maxVehicles = 10;   // 0..maxVehiclesLimit
    uint32_t seed = 1;
    Ref<Transform> player;       // the object tagged "Player" when not set
    float spacing = 12.0f;       // metres kept free around a new car
    float lookAhead = 25.0f;     // how far ahead a car looks for obstacles
    float stopGap = 3.0f;        // bumper-to-obstacle distance a car stops at
    float acceleration = 3.0f;   // m/s²
    float braking = 8.0f;        // m/s²

    // Applies a new limit now (the field alone is picked up on the next step).
    void SetMaxVehicles(int count);
    int vehicleCount() const { return int(cars_.size()); }
    std::vector<GameObject*> vehicles() const;
    // Places a car on `lane` (index into the lanes in use) at `distance` metres from its start,
    // whether or not the limit allows more; null when there is no such lane.
    GameObject* Spawn(int lane, float distance);
    float SpeedOf(const GameObject* vehicle) const;   // m/s, -1 for a stranger

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    struct Car {
        Ref<GameObject> object;
        Ref<Rigidbody> body;
        int lane = 0;
        float distance = 0;
        float speed = 0;
        float halfLength = 2.1f;
    };
    std::vector<TrafficLane*> ActiveLanes() const;
    void Enforce();
    bool TrySpawn(bool atStart);
    bool SpotFree(const Vector3& p, const Car* except) const;
    bool Visible(const Vector3& p) const;
    Transform* PlayerTransform() const;
    float ObstacleDistance(const Car& car, const Vector3& front, const Vector3& forward) const;
    void Place(Car& car, TrafficLane& lane);
    void Despawn(std::size_t index);

    std::vector<Car> cars_;
    mutable Ref<Transform> foundPlayer_;
    std::mt19937 rng_;
    uint32_t seededWith_ = 0;
    bool seeded_ = false;
};

} // namespace rs
