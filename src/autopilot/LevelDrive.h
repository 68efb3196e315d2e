#pragma once

#include <memory>
#include <string>

#include "autopilot/TripleCoinsOffer.h"

namespace rs {

class Autopilot;

// One challenge level driven by the autopilot, from the frame its scene is loaded until its
// result shows or its clock plus a margin has run out. The demo and the career both drive
// levels this way; only what they do around a level differs.
class LevelDrive {
public:
    // Starts on the loaded game scene; a seed of 0 or more replaces the traffic's own, as a
    // fresh game with that seed would have it.
    explicit LevelDrive(long seed);
    ~LevelDrive();

    // One frame of driving; true once the level is over.
    bool Tick(float dt);
    std::string ResultLine(int level, bool& won) const;
    void ReleaseAll();
    const std::string& type() const { return type_; }

private:
    std::unique_ptr<Autopilot> pilot_;
    std::string type_;
    double limit_ = 0;
    int secondsLeft_ = -1;
    TripleCoinsOffer offer_;
};

} // namespace rs
