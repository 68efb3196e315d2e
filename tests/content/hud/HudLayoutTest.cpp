// The gameplay interface at the screen sizes players have, from 4:3 to 21:9: every shown label
// and control lies on screen, no two of them overlap (a label inside its own button is fine),
// and every label's text fits its rectangle. One screen state at a time, as the player sees it.

#include <string>
#include <utility>
#include <vector>

#include "content/ContentTestSupport.h"
#include "content/data/LevelData.h"
#include "content/hud/SwipeHint.h"
#include "game/gameplay/GameManager.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace rs::test {
namespace {

// A snapshot of one shown element. The rectangle is copied when collected, so a new layout or
// screen size calls for collecting again.
struct Element {
    std::string path;
    GameObject* object;
    ScreenRect rect;
    Text* text;   // null for a control without a label of its own
};

// Walks up to the root and puts each parent's name in front, giving for example Canvas/PausePanel.
// The result serves only to name elements in failure messages.
std::string PathOf(GameObject* o) {
    std::string path = o->name();
    for (Transform* t = o->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// Starts at the parent, so an object does not count as its own ancestor.
bool IsAncestor(GameObject* a, GameObject* b) {
    for (Transform* t = b->transform()->parent(); t; t = t->parent()) {
        if (t->gameObject() == a) return true;
    }
    return false;
}

// Shown labels with text, and shown controls, under `root`.
void Collect(GameObject* root, std::vector<Element>& out) {
    // An inactive object hides everything below it, so the whole branch is dropped here.
    if (!root->activeInHierarchy()) return;
    auto* rect = root->GetComponent<UIRect>();
    Text* text = root->GetComponent<Text>();
    bool control = false;
    for (const auto& c : root->components()) {
        // A control is an enabled behaviour that also handles the pointer, hence the two casts.
        // Several such components on one object still make a single element.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && dynamic_cast<PointerHandler*>(c.get()) && b->enabled()) control = true;
    }
    const bool label = text && text->shown() && !text->text().empty();
    // An object that is neither label nor control adds nothing itself, but its children are still
    // visited below.
    if (rect && (label || control)) out.push_back({PathOf(root), root, rect->screenRect(), label ? text : nullptr});
    for (Transform* child : root->transform()->children()) Collect(child->gameObject(), out);
}

// Width and height come out negative when the rectangles lie apart. Both must exceed half a pixel,
// so rounding at shared edges is forgiven: one ending at 100 and another starting at 99.7 share
// 0.3 and do not overlap.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0.5f && h > 0.5f;
}

// Loads a level, brings the interface into one chosen state and measures what is shown. The usual
// order is screen size, ShowOnly, then ExpectClean.
class HudLayout : public GameSceneContentTest {
protected:
    void LoadLevel(int level) {
        Prefs::SetInt("Mode", 1);
        Prefs::SetInt("LevelsUnlocked", 34);
        Prefs::SetInt("CurrentLevel", level);
        Prefs::SetInt("CurrentVehicle", 0);
        ASSERT_TRUE(SceneManager::LoadScene("game"));
        Frames(3);
        manager = GameManager::instance;
        ASSERT_NE(manager, nullptr);
        canvas = GameObject::Find("Canvas");
        ASSERT_NE(canvas, nullptr);
    }
    // By path under the canvas, hidden objects too.
    GameObject* Child(const std::string& path) {
        GameObject* o = canvas;
        // Takes one path segment per round. For A/B the segments are 0 to 1 and 2 to 3; start then
        // becomes 4, past the size of 3, and the loop ends. A missing segment makes o null and
        // stops it early.
        for (std::size_t start = 0; o && start <= path.size();) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            const std::string name = path.substr(start, end - start);
            GameObject* next = nullptr;
            for (Transform* child : o->transform()->children()) {
                // With several children of the same name the last one wins, as the loop does not
                // break.
                if (child->gameObject()->name() == name) next = child->gameObject();
            }
            o = next;
            start = end + 1;
        }
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Shows exactly the canvas children named, each with the descendants listed switched on.
    void ShowOnly(const std::vector<std::string>& panels, const std::vector<std::string>& alsoShown = {}) {
        // Every direct child of the canvas is set, so panels from an earlier state go off. Deeper
        // objects keep their flags unless listed, and listing one does not switch on its parents.
        for (Transform* child : canvas->transform()->children()) {
            GameObject* o = child->gameObject();
            o->SetActive(std::find(panels.begin(), panels.end(), o->name()) != panels.end());
        }
        for (const std::string& path : alsoShown) {
            if (GameObject* o = Child(path)) o->SetActive(true);
        }
        // The layout runs last, so rectangles read afterwards match the new state and the current
        // screen size.
        Canvas::LayoutAll();
    }

    // Uses EXPECT throughout, so one run reports every misplaced element in a state instead of
    // stopping at the first.
    void ExpectClean(const std::string& state) {
        std::vector<Element> shown;
        Collect(canvas, shown);
        // Read on each call, so the size must be set and the canvas laid out beforehand.
        const ScreenRect screen{0, 0, float(Screen::width()), float(Screen::height())};
        for (const Element& e : shown) {
            const ScreenRect& r = e.rect;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= screen.width + 0.5f && r.yMax() <= screen.height + 0.5f)
                << state << ": " << e.path << " leaves the screen";
            if (e.text) {
                EXPECT_TRUE(e.text->fitsRect()) << state << ": \"" << e.text->text() << "\" runs out of " << e.path;
            }
        }
        // Starting j after i tests each pair once and keeps an element from being compared with
        // itself.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Element &a = shown[i], &b = shown[j];
                // Nested elements overlap by design, such as a label inside its button. Siblings
                // get no such exemption, even under a common parent.
                if (IsAncestor(a.object, b.object) || IsAncestor(b.object, a.object)) continue;
                EXPECT_FALSE(Overlap(a.rect, b.rect)) << state << ": " << a.path << " overlaps " << b.path;
            }
        }
    }

    // Both pointers belong to the scene loaded last; LoadLevel must run before the other helpers
    // and refreshes them on each load.
    GameManager* manager = nullptr;
    GameObject* canvas = nullptr;
};

// Width over height is about 1.33, 1.78 and 2.37, covering the narrow end, the middle and the wide
// end.
const std::pair<int, int> screens[] = {{800, 600}, {1280, 720}, {2560, 1080}};

// Loads one level and then steps through 13 interface states at 3 sizes, 39 checks in all, without
// reloading between them.
TEST_F(HudLayout, EveryScreenStateHoldsFromFourThreeToTwentyOneNine) {
    LoadLevel(5);
    // The labels as long as play makes them.
    manager->levelInfoText->SetText("Get repaired at the repair yard");
    manager->infoText->SetText("Not enough coins for the ticket");
    manager->hitText->SetText("2 / 2");
    // The largest value of a signed 32-bit integer, and so the widest coin count of that type a
    // label could have to hold.
    manager->coinsTextGameplay->SetText("2147483647");
    manager->timerText->SetText("00:00");
    manager->coinsEarnedText->SetText("Coins Earned: 2147483647");
    manager->levelCompleteRewardText->SetText("Level Complete Reward: 100000");
    manager->coinsTextGameComplete->SetText("Total Coins: 2147483647");
    manager->coinsTextGameover->SetText("Coins: 2147483647");

    // Pairs a panel with the descendants to switch on. Three entries share GameplayPanel, and only
    // their extras tell them apart.
    const std::vector<std::pair<std::string, std::vector<std::string>>> states = {
        {"GameplayPanel", {"GameplayPanel/ParkingBar", "GameplayPanel/InfoBox", "GameplayPanel/DriveControls/Arrows"}},
        {"GameplayPanel", {"GameplayPanel/DriveControls/SteeringWheel"}},
        {"GameplayPanel", {"PayButton"}},
        {"FuelBar", {}},
        {"ObjectivePanel", {}},
        {"CleaningOptionPanel", {}},
        {"PaintPanel", {"PaintPanel/DragArea/TutorialHand"}},
        {"FreeStickerPanel", {}},
        {"NotEnoughCoinsPanel", {}},
        {"PausePanel", {}},
        {"MissionFailPanel", {}},
        {"MissionCompletePanel", {}},
        {"RateUsPanel", {}},
    };
    for (auto [w, h] : screens) {
        // The size comes before ShowOnly, whose layout pass then works with it.
        Screen::SetSize(w, h);
        for (const auto& [panel, extras] : states) {
            std::vector<std::string> panels = {panel};
            // The pay button and the fuel bar show over the driving screen.
            if (panel == "GameplayPanel" && extras == std::vector<std::string>{"PayButton"}) panels.push_back("PayButton");
            if (panel == "FuelBar") panels = {"FuelBar"};
            if (panel == "PaintPanel") panels = {"PaintPanel"};
            ShowOnly(panels, extras);
            // Arrows and wheel take turns; the one not asked for stays hidden.
            if (panel == "GameplayPanel") {
                // True only for the entry whose single extra is the steering wheel. With PayButton
                // as the extra it is false, so the arrows return.
                const bool wheel = extras.size() == 1 && extras[0].find("SteeringWheel") != std::string::npos;
                Child("GameplayPanel/DriveControls/Arrows")->SetActive(!wheel);
                // Set both ways each time, because ShowOnly leaves unlisted descendants alone and
                // the wheel would otherwise stay on in the states that follow.
                Child("GameplayPanel/DriveControls/SteeringWheel")->SetActive(wheel);
                // ShowOnly laid the canvas out before this switch, so a second pass is needed
                // ahead of the measuring.
                Canvas::LayoutAll();
            }
            ExpectClean(std::to_string(w) + "x" + std::to_string(h) + " " + panel +
                        (extras.empty() ? "" : " + " + extras.back()));
        }
    }
}

TEST_F(HudLayout, TheObjectiveCardHoldsEveryLevelsObjective) {
    LoadLevel(0);
    const std::vector<LevelData>& levels = ShippedLevels();
    ASSERT_EQ(levels.size(), std::size_t(LevelData::kCount));
    // Finds the objective with the most characters; on a tie the first is kept, because the
    // comparison is strict.
    std::size_t longest = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].levelObjective.size() > levels[longest].levelObjective.size()) longest = i;
    }
    ShowOnly({"ObjectivePanel"});
    Text* objective = manager->objectiveText.get();
    ASSERT_NE(objective, nullptr);
    for (auto [w, h] : screens) {
        Screen::SetSize(w, h);
        Canvas::LayoutAll();
        for (const LevelData& level : levels) {
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " level " + std::to_string(level.index));
            objective->SetText(level.levelObjective);
            EXPECT_TRUE(objective->fitsRect()) << level.levelObjective;
            // Fitting alone is not enough, since a text shrunk far enough would fit as well. The
            // size actually shown must stay at 22 or above.
            EXPECT_GE(objective->shownFontSize(), 22) << "readable on a phone";
        }
        // The full overlap check runs once per screen size, with the longest objective standing
        // for the rest.
        objective->SetText(levels[longest].levelObjective);
        ExpectClean("objective of level " + std::to_string(longest));
        // Guards the test itself: if the longest text took one line, wrapping would go untested.
        EXPECT_GE(objective->lines().size(), 2u) << "the longest objective wraps";
    }
}

TEST_F(HudLayout, TheFailPanelSaysWhyTheLevelWasLost) {
    // Each code passed to MissionFail is paired with its sentence: 0 for crashes, 1 for time
    // running out.
    const std::pair<int, std::string> reasons[] = {{0, "Two crashes: the car is out!"}, {1, "Time is up!"}};
    for (const auto& [reason, text] : reasons) {
        // Loaded anew for each reason, so the second failure does not start from a level already
        // lost.
        LoadLevel(3);
        manager->MissionFail(reason);
        // The panel does not open at once; 70 frames at 60 a second allow a little over one second
        // for it.
        Frames(70);
        ASSERT_TRUE(manager->missionFailPanel->activeInHierarchy());
        ASSERT_TRUE(manager->failReasonText);
        EXPECT_EQ(manager->failReasonText->text(), text);
        for (auto [w, h] : screens) {
            Screen::SetSize(w, h);
            ShowOnly({"MissionFailPanel"});
            ExpectClean(std::to_string(w) + "x" + std::to_string(h) + " fail panel, reason " + std::to_string(reason));
        }
        // Puts the size back before the next reason loads its level, so both start from the same
        // screen.
        Screen::SetSize(1280, 720);
    }
}

// The makeover's hint: the hand sweeps to and fro beside its caption, never over the words.
TEST_F(HudLayout, TheSwipeHintsHandNeverCoversItsCaption) {
    LoadLevel(6);
    for (auto [w, h] : screens) {
        Screen::SetSize(w, h);
        ShowOnly({"PaintPanel"}, {"PaintPanel/DragArea/TutorialHand"});
        auto* hint = Child("PaintPanel/DragArea/TutorialHand")->GetComponent<SwipeHint>();
        ASSERT_NE(hint, nullptr);
        UIRect* hand = hint->hand.get();
        ASSERT_NE(hand, nullptr);
        // The resting position is saved, because the loop moves the real hand and not a copy.
        const float start = hand->anchoredPosition.x;
        // Samples both ends and the middle of the sweep. With a start of 10 and a reach of 100,
        // the hand is tried at 10, 60 and 110.
        for (float phase : {0.0f, 0.5f, 1.0f}) {
            hand->anchoredPosition.x = start + phase * hint->reach;
            // Moving the anchor does not update the screen rectangle by itself, so the layout runs
            // before each measurement.
            Canvas::LayoutAll();
            const ScreenRect caption = Child("PaintPanel/DragArea/TutorialHand/Caption")->GetComponent<UIRect>()->screenRect();
            EXPECT_FALSE(Overlap(hand->screenRect(), caption)) << w << "x" << h << ", hand at " << phase << " of its sweep";
        }
        // Without this the next screen size would begin at the far end and sweep a full reach too
        // far.
        hand->anchoredPosition.x = start;
    }
    // The screen size outlives the loop, so it is set back to 1280 by 720 at the end.
    Screen::SetSize(1280, 720);
}

} // namespace
} // namespace rs::test
