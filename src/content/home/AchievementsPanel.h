#pragma once

namespace rs {

class AchievementsManager;
class GameObject;
class Text;
class Transform;

struct AchievementsPanel {
    GameObject* panel = nullptr;          // the list dialog, hidden until opened
    GameObject* openButton = nullptr;     // carries the manager and its notification mark
    AchievementsManager* manager = nullptr;
};

// The achievements dialog (one row per entry of achievements.json with its text, reward, claim
// button and claimed mark) and the button that opens it, placed under `buttonParent`. The
// manager sits on that button, so the mark is brought up to date whenever the page holding the
// button is shown. `coinsText` is the home screen's balance, refreshed after a claim.
AchievementsPanel BuildAchievementsPanel(Transform* canvas, GameObject* openButton, Text* coinsText);

} // namespace rs
