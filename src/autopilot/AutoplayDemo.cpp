/*
 * Plays a list of levels one after another inside the running game, with the stage moved on from
 * EndFrame, once a frame. A level passes through Load, Loading, Playing and Showing; Next then
 * moves to the following level, or to Done with a request to quit. StartLevel writes the choice of
 * level to Prefs before it loads the scene, and the LevelDrive is made only once that scene has a
 * level. Finish is the one way into Showing, so a failed load is counted and shown like a played
 * level.
 */
#include "autopilot/AutoplayDemo.h"

#include <iostream>

#include "autopilot/LevelDrive.h"
#include "game/gameplay/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/store/Prefs.h"

namespace rs {

namespace {

// Long enough to read the panel, short enough not to bore.
constexpr float kResultSeconds = 3.0f;

} // namespace

AutoplayDemo::AutoplayDemo(std::vector<int> levels, int levelCount, long seed)
    : levels_(std::move(levels)), levelCount_(levelCount), seed_(seed) {
    started_ = Time::realtimeSinceStartup();
    // With no levels there is nothing at index_ to read, so StartLevel must not run.
    if (levels_.empty()) stage_ = Stage::Done;
}

// Defined here because the header only forward-declares LevelDrive, and unique_ptr needs the full
// type to delete it.
AutoplayDemo::~AutoplayDemo() = default;

void AutoplayDemo::StartLevel() {
    const int level = levels_[index_];
    // Only ever the demo's own temporary profile: every level unlocked, challenge mode.
    Prefs::SetInt("Mode", 1);
    Prefs::SetInt("CurrentLevel", level);
    Prefs::SetInt("LevelsUnlocked", levelCount_);
    Prefs::Commit();
    if (!SceneManager::LoadScene("game")) {
        Finish(std::to_string(level) + " ? lost (the game scene would not load)", false);
        return;
    }
    stage_ = Stage::Loading;
}

void AutoplayDemo::Finish(const std::string& line, bool won) {
    if (drive_) drive_->ReleaseAll();
    std::cout << line << std::endl;
    Log::Info("Autopilot: ", line);
    if (won) ++won_;
    ++reported_;
    showFor_ = kResultSeconds;
    stage_ = Stage::Showing;
}

void AutoplayDemo::Next() {
    drive_.reset();
    if (++index_ >= levels_.size()) {
        stage_ = Stage::Done;
        Engine::Quit();
        return;
    }
    stage_ = Stage::Load;
}

void AutoplayDemo::EndFrame() {
    // A frame with no measured time counts as 1/60 s, so the countdown in Showing still moves.
    const float dt = Time::unscaledDeltaTime() > 0.0f ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
    switch (stage_) {
    case Stage::Load:
        StartLevel();
        return;
    case Stage::Loading: {
        // This frame applied the load.
        GameManager* gm = GameManager::instance;
        const int level = levels_[index_];
        if (!gm || !gm->levelInfo) {
            Finish(std::to_string(level) + " ? lost (no level in the game scene)", false);
            return;
        }
        drive_ = std::make_unique<LevelDrive>(seed_);
        stage_ = Stage::Playing;
        // The new drive gets its first tick in this same frame, before the game runs another.
        [[fallthrough]];
    }
    case Stage::Playing:
        if (drive_->Tick(dt)) {
            bool won = false;
            const std::string line = drive_->ResultLine(levels_[index_], won);
            Finish(line, won);
        }
        return;
    case Stage::Showing:
        showFor_ -= dt;
        if (showFor_ <= 0.0f) Next();
        return;
    case Stage::Done:
        return;
    }
}

int AutoplayDemo::exitCode() const { return stage_ == Stage::Done && won_ == int(levels_.size()) ? 0 : 1; }

void AutoplayDemo::PrintSummary() {
    // Closed mid-level: that level counts as lost, and the ones after it were never played.
    if (stage_ != Stage::Done && reported_ == int(index_) && index_ < levels_.size()) {
        std::cout << levels_[index_] << " " << (drive_ && !drive_->type().empty() ? drive_->type() : "?") << " lost (stopped before the end)"
                  << std::endl;
    }
    const double wall = Time::realtimeSinceStartup() - started_;
    std::cout << "won " << won_ << "/" << levels_.size() << " (" << int(wall + 0.5) << " s)" << std::endl;
}

} // namespace rs
