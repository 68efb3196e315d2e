/*
 * Ticks the autopilot each frame until the game is over, then lets the coins offer finish once the
 * result shows. A deadline in unscaled time ends a level that never gets there. The constructor
 * reads the loaded level, so the game scene must be up first.
 */
#include "autopilot/LevelDrive.h"

#include "autopilot/Autopilot.h"
#include "autopilot/AutoplayRunner.h"
#include "game/gameplay/GameManager.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficSystem.h"

namespace rs {

LevelDrive::LevelDrive(long seed) : pilot_(std::make_unique<Autopilot>()) {
    GameManager* gm = GameManager::instance;
    if (seed >= 0 && gm && gm->aIContoller) gm->aIContoller->seed = uint32_t(seed);
    type_ = AutoplayRunner::CurrentLevelType();
    const double levelTime = gm && gm->levelInfo ? double(gm->levelInfo->levelTime) : 0.0;
    // A level of 120 s may take 150 s.
    limit_ = Time::unscaledTimeAsDouble() + levelTime + 30.0;
}

LevelDrive::~LevelDrive() = default;

bool LevelDrive::Tick(float dt) {
    GameManager* gm = GameManager::instance;
    bool over = !gm || Time::unscaledTimeAsDouble() >= limit_;
    if (gm && gm->isGameOver) {
        // -1 marks the first frame after the end: the time left is noted and the keys are released
        // just once.
        if (secondsLeft_ < 0) {
            secondsLeft_ = gm->timeLeft;
            pilot_->ReleaseAll();
        }
        // A shown result is over once the win panel's offer has been taken.
        if (AutoplayRunner::LevelShowsResult()) return offer_.Tick(dt);
    } else if (!over) {
        pilot_->Tick(dt);
    }
    // A game that is over without its panel yet keeps waiting here, until the deadline.
    return over;
}

std::string LevelDrive::ResultLine(int level, bool& won) const {
    return AutoplayRunner::ResultLine(level, type_, *pilot_, secondsLeft_, won);
}

void LevelDrive::ReleaseAll() { pilot_->ReleaseAll(); }

} // namespace rs
