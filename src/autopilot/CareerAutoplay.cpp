/*
 * Plays the career as a state machine that moves on a little at the end of each frame: EndFrame
 * counts down the click cooldown, stops a stage that takes too long, waits while an ad blocks,
 * then calls the handler of the current stage. A handler looks at what is on screen, presses at
 * most one button and calls Enter once its goal is met; until then it simply runs again next
 * frame. Driving is left to a LevelDrive made anew for each level. Coins, vehicles and
 * achievements are read from the saved prefs, and the showroom's nextPrice_ steers the later
 * visits home and to the store.
 */
#include "autopilot/CareerAutoplay.h"

#include "autopilot/AdCloser.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "autopilot/LevelDrive.h"
#include "autopilot/AutoplayRunner.h"
#include "game/gameplay/GameManager.h"
#include "game/menus/AchievementsManager.h"
#include "game/menus/VehicleSelection.h"
#include "game/profile/DatabaseManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClickAsPlayer.h"
#include "platform/ui/UIRect.h"

namespace rs {

namespace {

// A player's pace: a few frames between two presses, so every panel has been drawn.
constexpr int kClickFrames = 6;
// Longer than any menu stage can take; past it the career is stuck.
constexpr double kStageSeconds = 30.0;

// Paths from a root object down to what the career presses or watches. When an object is renamed
// or moved, Shown and Click answer false, and a stage that waits for it ends in the stuck stop.
constexpr const char* kAccept = "Canvas/PolicyPanel/Card/AcceptButton";
constexpr const char* kPlay = "Canvas/MainPanel/PlayButton";
constexpr const char* kDailyClaim = "DailyRewards/DailyRewardsPanel/Card/ClaimButton";
constexpr const char* kDailyClose = "DailyRewards/DailyRewardsPanel/Card/CloseButton";
constexpr const char* kDailyPopupClose = "DailyRewards/RewardPopup/Card/CloseButton";
constexpr const char* kChallenge = "Canvas/ModePanel/Card/ChallengeButton";
constexpr const char* kShowroom = "Canvas/VehicleSelectionPanel";
constexpr const char* kLevelPanel = "Canvas/LevelSelectionPanel";
constexpr const char* kRow = "Canvas/LevelSelectionPanel/Scroll/Content";
constexpr const char* kRowNext = "Canvas/LevelSelectionPanel/Scroll/NextButton";
constexpr const char* kRowPrev = "Canvas/LevelSelectionPanel/Scroll/PrevButton";
constexpr const char* kDrive = "Canvas/LevelSelectionPanel/PlayButton";
constexpr const char* kLanguageOpen = "Canvas/MainPanel/LanguageDropdown/OpenButton";
// Only a stem: the option's index is appended, as in Option4.
constexpr const char* kLanguageOption = "Canvas/MainPanel/LanguageDropdown/List/Option";
constexpr const char* kAchievementsButton = "Canvas/MainPanel/AchievementsButton";
constexpr const char* kAchievementsMark = "Canvas/MainPanel/AchievementsButton/Notification";
constexpr const char* kAchievementsList = "Canvas/AchievementsPanel/Card/List";
constexpr const char* kAchievementsClose = "Canvas/AchievementsPanel/Card/CloseButton";
constexpr const char* kRateLater = "Canvas/RateUsPanel/Card/RateLaterButton";
constexpr const char* kWinPanel = "Canvas/MissionCompletePanel";
constexpr const char* kStoreButton = "Canvas/MainPanel/StoreButton";
constexpr const char* kStorePanel = "Canvas/StorePanel";
constexpr const char* kStorePack = "Canvas/StorePanel/Card/Pack1/WatchButton";
constexpr const char* kStoreClose = "Canvas/StorePanel/Card/CloseButton";
// Videos a visit home may watch in the store; the levels pay for the rest.
constexpr int kStoreVideosPerVisit = 3;
constexpr const char* kFailPanel = "Canvas/MissionFailPanel";

// The first object called `name` under `root`, wherever a screen's layout put it.
GameObject* Descendant(GameObject* root, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling, so with duplicate
    // names the match may lie deeper than another one. A null root gives null.
    if (!root) return nullptr;
    for (Transform* child : root->transform()->children()) {
        GameObject* o = child->gameObject();
        if (o->name() == name) return o;
        if (GameObject* deeper = Descendant(o, name)) return deeper;
    }
    return nullptr;
}

// Click takes a path, so an object found by walking the tree is turned back into one here.
std::string PathOf(const GameObject* o) {
    std::string path = o->name();
    for (Transform* p = o->transform()->parent(); p; p = p->parent()) path = p->gameObject()->name() + "/" + path;
    return path;
}

// A frame without measured time counts as 1/60 s, so watches and offers ticked with it still move
// on.
float FrameSeconds() { return Time::unscaledDeltaTime() > 0.0f ? Time::unscaledDeltaTime() : 1.0f / 60.0f; }

// Vehicle0 is not looked up but counted by the initial 1: with Vehicle1 and Vehicle3 set the
// result is 3.
int OwnedVehicles() {
    int owned = 1;   // the first one is always the player's
    for (int i = 1; i < 64; ++i) owned += Prefs::GetInt("Vehicle" + std::to_string(i)) != 0;
    return owned;
}

int ClaimedAchievements() {
    int claimed = 0;
    for (int i = 0; i < 64; ++i) claimed += Prefs::GetInt("Achievement" + std::to_string(i) + "Claimed") != 0;
    return claimed;
}

} // namespace

// The level count is forced into 1..35: 0 plays one level, 100 plays 35.
CareerAutoplay::CareerAutoplay(int levels, long seed) : levels_(std::clamp(levels, 1, kMaxLevels)), seed_(seed) {}

// Defined here because the header only declares LevelDrive, and the unique_ptr needs the complete
// type to delete it.
CareerAutoplay::~CareerAutoplay() = default;

// The career lives on this stack frame while the engine holds a pointer to it, so it has to be
// removed before returning. The summary comes before Shutdown.
int CareerAutoplay::RunHeadless(Application& app, int levels, long seed) {
    CareerAutoplay career(levels, seed);
    app.engine().AddSystem(&career);
    while (!career.done() && !Application::signalled() && !app.engine().quitRequested()) app.RunFrame();
    app.engine().RemoveSystem(&career);
    // A signal or a quit from elsewhere leaves the career short of Done; Stop gives it a reason,
    // which also makes the exit code 1.
    if (!career.done()) career.Stop("the game ended before the career did");
    career.PrintSummary();
    app.Shutdown();
    return career.exitCode();
}

// Winning 3 of 3 gives 0; 2 of 3, no level played or any stop reason gives 1.
int CareerAutoplay::exitCode() const {
    return stage_ == Stage::Done && stopped_.empty() && played_ > 0 && won_ == played_ ? 0 : 1;
}

// The profile as the career left it so far: a window's run closes the store before the summary
// is printed, and a window closed mid-career still reports what was done.
void CareerAutoplay::Tally() {
    coins_ = Prefs::GetInt("Coins");
    owned_ = OwnedVehicles();
    claimed_ = ClaimedAchievements();
}

// Does not quit by itself: the callers ask the engine for that afterwards.
void CareerAutoplay::Finish() {
    Tally();
    stage_ = Stage::Done;
}

void CareerAutoplay::PrintSummary() const {
    std::cout << "career: won " << won_ << "/" << played_ << " levels, coins " << coins_ << ", vehicles owned "
              << owned_ << " (bought " << bought_ << "), achievements claimed " << claimed_
              << (!stopped_.empty() ? " - stopped: " + stopped_ : stage_ != Stage::Done ? " - stopped before the end" : "")
              << std::endl;
}

// Held keys are let go even when the career is already over. Only the first reason is kept,
// because Finish sets Done and later calls return early.
void CareerAutoplay::Stop(const std::string& why) {
    if (drive_) drive_->ReleaseAll();
    if (stage_ == Stage::Done) return;
    stopped_ = why;
    Log::Error("Career: ", why);
    Finish();
    Engine::Quit();
}

// Each stage begins at step 0 with its full 30 s; leaving out either reset would carry the
// previous stage's progress or age into the new one.
void CareerAutoplay::Enter(Stage stage) {
    stage_ = stage;
    step_ = 0;
    stageStarted_ = Time::unscaledTimeAsDouble();
}

bool CareerAutoplay::Shown(const std::string& path) const {
    GameObject* o = GameObject::Find(path);
    return o && o->activeInHierarchy();
}

// A missing or hidden target costs no cooldown and can be tried again next frame. The cooldown is
// set before the press, so a refused one waits as well: after a press in frame 100 the next is
// possible in frame 106. Callers must advance only on true.
bool CareerAutoplay::Click(const std::string& path) {
    if (cooldown_ > 0) return false;
    GameObject* target = GameObject::Find(path);
    if (!target || !target->activeInHierarchy()) return false;
    cooldown_ = kClickFrames;
    const std::string refused = ClickAsPlayer(*target);
    if (!refused.empty()) {
        Log::Info("Career: ", path, " not pressed yet: ", refused);
        return false;
    }
    return true;
}

void CareerAutoplay::EndFrame() {
    if (stage_ == Stage::Done) return;
    const float dt = Time::unscaledDeltaTime() > 0.0f ? Time::unscaledDeltaTime() : 1.0f / 60.0f;
    cooldown_ = std::max(0, cooldown_ - 1);
    // Playing is exempt because a level may well last longer than 30 s; LevelDrive keeps its own
    // limit.
    const bool timed = stage_ != Stage::Playing && stage_ != Stage::Done;
    if (timed && Time::unscaledTimeAsDouble() - stageStarted_ > kStageSeconds) {
        Stop("stuck for " + std::to_string(int(kStageSeconds)) + " s at stage " + std::to_string(int(stage_)) +
             ", step " + std::to_string(step_) + " (scene '" + SceneManager::GetActiveScene().name + "')");
        return;
    }
    // An interstitial over the menus or the level: closed first, as a player must.
    if (AdCloser::Blocking()) return;
    // While an ad blocks no handler runs, but the cooldown and the stage clock above go on
    // counting.
    switch (stage_) {
    case Stage::Home: OnHome(); return;
    case Stage::Consent:
        // No button on screen means there is nothing to accept, so the stage is passed over.
        if (!Shown(kAccept)) Enter(Stage::MainPage);
        else if (Click(kAccept)) Enter(Stage::MainPage);
        return;
    case Stage::MainPage: OnMainPage(); return;
    case Stage::Mode:
        if (Click(kChallenge)) Enter(Stage::Showroom);
        return;
    case Stage::Showroom: OnShowroom(); return;
    case Stage::LevelRow: OnLevelRow(); return;
    case Stage::Loading: OnLoading(); return;
    case Stage::Playing: OnPlaying(dt); return;
    case Stage::Result: OnResult(); return;
    case Stage::Leaving: OnLeaving(); return;
    case Stage::Done: return;
    }
}

void CareerAutoplay::OnHome() {
    // Waits for the scene and for the play button to exist; it need not be visible yet, as the
    // consent panel is looked for next.
    if (SceneManager::GetActiveScene().name != "home" || !GameObject::Find(kPlay)) return;
    Enter(Stage::Consent);
}

void CareerAutoplay::OnMainPage() {
    // The daily calendar opens over the main page when a prize waits: take it first.
    if (!TakeDailyReward()) return;
    // The errands of a visit home, each once, then on to the next level.
    if (step_ == 0) {
        // An errand returns true when it is finished or not needed, and the next one starts a
        // frame later. Until then it is called every frame and keeps its own progress in members.
        if (ChangeLanguage()) step_ = 1;
        return;
    }
    if (step_ == 1) {
        if (ClaimAchievements()) step_ = 2;
        return;
    }
    if (step_ == 2) {
        if (EarnInStore()) step_ = 3;
        return;
    }
    // The career's regular end. It comes after the errands, so the last visit home still claims
    // what the last level brought.
    if (played_ >= levels_) {
        Finish();
        Engine::Quit();
        return;
    }
    if (Click(kPlay)) Enter(Stage::Mode);
}

// Short of the next vehicle, a few store videos make up the difference.
bool CareerAutoplay::EarnInStore() {
    // An unknown price of -1 never counts as short. With a price of 5000 and 4200 coins, videos
    // are watched until the balance reaches 5000 or the visit's limit is used up.
    const bool short_ = nextPrice_ >= 0 && Prefs::GetInt("Coins") < nextPrice_;
    const bool open = Shown(kStorePanel);
    if (storeWatch_) {
        // A video under way comes before everything else; no store button is pressed until it has
        // ended and the watch is reset.
        switch (storeWatch_->Tick(FrameSeconds())) {
        case RewardedVideoWatch::State::Watching:
            stageStarted_ = Time::unscaledTimeAsDouble();   // a video is no stuck menu
            return false;
        // Using up the whole allowance makes the next call close the store instead of asking for
        // another video.
        case RewardedVideoWatch::State::NoVideo: storeVideos_ = kStoreVideosPerVisit; break;
        case RewardedVideoWatch::State::Watched: Log::Info("Career: watched a store video"); break;
        }
        storeWatch_.reset();
        return false;
    }
    // The counter is cleared only once the store is closed, so the limit holds for one visit and
    // the next starts at 0.
    if (!short_ || storeVideos_ >= kStoreVideosPerVisit) {
        if (open && !Click(kStoreClose)) return false;
        storeVideos_ = 0;
        return true;
    }
    if (!open) {
        Click(kStoreButton);
        return false;
    }
    if (Click(kStorePack)) {
        // Counted at the press, whatever comes of the video, so a visit makes three successful
        // presses at most.
        ++storeVideos_;
        storeWatch_.emplace();
    }
    return false;
}

// True only when none of the three buttons shows. The reward popup is closed before the calendar
// is touched, and claiming comes before closing so that a waiting prize is not dismissed.
bool CareerAutoplay::TakeDailyReward() {
    if (Shown(kDailyPopupClose)) {
        Click(kDailyPopupClose);
        return false;
    }
    if (Shown(kDailyClaim)) {
        if (Click(kDailyClaim)) Log::Info("Career: took the daily reward");
        return false;
    }
    if (Shown(kDailyClose)) {
        Click(kDailyClose);
        return false;
    }
    return true;
}

// Runs once per career. languageStep_ moves on only after a press that went through, so a refused
// press is repeated and the order open, Option4, open, Option0 is kept.
bool CareerAutoplay::ChangeLanguage() {
    if (languageTried_) return true;
    // Open the chooser, take the last language, open it again and come back to the first.
    static const std::string steps[] = {kLanguageOpen, std::string(kLanguageOption) + "4", kLanguageOpen,
                                        std::string(kLanguageOption) + "0"};
    // Without a chooser the errand counts as done; otherwise the main page would wait here until
    // the stage limit.
    if (!GameObject::Find(kLanguageOpen)) {
        languageTried_ = true;
        return true;
    }
    if (languageStep_ < 4 && Click(steps[languageStep_])) ++languageStep_;
    if (languageStep_ < 4) return false;
    languageTried_ = true;
    Log::Info("Career: the language was changed and changed back");
    return true;
}

// claiming_ remembers across frames that the panel was opened. Each call presses at most one claim
// button and then returns, so the rows are looked up afresh after every claim; when no active
// button is left the panel is closed.
bool CareerAutoplay::ClaimAchievements() {
    // The mark on the main page says whether anything waits; the panel then shows what.
    if (!claiming_) {
        if (!Shown(kAchievementsMark)) return true;
        if (Click(kAchievementsButton)) claiming_ = true;
        return false;
    }
    GameObject* list = GameObject::Find(kAchievementsList);
    // A missing list is treated as one without rows, which leads straight to the close button.
    for (Transform* row : list ? list->transform()->children() : std::vector<Transform*>{}) {
        GameObject* claim = Descendant(row->gameObject(), "ClaimButton");
        if (!claim || !claim->activeInHierarchy()) continue;
        if (Click(PathOf(claim))) Log::Info("Career: claimed ", row->gameObject()->name());
        return false;
    }
    if (!Click(kAchievementsClose)) return false;
    claiming_ = false;
    return true;
}

void CareerAutoplay::OnShowroom() {
    GameObject* showroom = GameObject::Find(kShowroom);
    if (!showroom || !showroom->activeInHierarchy()) return;
    auto* s = showroom->GetComponent<VehicleSelection>();
    DatabaseManager* profile = DatabaseManager::instance.get();
    if (!s || !profile) {
        Stop("the showroom has no controller or there is no profile");
        return;
    }
    // 0: the next vehicle not owned yet, when the balance pays for it.
    if (step_ == 0) {
        buyTarget_ = -1;
        // Starts at 1 because the first vehicle is always owned, and ends at the first gap: with 1
        // owned and 2 not, the target is 2. With all owned it stays -1.
        for (int i = 1; i < s->vehicleCount() && buyTarget_ < 0; ++i) {
            if (!s->IsOwned(i)) buyTarget_ = i;
        }
        // Kept after the showroom is left: EarnInStore and WantsHome compare the balance with it.
        // -1 turns both comparisons off.
        nextPrice_ = buyTarget_ >= 0 ? s->prices[std::size_t(buyTarget_)] : -1;
        const bool affordable = buyTarget_ >= 0 && profile->GetCoins() >= s->prices[std::size_t(buyTarget_)];
        step_ = affordable ? 1 : 2;
        return;
    }
    // 1: step to it and buy it.
    if (step_ == 1) {
        if (s->currentVehicle < buyTarget_) {
            if (GameObject* next = Descendant(showroom, "NextButton")) Click(PathOf(next));
        } else if (GameObject* buy = Descendant(showroom, "BuyButton"); buy && Click(PathOf(buy))) {
            ++bought_;
            nextPrice_ = -1;   // seen again on the next visit
            Log::Info("Career: bought ", s->vehicles[std::size_t(buyTarget_)]->name());
            step_ = 2;
        }
        return;
    }
    // 2: the pilot's routes are tuned on the first car, so the career drives that one.
    if (s->currentVehicle > 0) {
        if (GameObject* prev = Descendant(showroom, "PrevButton")) Click(PathOf(prev));
        return;
    }
    // Reached only with vehicle 0 on show, so after a purchase the steps back come first.
    GameObject* select = Descendant(showroom, "SelectButton");
    if (select && Click(PathOf(select))) Enter(Stage::LevelRow);
}

void CareerAutoplay::OnLevelRow() {
    if (!Shown(kLevelPanel)) return;
    GameObject* rowObject = GameObject::Find(kRow);
    UIRect* row = rowObject ? rowObject->GetComponent<UIRect>() : nullptr;
    if (!row) {
        Stop("the level row is missing");
        return;
    }
    // The next level to play is the highest open one.
    const int target = std::clamp(Prefs::GetInt("LevelsUnlocked"), 0, kMaxLevels - 1);
    // The row moves left by 400 units per level, so x = -1200 shows index 3. Rounding lets a row
    // that has not quite settled, say -1180, still count as 3.
    const int shown = int(std::lround(-row->anchoredPosition.x / 400.0f));
    // Scrolls one press at a time until the target is in view, then selects it. The row's objects
    // count from one, so index 3 is Level4.
    if (step_ == 0) {
        if (shown < target) Click(kRowNext);
        else if (shown > target) Click(kRowPrev);
        else if (Click(std::string(kRow) + "/Level" + std::to_string(target + 1))) step_ = 1;
        return;
    }
    if (Click(kDrive)) {
        // Provisional: OnLoading replaces it with the level the game manager reports.
        level_ = target;
        Enter(Stage::Loading);
    }
}

void CareerAutoplay::OnLoading() {
    GameManager* gm = GameManager::instance;
    // LevelDrive reads the manager and its levelInfo when constructed, so it must not be made
    // before both exist.
    if (SceneManager::GetActiveScene().name != "game" || !gm || !gm->levelInfo) return;
    level_ = gm->currentLevel;
    // A fresh drive per level gives each a new pilot, time limit and offer; the seed is the same
    // for all.
    drive_ = std::make_unique<LevelDrive>(seed_);
    Enter(Stage::Playing);
}

void CareerAutoplay::OnPlaying(float dt) {
    // Until the drive reports the end, nothing below runs, so each level is counted and printed
    // exactly once.
    if (!drive_->Tick(dt)) return;
    GameManager* gm = GameManager::instance;
    bool won = false;
    const std::string line = drive_->ResultLine(level_, won);
    ++played_;
    won_ += won;
    lastWon_ = won;
    Tally();
    std::cout << "career " << played_ << "/" << levels_ << ": " << line << std::endl;
    Log::Info("Career: ", line);
    drive_->ReleaseAll();
    // The drive also ends when its time limit runs out. Then no result panel can be expected, so
    // the career stops here, with the level already counted as played.
    if (!gm || !gm->isGameOver) {
        Stop("level " + std::to_string(level_) + " did not end");
        return;
    }
    Enter(Stage::Result);
}

bool CareerAutoplay::WantsHome() const {
    // Home when the balance pays for the price last seen in the showroom or an achievement
    // waits, now and then anyway, after a loss, and always after the last level.
    const bool shopping = nextPrice_ >= 0 && Prefs::GetInt("Coins") >= nextPrice_;
    // An achievement waits when its available key is 1 and its claimed key is still 0; the first
    // such one ends the search.
    bool claim = false;
    for (int i = 0; i < 64 && !claim; ++i) {
        claim = Prefs::GetInt(AchievementsManager::AvailableKey(i)) == 1 &&
                Prefs::GetInt(AchievementsManager::ClaimedKey(i)) == 0;
    }
    // played_ already includes the level just ended, so the regular visits come after the 4th,
    // 8th, 12th and so on.
    return played_ >= levels_ || played_ % 4 == 0 || !lastWon_ || shopping || claim;
}

void CareerAutoplay::OnResult() {
    if (Shown(kRateLater)) {
        Click(kRateLater);
        return;
    }
    const char* panel = lastWon_ ? kWinPanel : kFailPanel;
    // Worked out again each frame, so a balance that grows while the panel is up can still turn
    // NEXT into HOME.
    const std::string button = std::string(panel) + "/Card/" + (WantsHome() ? "HomeButton" : "NextButton");
    if (!Shown(panel)) return;
    // After a rating prompt the win panel's offer is still to take.
    if (lastWon_) {
        // Made on the first frame of the win panel and kept until OnLeaving. While it is busy the
        // stage clock is restarted, so a long offer is not taken for a stuck menu.
        if (!offer_) offer_.emplace();
        if (!offer_->Tick(FrameSeconds())) {
            stageStarted_ = Time::unscaledTimeAsDouble();
            return;
        }
    }
    scene_ = SceneManager::GetActiveScene().name;
    // Noted before the press, which may change the scene. NEXT goes from one "game" scene to
    // another, so only the handle tells the new one from the old.
    sceneHandle_ = SceneManager::GetActiveScene().handle;
    if (Click(button)) Enter(Stage::Leaving);
}

void CareerAutoplay::OnLeaving() {
    // Dropped so that the next won level starts an offer of its own.
    offer_.reset();
    const SceneInfo scene = SceneManager::GetActiveScene();
    if (scene.handle == sceneHandle_) return;
    // From home the whole menu path is walked again; a new game scene skips it and goes straight
    // to loading.
    if (scene.name == "home") Enter(Stage::Home);
    else if (scene.name == "game") Enter(Stage::Loading);
    else Stop("the level left for scene '" + scene.name + "'");
}

} // namespace rs
