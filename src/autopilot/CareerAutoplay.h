#pragma once

#include <memory>
#include <optional>
#include <string>

#include "autopilot/RewardedVideoWatch.h"
#include "autopilot/TripleCoinsOffer.h"

#include "platform/core/EngineSystem.h"

namespace rs {

class Application;
class LevelDrive;
class GameObject;

// `--autoplay career`: a new player's career from the title card on, with clicks and keys
// only. It accepts the consent, goes Play, challenge mode, takes a vehicle, picks the next
// open level in the row, wins it with the autopilot, then presses NEXT or HOME; at home it
// buys the next vehicle once the balance allows, claims waiting achievements and, once, tries
// another language and goes back. Like the demo it thinks at the end of every frame, so the
// same code plays headless (as fast as it can) and in a window (to be watched).
class CareerAutoplay final : public EngineSystem {
public:
    static constexpr int kMaxLevels = 35;

    CareerAutoplay(int levels, long seed);
    ~CareerAutoplay() override;

    void EndFrame() override;

    bool done() const { return stage_ == Stage::Done; }
    // 0 when every level played was won and the career got to its end.
    int exitCode() const;
    void PrintSummary() const;

    // Headless: runs frames until the career is over or a signal; returns the exit code.
    static int RunHeadless(Application& app, int levels, long seed);

private:
    enum class Stage { Home, Consent, MainPage, Mode, Showroom, LevelRow, Loading, Playing, Result, Leaving, Done };

    void Enter(Stage stage);
    // A click as a player makes it, at most one every few frames; false until it went through.
    bool Click(const std::string& path);
    bool Shown(const std::string& path) const;
    void Stop(const std::string& why);
    void Finish();
    void Tally();

    void OnHome();
    void OnMainPage();
    void OnShowroom();
    void OnLevelRow();
    void OnLoading();
    void OnPlaying(float dt);
    void OnResult();
    void OnLeaving();

    bool TakeDailyReward();
    bool ChangeLanguage();
    bool ClaimAchievements();
    bool EarnInStore();
    bool WantsHome() const;

    int levels_;
    long seed_;
    Stage stage_ = Stage::Home;
    int played_ = 0;
    int won_ = 0;
    int step_ = 0;              // progress inside the current stage
    int cooldown_ = 0;          // frames before the next click
    double stageStarted_ = 0;   // unscaled seconds
    std::string scene_;         // the scene a leave started from
    int sceneHandle_ = 0;
    std::unique_ptr<LevelDrive> drive_;
    int level_ = -1;
    bool lastWon_ = false;
    bool languageTried_ = false;
    int languageStep_ = 0;
    int bought_ = 0;
    int buyTarget_ = -1;
    int nextPrice_ = -1;   // of the next vehicle to buy, as last seen in the showroom; -1 unknown
    bool claiming_ = false;
    int storeVideos_ = 0;
    std::optional<RewardedVideoWatch> storeWatch_;
    std::optional<TripleCoinsOffer> offer_;   // the win panel's, when a rating prompt came first
    std::string stopped_;
    int coins_ = 0, owned_ = 1, claimed_ = 0;
};

} // namespace rs
