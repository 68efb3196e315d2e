#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"

namespace rs {

class Collider;
class GameManager;
class Image;
class Material;
struct Collision;

// The player vehicle's sense of touch: recognises the level's trigger volumes and other
// vehicles by their tags and tells the gameplay controller, fills the parking bar on the marked
// spot and hands the level over, runs the short ending of a parking level and the fuelling of
// a fuel level, and fades the dirt and soap overlays in. Driving is the vehicle kit's job.
class CarController final : public Behaviour {
public:
    EndOfFrame waitFrame;   // made once, reused by the parking and fuelling sequences
    Color dirtColor;        // alpha: how dirty the vehicle is, 0..1
    Color soapColor;        // alpha: how soapy, 0..1
    bool isDirt = false;
    bool isSoap = false;
    std::string ParkingPoint = "ParkingPoint";
    std::string Coin = "Coin";
    std::string Gift = "Gift";
    std::string Dirt = "Dirt";
    std::string TicketTrigger = "TicketTrigger";
    std::string Vehicle = "Vehicle";
    bool canCollide = true;

    // A counted hit blocks the next ones for this long, so one crash counts once.
    static constexpr float hitCooldown = 3.0f;
    static constexpr float parkingStep = 0.02f;
    static constexpr float parkingFull = 0.99f;
    static constexpr float standingSpeed = 0.85f;   // m/s (3 km/h): slower than this is standing
    static constexpr float fuelStep = 0.005f;
    static constexpr float dirtStep = 0.005f;
    static constexpr float soapStep = 0.01f;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

    void EnableCarHit();

    bool isParking() const { return IsRunning(parkingRoutine_); }

    void Reflect(FieldVisitor& visitor) override;

private:
    Routine Parking(Ref<Collider> spot);
    Routine ParkLevelEnd();
    Routine Fuelling();

    // The live controller, or null with a log line naming what could not be done.
    static GameManager* Manager(const char* forWhat);
    void StartParking(Collider& spot);
    bool StandsOn(const Collider* spot) const;
    void StopParking();
    void DispatchFullBar();
    static void SetFill(Image* image, float amount);

    Coroutine parkingRoutine_;
};

} // namespace rs
