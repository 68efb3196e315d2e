/*
 * Runs the row of level buttons and remembers which level is chosen. Awake takes the starting
 * level from the profile, and every enabling then refreshes the locks, scrolls the row to the
 * choice and plays the pop-in. Choosing another level changes only currentLevel and what is shown;
 * the profile learns of it in SelectLevel, just before the game scene loads.
 */
#include "game/menus/LevelSelection.h"

#include <algorithm>

#include "game/menus/MenuPanels.h"
#include "game/profile/DatabaseManager.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"
#include "platform/store/Prefs.h"

namespace rs {

// A running total gives the scales: twelve steps up to 12, four down to 8, two up to 10, 18 in
// all. The ups and downs must add up to 10, because PopIn leaves the buttons at the last value.
std::vector<int> LevelSelection::PopInSteps() {
    std::vector<int> steps;
    int tenths = 0;
    for (int k = 0; k < 12; ++k) steps.push_back(tenths += 1);
    for (int k = 0; k < 4; ++k) steps.push_back(tenths -= 1);
    for (int k = 0; k < 2; ++k) steps.push_back(tenths += 1);
    return steps;
}

// The result is the index of the last open level, not a count: 4 opens levels 0 to 4. Without a
// profile only level 0 is open. A value beyond the row is returned as it is, so a caller that uses
// it as an index must cap it, as Awake does.
int LevelSelection::Unlocked() const {
    DatabaseManager* profile = MenuPanels::Profile("LevelSelection", "the unlocked levels");
    const int stored = profile ? profile->GetLevelsUnlocked() : 0;
    if (stored < 0) {
        // Level 0 is always open; a negative count would lock the player out of the game.
        Log::Error("LevelSelection: stored LevelsUnlocked ", stored, " is negative; only level 0 is open");
        return 0;
    }
    return stored;
}

// Returns null for a level outside the row, an unset button or a button with too few children, so
// callers need to test only the pointer.
GameObject* LevelSelection::Mark(int level, std::size_t child) const {
    if (level < 0 || level >= int(levelButtons.size())) return nullptr;
    Button* button = levelButtons[std::size_t(level)].get();
    if (!button || button->transform()->childCount() <= child) return nullptr;
    return button->transform()->children()[child]->gameObject();
}

void LevelSelection::Awake() {
    // The max keeps last at 0 for an empty row; otherwise it would be -1 and the clamp below would
    // get an upper bound under its lower one.
    const int last = std::max(int(levelButtons.size()), 1) - 1;
    const int stored = [] {
        DatabaseManager* profile = MenuPanels::Profile("LevelSelection", "the level last played");
        return profile ? profile->GetCurrentLevel() : 0;
    }();
    const int open = std::min(Unlocked(), last);
    // With 35 buttons, 6 as the highest open level and 9 stored, open is 6 and level 6 is chosen.
    // The corrected value is not written back here.
    currentLevel = std::clamp(stored, 0, open);
    if (currentLevel != stored) {
        Log::Error("LevelSelection: stored CurrentLevel ", stored, " is outside the open levels 0..", open,
                   "; level ", currentLevel, " is chosen instead");
    }
    Highlight(currentLevel, true);
}

void LevelSelection::OnEnable() {
    CheckUnlockLevels();
    // Shifts the row left by one slot for each level before the chosen one: level 3 gives -1200.
    if (UIRect* row = content.get()) row->anchoredPosition.x = -kSlotWidth * float(currentLevel);
    else Log::Warning("LevelSelection: content is not set");
    ShowObjective(currentLevel);
}

void LevelSelection::CheckUnlockLevels() {
    const int unlocked = Unlocked();
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        const bool open = int(i) <= unlocked;
        if (Button* button = levelButtons[i].get()) button->SetInteractable(open);
        if (GameObject* lock = Mark(int(i), 0)) lock->SetActive(!open);
    }
    StartCoroutine(PopIn());
    // The row may be opened many times, so an achievement is offered only while its claimed flag
    // is 0; a claimed one is not offered again from here. The limits are level indexes: 4 means
    // the fifth level is open.
    if (unlocked >= 4 && Prefs::GetInt("Achievement4Claimed") == 0) Prefs::SetInt("Achievement4Available", 1);
    if (unlocked >= 14 && Prefs::GetInt("Achievement6Claimed") == 0) Prefs::SetInt("Achievement6Available", 1);
}

void LevelSelection::SetScale(float s) {
    for (const Ref<Button>& button : levelButtons) {
        if (Button* b = button.get()) b->transform()->SetLocalScale({s, s, s});
    }
}

Routine LevelSelection::PopIn() {
    // Counted in tenths so the row ends at exactly 1.
    SetScale(0.0f);
    for (int tenths : PopInSteps()) {
        co_await wait;
        SetScale(float(tenths) / 10.0f);
    }
}

// Switching on adds a new Animator each time, so every switch on must be matched by a switch off
// before the same button is lit again.
void LevelSelection::Highlight(int level, bool on) {
    if (GameObject* mark = Mark(level, 1)) mark->SetActive(on);
    else Log::Warning("LevelSelection: level button ", level, " has no highlight");
    if (level < 0 || level >= int(levelButtons.size()) || !levelButtons[std::size_t(level)]) return;
    GameObject* button = levelButtons[std::size_t(level)]->gameObject();
    if (on) {
        auto* player = button->AddComponent<Animator>();
        player->SetController(currentLevelAnimator);
    } else if (Animator* player = button->GetComponent<Animator>()) {
        Destroy(player);
    }
}

// A level without a line gives an empty text, which clears the objective of the level shown
// before.
void LevelSelection::ShowObjective(int level) {
    const auto line = [level](const std::vector<std::string>& lines) {
        return level >= 0 && level < int(lines.size()) ? lines[std::size_t(level)] : std::string();
    };
    MenuPanels::SetText(objectiveText1, line(objs1), "LevelSelection", "objectiveText1");
    MenuPanels::SetText(objectiveText2, line(objs2), "LevelSelection", "objectiveText2");
}

void LevelSelection::CheckLevel(int i) {
    // Leaving early for the level already chosen also keeps Highlight from adding a second
    // Animator to its button.
    if (i == currentLevel) return;
    if (i < 0 || i >= int(levelButtons.size())) {
        Log::Warning("LevelSelection: CheckLevel(", i, ") is not a level of the row");
        return;
    }
    // The old mark must go out before currentLevel changes, as the old index is lost afterwards.
    Highlight(currentLevel, false);
    currentLevel = i;
    Highlight(currentLevel, true);
    ShowObjective(currentLevel);
}

void LevelSelection::SelectLevel() {
    MenuPanels::Show(loadingPanel, true, "LevelSelection", "loadingPanel");
    if (DatabaseManager* profile = MenuPanels::Profile("LevelSelection", "the chosen level")) {
        // Stored before the load starts, so the choice is in the profile by the time the game
        // scene runs. Without a profile the scene still loads.
        profile->SetCurrentLevel(currentLevel);
    }
    StartCoroutine(MenuPanels::LoadSceneWithBar("game", loadingSlider));
    MenuPanels::Click();
}

void LevelSelection::Back() {
    MenuPanels::Show(vehicleSelectionPanel, true, "LevelSelection", "vehicleSelectionPanel");
    // Switching off the whole object means the next opening passes through OnEnable, which reads
    // the unlocked levels afresh.
    gameObject()->SetActive(false);
    MenuPanels::Click();
}

void LevelSelection::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("vehicleSelectionPanel", vehicleSelectionPanel);
    visitor.Field("loadingPanel", loadingPanel);
    visitor.Field("levelButtons", levelButtons);
    visitor.Field("content", content);
    visitor.ReadOnly("currentLevelAnimator", currentLevelAnimator ? currentLevelAnimator->name() : std::string());
    visitor.Field("objectiveText1", objectiveText1);
    visitor.Field("objectiveText2", objectiveText2);
    visitor.Field("objs1", objs1);
    visitor.Field("objs2", objs2);
    visitor.Field("currentLevel", currentLevel);
    visitor.ReadOnly("wait", wait.seconds);
    visitor.Field("loadingSlider", loadingSlider);
}

} // namespace rs
