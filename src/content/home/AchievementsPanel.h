#pragma once

namespace rs {

class AchievementsManager;
class Button;
class GameObject;
class Text;
class Transform;

struct AchievementsPanel {
    GameObject* panel = nullptr;   // the list dialog, hidden until opened
    AchievementsManager* manager = nullptr;
};

// The achievements dialog: one row per entry of achievements.json with its text, reward, claim
// button and claimed mark. The manager sits on the main page's button that opens it, so its
// notification mark is brought up to date whenever the main page is shown, and again when the
// dialog closes. `coinsText` is the main page's balance, refreshed after a claim.
AchievementsPanel BuildAchievementsPanel(Transform* canvas, Button* openButton, GameObject* notification,
                                         Text* coinsText);

} // namespace rs
