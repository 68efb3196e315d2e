#include "autopilot/AutoplayDemo.h"

#include <iostream>

#include "autopilot/Autopilot.h"
#include "autopilot/AutoplayRunner.h"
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
    if (levels_.empty()) stage_ = Stage::Done;
}

AutoplayDemo::~AutoplayDemo() = default;

void AutoplayDemo::StartLevel() {
    const int level = levels_[index_];
    type_.clear();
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
    if (pilot_) pilot_->ReleaseAll();
    std::cout << line << std::endl;
    Log::Info("Autopilot: ", line);
    if (won) ++won_;
    ++reported_;
    showFor_ = kResultSeconds;
    stage_ = Stage::Showing;
}

void AutoplayDemo::Next() {
    pilot_.reset();
    if (++index_ >= levels_.size()) {
        stage_ = Stage::Done;
        Engine::Quit();
        return;
    }
    stage_ = Stage::Load;
}

void AutoplayDemo::EndFrame() {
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
        // Set up before the first START, as a fresh game would be: the same seed, the same traffic.
        if (seed_ >= 0 && gm->aIContoller) gm->aIContoller->seed = uint32_t(seed_);
        type_ = AutoplayRunner::CurrentLevelType();
        limit_ = Time::unscaledTimeAsDouble() + double(gm->levelInfo->levelTime) + 30.0;
        secondsLeft_ = -1;
        pilot_ = std::make_unique<Autopilot>();
        stage_ = Stage::Playing;
        [[fallthrough]];
    }
    case Stage::Playing: {
        GameManager* gm = GameManager::instance;
        bool over = !gm || Time::unscaledTimeAsDouble() >= limit_;
        if (gm && gm->isGameOver) {
            if (secondsLeft_ < 0) {
                secondsLeft_ = gm->timeLeft;
                pilot_->ReleaseAll();
            }
            over = over || AutoplayRunner::LevelShowsResult();
        } else if (!over) {
            pilot_->Tick(dt);
        }
        if (over) {
            bool won = false;
            const std::string line = AutoplayRunner::ResultLine(levels_[index_], type_, *pilot_, secondsLeft_, won);
            Finish(line, won);
        }
        return;
    }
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
        std::cout << levels_[index_] << " " << (type_.empty() ? "?" : type_) << " lost (stopped before the end)"
                  << std::endl;
    }
    const double wall = Time::realtimeSinceStartup() - started_;
    std::cout << "won " << won_ << "/" << levels_.size() << " (" << int(wall + 0.5) << " s)" << std::endl;
}

} // namespace rs
