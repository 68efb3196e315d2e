/*
 * Tests single widgets through their public calls, the inspector and the real pointer: value
 * clamping, change events, mesh rebuilding, drag reports, toast timing and described state.
 * Listeners append to local vectors, so a test checks the order and number of events as well as
 * the final value. Tests without a canvas exercise only a component's own state; those that tap,
 * drag or check positions build one first.
 */
#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "platform/app/Inspector.h"
#include "platform/core/Time.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/Slider.h"

namespace rs::test {
namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

class UiWidget : public UiTest {};

TEST_F(UiWidget, FillAmountStaysBetweenZeroAndOne) {
    Image* image = GameObject::Create("Bar")->AddComponent<Image>();
    // NaN is expected to leave the 1 set just before it, while both infinity and 7 end at the
    // upper limit.
    const struct {
        float in, out;
    } cases[] = {{0.25f, 0.25f}, {-1.0f, 0.0f}, {7.0f, 1.0f}, {1.0f, 1.0f}, {nan, 1.0f}, {inf, 1.0f}};
    for (const auto& c : cases) {
        // Starting from 1 each time keeps one case's result from carrying over into the next.
        image->SetFillAmount(1.0f);
        image->SetFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.out) << c.in;
    }
    // Through the inspector too.
    ASSERT_TRUE(Inspector::Set("Bar:Image.fillAmount", 3.5).ok);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    // The inspector may refuse the value or accept and ignore it; what must hold is that the
    // method stays Horizontal.
    EXPECT_FALSE(Inspector::Set("Bar:Image.fillMethod", 9).ok && image->fillMethod != FillMethod::Horizontal);
    EXPECT_EQ(image->fillMethod, FillMethod::Horizontal);
}

TEST_F(UiWidget, SliderClampsAndReportsOnlyRealChanges) {
    Slider* s = GameObject::Create("Volume")->AddComponent<Slider>();
    std::vector<float> seen;
    s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Events follow the clamped value: 0.5 reports, its repeat does not, 2 becomes 1 and reports,
    // 3 is again 1, -1 becomes 0 and reports. NaN and infinity are both ignored, so the value ends
    // at 0.
    const float inputs[] = {0.5f, 0.5f, 2.0f, 3.0f, -1.0f, nan, inf};
    for (float v : inputs) s->SetValue(v);
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(s->value(), 0.0f);

    seen.clear();
    s->SetMaxValue(10);
    s->SetWholeNumbers(true);
    s->SetValue(3.4f);
    s->SetValue(3.2f);   // same whole number: no event
    s->SetMinValue(5);   // value pulled up into the new range
    // Moves the value without an event, so 7 is missing from the list below.
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(seen, (std::vector<float>{3.0f, 5.0f}));
    EXPECT_EQ(s->value(), 7.0f);
    // Position within the range 5 to 10: (7 - 5) / (10 - 5) = 0.4.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.4f);
}

TEST_F(UiWidget, SliderFollowsThePointerAcrossIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    UIRect* r = MakeRect("Slider", canvas->transform(), {640, 360}, {400, 40});
    Slider* s = r->gameObject()->AddComponent<Slider>();
    // The slider spans x 440 to 840, so 540 is 100 / 400 = 0.25 of the way, and 1000 is held at 1.
    Drag({540, 360}, {1000, 360});   // from a quarter in to past the right end
    EXPECT_EQ(s->value(), 1.0f);
    Tap({540, 360});
    EXPECT_FLOAT_EQ(s->value(), 0.25f);
}

TEST_F(UiWidget, DropdownKeepsAValidIndexAndReportsOnlyRealChanges) {
    Dropdown* d = GameObject::Create("Language")->AddComponent<Dropdown>();
    Text* caption = GameObject::Create("Caption")->AddComponent<Text>();
    d->captionText = caption;
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    // With an empty list the index stays 0 and no event is sent; the list of seen values below
    // starts with 2.
    d->SetValue(3);   // no options yet
    EXPECT_EQ(d->value(), 0);
    d->SetOptions({"English", "Español", "Français", "Deutsch", "Italiano"});
    EXPECT_EQ(caption->text(), "English");
    // With five options the valid indexes are 0 to 4: the second 2 is no change, 9 becomes 4, -4
    // becomes 0, and the last 4 is a change again.
    for (int v : {2, 2, 9, -4, 4}) d->SetValue(v);
    EXPECT_EQ(seen, (std::vector<int>{2, 4, 0, 4}));
    EXPECT_EQ(caption->text(), "Italiano");
    // Index 4 no longer exists, so it drops to the last option, 1, and that counts as a reported
    // change.
    d->SetOptions({"English", "Español"});   // the chosen one is gone
    EXPECT_EQ(d->value(), 1);
    EXPECT_EQ(seen.back(), 1);
    EXPECT_FALSE(Inspector::Set("Language:Dropdown.value", 7).ok && d->value() != 1);
    EXPECT_EQ(d->value(), 1);
}

// Recolours two corners of each glyph's quad and counts its calls, so a test can match the
// effect's runs against the text's rebuilds.
class Gradient : public Behaviour, public MeshModifier {
public:
    Color top = Color::red();
    int runs = 0;
    void ModifyMesh(std::vector<UIVertex>& vertices) override {
        ++runs;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Four vertices make a glyph, and corners 1 and 2 are the upper ones; 0 and 3 keep the
            // text's own colour.
            if (i % 4 == 1 || i % 4 == 2) vertices[i].color = top;
        }
    }
};

TEST_F(UiWidget, TextMeshRebuildsOnlyOnChangeAndEffectsRecolourIt) {
    Canvas* canvas = MakeCanvas("Canvas");
    UIRect* r = MakeRect("Label", canvas->transform(), {640, 360}, {400, 100});
    Text* t = r->gameObject()->AddComponent<Text>();
    auto* gradient = r->gameObject()->AddComponent<Gradient>();
    t->SetText("Coins: 25");
    t->SetFontSize(20);
    t->alignment = TextAlignment::MiddleCenter;
    Canvas::LayoutAll();
    ASSERT_EQ(t->glyphCount(), 8u) << "the space takes room but draws nothing";
    const auto& v = t->vertices();
    // Nine advances of 12 centred in 400: the line starts 346 from the left of the screen.
    EXPECT_FLOAT_EQ(v[0].position.x, 440 + (400 - 9 * 12) / 2.0f);
    EXPECT_EQ(v[0].color, Color::white());
    EXPECT_EQ(v[1].color, Color::red());

    // Setting the same text and reading the vertices again must not rebuild, even with frames in
    // between.
    const uint64_t builds = t->rebuildCount();
    for (int i = 0; i < 3; ++i) {
        Step();
        t->SetText("Coins: 25");
        t->vertices();
    }
    EXPECT_EQ(t->rebuildCount(), builds);
    t->SetText("Coins: 30");
    t->vertices();
    EXPECT_EQ(t->rebuildCount(), builds + 1);
    gradient->top = Color::blue();
    // top is a plain field, so writing it tells the text nothing; the mesh has to be marked dirty
    // for the new colour to show.
    t->SetVerticesDirty();
    EXPECT_EQ(t->vertices()[2].color, Color::blue());
    // The effect was added before the first build, so it must have run exactly once for each
    // rebuild.
    EXPECT_EQ(gradient->runs, int(t->rebuildCount()));

    // The line break draws no glyph, so "c" is the third one and owns vertices 8 to 11.
    t->SetText("ab\nc");
    t->alignment = TextAlignment::UpperLeft;
    ASSERT_EQ(t->glyphCount(), 3u);
    EXPECT_FLOAT_EQ(t->vertices()[8].position.x, 440);   // "c" starts the second line
    // The rectangle's top is 360 + 50 = 410, and a line at font size 20 is 24 high.
    EXPECT_FLOAT_EQ(t->vertices()[9].position.y, 410 - 24);
}

TEST_F(UiWidget, DragAreaReportsBeginMovesAndEnd) {
    Canvas* canvas = MakeCanvas("Canvas");
    UIRect* panel = MakeRect("Turntable", canvas->transform(), {640, 360}, {1280, 720});
    auto* area = panel->gameObject()->AddComponent<DragArea>();
    MakeButton("Inside", panel->transform(), {640, 360});
    std::vector<std::string> events;
    auto note = [&](const char* what) {
        // what is copied because the outer parameter is gone once note returns; events outlives
        // the listeners' use here and is taken by reference.
        return [&, what](Vector2 p) { events.push_back(std::string(what) + " " + std::to_string(int(p.x))); };
    };
    area->onBeginDrag.AddListener(note("begin"));
    area->onDrag.AddListener(note("drag"));
    area->onEndDrag.AddListener(note("end"));
    // Two steps put the moves at 690 and 740. The press at 640 reports nothing; the first move
    // yields both begin and drag, and the release yields end. The drag starts over the button,
    // which must not click.
    Drag({640, 360}, {740, 360}, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"begin 690", "drag 690", "drag 740", "end 740"}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(area->dragging());
}

TEST_F(UiWidget, ToastsQueueAndRunOnUnscaledTime) {
    // Stops game time, so the toasts below can expire only on unscaled time.
    Time::SetTimeScale(0);
    Toast::Show("Not Enough Coins");
    Toast::Show("Reward has added");
    const auto recorded = Recorder::Drain("toasts");
    ASSERT_EQ(recorded.size(), 2u) << "both are recorded when queued";
    EXPECT_EQ(recorded[1]["text"], "Reward has added");
    EXPECT_EQ(Toast::current(), "Not Enough Coins");

    auto frames = [&](float seconds) {
        // Rounds so that a product just under a whole number does not lose a frame.
        for (int i = 0; i < int(std::lround(seconds * 10)); ++i) Step(0.1f);
    };
    // Running totals are 1.9, 2.1 and 4.1 seconds: the first toast is still up, then the second
    // has replaced it, then both are gone.
    frames(1.9f);
    EXPECT_EQ(Toast::current(), "Not Enough Coins");
    frames(0.2f);
    EXPECT_EQ(Toast::current(), "Reward has added");
    frames(2.0f);
    EXPECT_FALSE(Toast::showing());
    EXPECT_EQ(Toast::current(), "");
    EXPECT_EQ(Time::time(), 0.0f);

    // Shown on top of everything without taking the tap meant for the game.
    Toast::Show("Video ad not available at this time");
    Canvas* canvas = MakeCanvas("Canvas", 100);
    MakeButton("Under", canvas->transform(), {640, 132}, {800, 200});
    // The comma runs the layout before the sorted list is read; its front entry is the topmost
    // canvas, which must be the toast's, not the one at 100.
    EXPECT_EQ(Canvas::sorted().empty() ? 0 : (Canvas::LayoutAll(), Canvas::sorted().front()->sortingOrder), Toast::sortingOrder);
    Tap({640, 132});
    EXPECT_EQ(clicks, std::vector<std::string>{"Under"});
    Time::SetTimeScale(1);
}

TEST_F(UiWidget, FindStateShowsWhatEachWidgetShows) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton("Buy", canvas->transform(), {640, 360});
    b->SetInteractable(false);
    b->GetComponent<Image>()->SetFillAmount(0.5f);
    GameObject* label = GameObject::Create("Price", canvas->transform());
    label->AddComponent<Text>()->SetText("Price: 500");
    // Disabling the component must turn off "shown" while the text itself is still reported.
    label->GetComponent<Text>()->SetEnabled(false);
    GameObject* slider = GameObject::Create("Volume", canvas->transform());
    slider->AddComponent<Slider>()->SetValue(0.75f);

    // One state object merges what the Button and the Image on the same object report.
    const auto buy = Inspector::Describe(*b->gameObject())["state"];
    EXPECT_EQ(buy["interactable"], false);
    EXPECT_DOUBLE_EQ(buy["fill"].get<double>(), 0.5);
    EXPECT_EQ(buy["shown"], true);
    const auto price = Inspector::Describe(*label)["state"];
    EXPECT_EQ(price["text"], "Price: 500");
    EXPECT_EQ(price["shown"], false);
    EXPECT_DOUBLE_EQ(Inspector::Describe(*slider)["state"]["value"].get<double>(), 0.75);
}

} // namespace
} // namespace rs::test
