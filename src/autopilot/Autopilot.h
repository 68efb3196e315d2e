#pragma once

#include <map>
#include <string>
#include <vector>

#include "autopilot/OccupancyGrid.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/KeyCode.h"

namespace rs {

class GameManager;
class GameObject;
class VehicleController;

// Plays the running challenge level the way a keyboard player does. Every frame it looks at
// the scene (the car's pose and speed, the level's spot, which panels show) and answers with
// keys (W/A/S/D), pointer presses and clicks on visible buttons; it never moves the car or
// writes a game field. It presses START, drives a planned route onto the spot, pays at a
// ticket machine, picks a wash it can afford and paints the car in a makeover.
class Autopilot {
public:
    Autopilot() = default;

    // Before every frame of the game.
    void Tick(float dt);
    // Lets go of every held key (the level is over, or the pilot is leaving).
    void ReleaseAll();

    int replans() const { return replans_; }
    const std::string& lastNote() const { return note_; }

private:
    enum class Drive { Planning, Following, Arrived, Reversing };

    void Plan(GameManager& gm);
    void Follow(GameManager& gm, VehicleController& car, float dt);
    void Settle(const Vector3& pos, float yaw, float speed, float dt);
    void Paint(float dt);
    bool Click(const char* path);
    void Key(KeyCode key, bool down);
    float TrafficLimit(const Vector3& pos, const Vector3& fwd, float speedKmh, bool& blocked) const;
    void WatchTraffic(float dt);
    float RemainingFrom(const Vector3& pos, std::size_t& segment, float& along, Vector3& closest) const;
    Vector3 PointAhead(std::size_t segment, float along, float distance) const;

    OccupancyGrid grid_;
    bool gridBuilt_ = false;
    Drive drive_ = Drive::Planning;
    std::vector<Vector3> path_;
    std::size_t segment_ = 0;
    Vector3 endPos_;
    Vector3 endFwd_;
    float stillFor_ = 0;       // seconds at a stand while trying to move
    float waitedTraffic_ = 0;  // seconds held up by one car in the way
    float reverseFor_ = 0;
    float graceFor_ = 0;       // no stuck check while a ticket or a click settles
    float settleFor_ = 0;      // seconds spent stopping on the spot
    bool reversingIn_ = false; // rolling back onto an overshot spot
    int replans_ = 0;
    int hitsSeen_ = 0;
    std::vector<Vector3> stuckCars_;   // cars that would not clear, avoided on the next plan
    std::map<KeyCode, bool> held_;
    std::map<const GameObject*, Vector3> trafficSeen_;   // where each car was last tick
    std::map<const GameObject*, Vector3> trafficVelocity_;

    // The makeover: a stroke, a sticker, DONE.
    int paintStep_ = 0;
    float paintClock_ = 0;
    float clickClock_ = 0;   // spaces clicks out so a refusal is retried, not spammed
    std::string note_;
};

} // namespace rs
