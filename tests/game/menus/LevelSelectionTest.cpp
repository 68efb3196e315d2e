/*
 * Shows a panel of 35 levels under different saved progress and checks which buttons open, which
 * one is highlighted, and what is written back. The tests store their progress keys first, build
 * the panel hidden through MakeSelection, and only then activate it, because the results under
 * test follow from the showing. Locked and Highlighted read the button's child objects instead of
 * the panel's own fields, so they check what a player would see. Clicks come from a shared
 * recording that empties when read, so a test reads it once beforehand to discard earlier sounds.
 */
#include <string>
#include <vector>

#include "game/menus/LevelSelection.h"
#include "game/menus/MenusFixture.h"
#include "platform/core/Transform.h"
#include "platform/media/Animator.h"

namespace rs::test {
namespace {

class LevelSelectionTest : public MenusTest {
protected:
    // The panel hidden, 35 buttons each with its lock and highlight, as the home scene has it.
    LevelSelection* MakeSelection() {
        // The profile and the sound manager are made first, so they already exist when a test
        // shows the panel.
        MakeLongLived();
        LevelSelection* s = Make<LevelSelection>("LevelSelectionPanel", [](LevelSelection& c) {
            c.gameObject()->SetActive(false);
            c.vehicleSelectionPanel = Panel("Showroom");
            c.loadingPanel = Panel("Loading");
            GameObject* row = GameObject::Create("Content", c.transform());
            c.content = row->AddComponent<UIRect>();
            for (int i = 0; i < LevelSelection::kLevelCount; ++i) {
                GameObject* b = GameObject::Create("Level" + std::to_string(i + 1), row->transform());
                c.levelButtons.push_back(b->AddComponent<Button>());
                // Creation order matters here: Locked reads child 0 and Highlighted reads child 1.
                // Swapping these two lines would make both helpers look at the wrong object.
                GameObject::Create("Lock", b->transform());
                GameObject::Create("Highlight", b->transform())->SetActive(false);
                // Texts are numbered by index while object names start at 1, so the button named
                // Level7 goes with "job 6".
                c.objs1.push_back("job " + std::to_string(i));
                c.objs2.push_back("detail " + std::to_string(i));
            }
            c.currentLevelAnimator = std::make_shared<AnimatorController>("Pulse");
            c.objectiveText1 = Label("Objective1");
            c.objectiveText2 = Label("Objective2");
        });
        return s;
    }
    static bool Locked(const LevelSelection& s, int i) {
        return s.levelButtons[std::size_t(i)]->transform()->GetChild(0)->gameObject()->activeSelf();
    }
    static bool Highlighted(const LevelSelection& s, int i) {
        const Button& b = *s.levelButtons[std::size_t(i)];
        // Both signs are required: the highlight object is on and the button itself carries an
        // Animator.
        return b.transform()->GetChild(1)->gameObject()->activeSelf() && b.GetComponent<Animator>() != nullptr;
    }
};

// One table row: the first two fields are written to Prefs, the other three are the expected
// outcome.
struct Opening {
    // This is the last open index, not a count: 4 opens levels 0 to 4, which is five buttons.
    int unlocked;
    int stored;            // "CurrentLevel"
    int chosen;            // level highlighted
    bool achievement4, achievement6;
};

TEST_F(LevelSelectionTest, ShowingOpensTheUnlockedLevelsAndScrollsToTheChosenOne) {
    // The rows sit on both sides of the limits. Unlocked 3 leaves achievement 4 off and 4 raises
    // it; achievement 6 is still off at 4 and on at 14. A stored level is pulled into the open
    // range: 9 with 3 open gives 3, -4 gives 0, and 99 gives 34.
    const std::vector<Opening> cases{
        {0, 0, 0, false, false},  {4, 3, 3, true, false},   {14, 7, 7, true, true},
        {34, 34, 34, true, true}, {3, 9, 3, false, false},  // stored level past the open ones
        {2, -4, 0, false, false}, {-3, 0, 0, false, false}, {500, 99, 34, true, true},
    };
    for (const Opening& c : cases) {
        // Without the wipe, the achievement keys raised by the row with 34 would still be set when
        // the next row expects them off.
        Prefs::DeleteAll();
        Prefs::SetInt("LevelsUnlocked", c.unlocked);
        Prefs::SetInt("CurrentLevel", c.stored);
        LevelSelection* s = MakeSelection();
        s->gameObject()->SetActive(true);
        // Indexes run from 0 to 34, so -3 still opens level 0 and 500 opens the whole row without
        // running past its end.
        const int open = std::clamp(c.unlocked, 0, 34);
        for (int i = 0; i < LevelSelection::kLevelCount; ++i) {
            EXPECT_EQ(s->levelButtons[std::size_t(i)]->interactable(), i <= open) << c.unlocked << " level " << i;
            EXPECT_EQ(Locked(*s, i), i > open) << c.unlocked << " level " << i;
            EXPECT_EQ(Highlighted(*s, i), i == c.chosen) << c.unlocked << " level " << i;
        }
        EXPECT_EQ(s->currentLevel, c.chosen);
        // The row moves 400 to the left per level: level 7 puts it at -2800.
        EXPECT_EQ(s->content->anchoredPosition.x, -400.0f * float(c.chosen));
        EXPECT_EQ(s->objectiveText1->text(), "job " + std::to_string(c.chosen));
        EXPECT_EQ(s->objectiveText2->text(), "detail " + std::to_string(c.chosen));
        EXPECT_EQ(Prefs::GetInt("Achievement4Available"), int(c.achievement4)) << c.unlocked;
        EXPECT_EQ(Prefs::GetInt("Achievement6Available"), int(c.achievement6)) << c.unlocked;
        // In the row with 3 open and 9 stored, the panel shows level 3 while the key keeps 9.
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), c.stored) << "only SelectLevel writes the level";
        Destroy(s->gameObject());
        Destroy(DatabaseManager::instance->gameObject());
        Destroy(SoundManager::instance->gameObject());
        // The frame lets the destroyed objects go before the next row builds its own set.
        Frames(1);
    }
}

TEST_F(LevelSelectionTest, AClaimedAchievementIsNeverRaisedAgain) {
    Prefs::SetInt("LevelsUnlocked", 14);
    Prefs::SetInt("Achievement4Claimed", 1);
    Prefs::SetInt("Achievement6Claimed", 1);
    MakeSelection()->gameObject()->SetActive(true);
    // Checking for the key is stricter than reading its value, since even a stored 0 would fail.
    // The same 14 unlocked raises both achievements when they are unclaimed.
    EXPECT_FALSE(Prefs::HasKey("Achievement4Available"));
    EXPECT_FALSE(Prefs::HasKey("Achievement6Available"));
}

TEST_F(LevelSelectionTest, ThePopInScalesEveryButtonOneStepAFrame) {
    Prefs::SetInt("LevelsUnlocked", 5);
    LevelSelection* s = MakeSelection();
    const auto scales = [&] {
        std::vector<float> out;
        for (const Ref<Button>& b : s->levelButtons) out.push_back(b->transform()->localScale().x);
        return out;
    };
    // The second pass shows that a finished animation starts over from 0 when the panel is shown
    // again.
    for (int pass = 0; pass < 2; ++pass) {
        s->gameObject()->SetActive(true);
        EXPECT_EQ(scales(), std::vector<float>(35, 0.0f)) << "the row starts from nothing";
        std::vector<float> seen;
        for (int frame = 0; frame < 20; ++frame) {
            Frames(1);
            seen.push_back(s->levelButtons[0]->transform()->localScale().x);
            EXPECT_EQ(scales(), std::vector<float>(35, seen.back())) << "all buttons alike";
        }
        // The scale climbs by 0.1 to 1.2 at index 11, falls to 0.8 at index 15, returns to 1.0 at
        // index 17 and then holds.
        const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                          1.1f, 1.2f, 1.1f, 1.0f, 0.9f, 0.8f, 0.9f, 1.0f, 1.0f, 1.0f};
        for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_FLOAT_EQ(seen[k], expected[k]) << "frame " << k;
        // Hiding midway stops it; the next showing starts again from 0.
        s->gameObject()->SetActive(false);
    }
    s->gameObject()->SetActive(true);
    Frames(5);
    s->gameObject()->SetActive(false);
    Frames(5);
    // Five frames bring the scale to 0.5. The five frames after hiding leave it there, so hiding
    // neither finishes nor resets the animation.
    EXPECT_FLOAT_EQ(s->levelButtons[0]->transform()->localScale().x, 0.5f);
}

TEST_F(LevelSelectionTest, CheckingALevelMovesTheHighlightWithoutSoundOrSaving) {
    Prefs::SetInt("LevelsUnlocked", 10);
    Prefs::SetInt("CurrentLevel", 2);
    LevelSelection* s = MakeSelection();
    s->gameObject()->SetActive(true);
    Clicks();
    s->CheckLevel(2);
    EXPECT_TRUE(Highlighted(*s, 2));
    s->CheckLevel(6);
    Frames(1);   // the old animation player goes at the end of the frame
    EXPECT_FALSE(Highlighted(*s, 2));
    EXPECT_TRUE(Highlighted(*s, 6));
    EXPECT_EQ(s->objectiveText1->text(), "job 6");
    EXPECT_EQ(s->currentLevel, 6);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 2);
    EXPECT_EQ(Clicks(), 0);

    // Backing out and coming back keeps the choice.
    s->Back();
    EXPECT_TRUE(s->vehicleSelectionPanel->activeSelf());
    EXPECT_EQ(Clicks(), 1);
    s->gameObject()->SetActive(true);
    // Level 6 gives -400 * 6 = -2400. The stored level is still 2, which would give -800, so the
    // panel's own choice wins over the key on a later showing.
    EXPECT_EQ(s->content->anchoredPosition.x, -2400.0f);
    EXPECT_TRUE(Highlighted(*s, 6));
}

TEST_F(LevelSelectionTest, SelectLevelStoresTheChoiceBeforeLoading) {
    Prefs::SetInt("LevelsUnlocked", 10);
    LevelSelection* s = MakeSelection();
    s->gameObject()->SetActive(true);
    s->CheckLevel(4);
    Clicks();
    s->SelectLevel();
    EXPECT_TRUE(s->loadingPanel->activeSelf());
    // CheckLevel alone leaves this key untouched, so the 4 must come from SelectLevel.
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
    EXPECT_EQ(Clicks(), 1);
}

} // namespace
} // namespace rs::test
