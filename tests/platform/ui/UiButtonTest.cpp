/*
 * Builds small screens, feeds them queued pointer input and checks which buttons report a click.
 * The fixture's clicks list collects button names through a listener that sits on each button, so
 * it falls silent once that button's listeners are removed. Input takes effect when a frame is
 * stepped, so tests that split press and release step between the two. The last part asks
 * ClickAsPlayer for the same clicks and checks the reason it gives when it refuses.
 */
#include <functional>
#include <stdexcept>

#include "UiTestSupport.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

using Strings = std::vector<std::string>;

class UiButton : public UiTest {};

TEST_F(UiButton, ClickRunsEveryActionInOrderAndAddingKeepsEarlierOnes) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Play", canvas->transform(), {640, 360});
    Strings order;
    // Named "second" because the listener that fills clicks is already on the button and runs
    // first.
    b->onClick.AddListener([&] { order.push_back("second"); });
    b->onClick.AddListener([&] { throw std::runtime_error("broken handler"); });
    b->onClick.AddListener([&] { order.push_back("fourth"); });

    Tap({640, 360});
    EXPECT_EQ(clicks, Strings{"Play"});
    EXPECT_EQ(order, (Strings{"second", "fourth"})) << "a throwing action must not stop the later ones";
    EXPECT_TRUE(Log::Contains("broken handler"));

    b->onClick.RemoveAllListeners();
    Tap({640, 360});
    // Still one entry after the second tap, since RemoveAllListeners took the recording listener
    // away as well.
    EXPECT_EQ(clicks, Strings{"Play"});
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(UiButton, ActionsMayClearOrAddWhileTheClickRuns) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Once", canvas->transform(), {640, 360});
    int later = 0;
    b->onClick.AddListener([&] {
        // Clears the list this very action is being called from, so the click must cope with its
        // listeners changing underneath it.
        b->onClick.RemoveAllListeners();
        // The inner lambda refers to the test's local variable, not to the outer closure, so it
        // stays valid after the outer action has been removed.
        b->onClick.AddListener([&] { ++later; });
    });
    Tap({640, 360});
    EXPECT_EQ(clicks, Strings{"Once"});
    EXPECT_EQ(later, 0) << "an action added during a click waits for the next one";
    Tap({640, 360});
    EXPECT_EQ(later, 1);
    // The recorder ran before the list was cleared on the first tap and is gone by the second,
    // hence one entry, not two.
    EXPECT_EQ(clicks, Strings{"Once"});
}

// Each case builds a screen; a tap at the centre must click exactly `expected` ("" = nothing).
struct HitCase {
    // Also becomes the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::function<void(UiTest&, Canvas& low, Canvas& high, std::function<Button*(const char*, Transform*)> make)> build;
    const char* expected;
};

class UiHitTest : public UiButton, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UiHitTest, TopMostShownTargetTakesTheTap) {
    Canvas* low = MakeCanvas("Low", 0);
    Canvas* high = MakeCanvas("High", 5);
    high->SetEnabled(false);   // cases switch it on when they need an overlay
    // All buttons made here share the point that gets tapped, so they overlap and only order and
    // state decide which one is hit.
    auto make = [this](const char* name, Transform* parent) { return MakeButton(name, parent, {640, 360}); };
    GetParam().build(*this, *low, *high, make);
    Tap({640, 360});
    const std::string expected = GetParam().expected;
    EXPECT_EQ(clicks, expected.empty() ? Strings{} : Strings{expected});
}

// Each entry varies one thing that decides the hit. In the first, A and B overlap and the later
// sibling B wins; in the second, B is moved to the front of the sibling list, which puts it
// underneath, and A wins.
INSTANTIATE_TEST_SUITE_P(
    UiCases, UiHitTest,
    ::testing::Values(
        HitCase{"LaterSiblingOnTop",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    make("A", low.transform());
                    make("B", low.transform());
                },
                "B"},
        HitCase{"ReorderedSibling",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    make("A", low.transform());
                    make("B", low.transform())->transform()->SetAsFirstSibling();
                },
                "A"},
        HitCase{"HiddenTopLetsTheOneUnderneathTakeIt",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    make("A", low.transform());
                    make("B", low.transform())->gameObject()->SetActive(false);
                },
                "A"},
        HitCase{"ChildOfHiddenParentNeverHits",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    GameObject* panel = GameObject::Create("Panel", low.transform());
                    panel->AddComponent<UIRect>()->Stretch();
                    make("Inner", panel->transform());
                    // Only the parent is switched off; the button itself is left active, so the
                    // parent's state alone has to keep the tap away.
                    panel->SetActive(false);
                },
                ""},
        HitCase{"NotInteractableSwallowsTheTap",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    make("Under", low.transform());
                    // Locked still takes the hit but does not click, so the button under it gets
                    // nothing either.
                    make("Locked", low.transform())->SetInteractable(false);
                },
                ""},
        HitCase{"LabelInsideButtonClicksIt",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    Button* b = make("Play", low.transform());
                    GameObject* label = GameObject::Create("Label", b->transform());
                    // The label fills the button and lies on top of it, yet the tap has to count
                    // for the button that contains it.
                    label->AddComponent<UIRect>()->Stretch();
                    label->AddComponent<Text>()->SetText("PLAY");
                },
                "Play"},
        HitCase{"ImageWithoutRaycastTargetLetsItThrough",
                [](UiTest&, Canvas& low, Canvas&, auto make) {
                    make("Under", low.transform());
                    Button* top = make("Top", low.transform());
                    // Only the image's flag changes; the button stays enabled and interactable but
                    // no longer catches the tap.
                    top->GetComponent<Image>()->raycastTarget = false;
                },
                "Under"},
        HitCase{"HigherSortingOrderWinsOverLaterCreation",
                [](UiTest&, Canvas& low, Canvas& high, auto make) {
                    // Sorting order 5 beats 0 before creation order matters, so the later Base
                    // loses.
                    high.SetEnabled(true);
                    make("Overlay", high.transform());
                    make("Base", low.transform());   // created later, same place
                },
                "Overlay"},
        HitCase{"PlainImageOnOverlayBlocks",
                [](UiTest&, Canvas& low, Canvas& high, auto make) {
                    high.SetEnabled(true);
                    make("Base", low.transform());
                    GameObject* shade = GameObject::Create("Shade", high.transform());
                    shade->AddComponent<UIRect>()->Stretch();
                    // There is no button here and the flag is left at its default: a bare image is
                    // enough to stop the tap from reaching Base.
                    shade->AddComponent<Image>();
                },
                ""},
        HitCase{"DisabledOverlayCanvasDoesNotBlock",
                [](UiTest&, Canvas& low, Canvas& high, auto make) {
                    // The high canvas stays disabled, as the test body left it, so its higher
                    // order does not count.
                    make("Overlay", high.transform());
                    make("Base", low.transform());
                },
                "Base"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiButton, DestroyedButtonStopsTakingClicksEvenWhilePressed) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Gone", canvas->transform(), {640, 360});
    Input::QueuePointerButton(0, true, {640, 360});
    Step();
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(b->look(), ButtonLook::Pressed);
    // Ref notices that its target is gone, which the raw pointer b cannot do; b must not be used
    // after Destroy.
    Ref<Button> ref = b;
    Destroy(b);
    Step();
    EXPECT_FALSE(ref);
    // The release arrives when the pressed button no longer exists. Neither it nor the fresh tap
    // that follows may produce a click.
    Input::QueuePointerButton(0, false, {640, 360});
    Step();
    Tap({640, 360});
    EXPECT_TRUE(clicks.empty());
}

TEST_F(UiButton, ReleasingElsewhereDoesNotClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeButton("A", canvas->transform(), {300, 360});
    MakeButton("B", canvas->transform(), {900, 360});
    Input::QueuePointerButton(0, true, {300, 360});
    Step();
    // Press and release land on different buttons, so neither A nor B may click.
    Input::QueuePointerButton(0, false, {900, 360});
    Step();
    EXPECT_TRUE(clicks.empty());
    // A tap inside one frame still counts.
    Input::QueuePointerButton(0, true, {900, 360});
    Input::QueuePointerButton(0, false, {900, 360});
    // Both events are handled in this single step, and the release must still find the press that
    // came before it.
    Step();
    EXPECT_EQ(clicks, Strings{"B"});
}

class UiClickAsPlayer : public UiButton {};

// Sets up one target for each refusal, spread along one row so that they do not disturb each
// other, and one button that is free to click.
TEST_F(UiClickAsPlayer, RefusesWithTheReasonOrClicksThroughThePointerPath) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* ok = MakeButton("Ok", canvas->transform(), {200, 200});
    Button* hidden = MakeButton("Hidden", canvas->transform(), {400, 200});
    hidden->gameObject()->SetActive(false);
    Button* locked = MakeButton("Locked", canvas->transform(), {600, 200});
    locked->SetInteractable(false);
    Button* off = MakeButton("Off", canvas->transform(), {800, 200});
    off->SetEnabled(false);
    Button* covered = MakeButton("Covered", canvas->transform(), {1000, 200});
    GameObject* popup = GameObject::Create("Popup", canvas->transform());
    popup->AddComponent<UIRect>()->Stretch();
    popup->AddComponent<Image>();
    // Stays hidden until the end; stretched over the canvas, it would otherwise cover the other
    // targets.
    popup->SetActive(false);
    // Created after Covered at the same point, so it lies on top and is the object named in the
    // refusal.
    UIRect* cover = MakeRect("Cover", canvas->transform(), {1000, 200});
    cover->gameObject()->AddComponent<Image>();
    GameObject* plain = GameObject::Create("Plain", canvas->transform());
    plain->AddComponent<UIRect>();
    // An x of -500 places it beyond the left edge of the screen.
    GameObject* offscreen = MakeButton("Away", canvas->transform(), {-500, 200})->gameObject();

    struct Case {
        GameObject* target;
        const char* refusal;   // fragment; "" = clicks
    };
    const Case cases[] = {
        {hidden->gameObject(), "hidden"},
        {plain, "no button"},
        {locked->gameObject(), "not interactable"},
        {off->gameObject(), "disabled"},
        {covered->gameObject(), "covered by 'Canvas/Cover'"},
        {offscreen, "off the screen"},
        {ok->gameObject(), ""},
    };
    for (const Case& c : cases) {
        // The answer is the reason for refusing, or an empty string when the click went through.
        const std::string answer = ClickAsPlayer(*c.target);
        if (*c.refusal) EXPECT_NE(answer.find(c.refusal), std::string::npos) << c.target->name() << ": " << answer;
        else EXPECT_EQ(answer, "") << c.target->name();
    }
    // One entry also proves that none of the six refused targets clicked.
    EXPECT_EQ(clicks, Strings{"Ok"});

    // Showing a full-screen popup covers even the free button.
    popup->SetActive(true);
    // The popup was created before Cover, so it has to move to the end of the sibling list to lie
    // above everything else on the canvas.
    popup->transform()->SetAsLastSibling();
    EXPECT_NE(ClickAsPlayer(*ok->gameObject()).find("covered by 'Canvas/Popup'"), std::string::npos);
}

} // namespace
} // namespace rs::test
