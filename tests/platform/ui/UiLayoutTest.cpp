/*
 * Checks where widgets land on screen and how a scrolled row moves. The first two tests build a
 * canvas and compare its scale, or its widgets' rectangles in screen pixels, with figures worked
 * out by hand. The scroll tests share a fixture whose constructor builds the row without laying it
 * out, so each begins with a layout pass before it reads sizes. Input goes through the pointer
 * helpers, which run whole frames, so hit testing, dragging and clicking are covered together.
 */
#include "UiTestSupport.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollRect.h"

namespace rs::test {
namespace {

class UiLayout : public UiTest {};

struct ScreenCase {
    int width, height;
    // 1 scales the canvas by screen height over reference height, 0 by the width ratio.
    float match;
    ScreenRect corner;   // a 200x100 widget pinned 10 units from the top-right corner
    ScreenRect band;     // a band stretched across the bottom, 20 units in from each side, 50 tall
};

TEST_F(UiLayout, AnchoredWidgetsFollowTheScreenSize) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* c = GameObject::Create("Corner", canvas->transform());
    auto* corner = c->AddComponent<UIRect>();
    corner->SetAnchor({1, 1});
    corner->pivot = {1, 1};
    corner->sizeDelta = {200, 100};
    corner->anchoredPosition = {-10, -10};
    GameObject* b = GameObject::Create("Band", canvas->transform());
    auto* band = b->AddComponent<UIRect>();
    band->anchorMin = {0, 0};
    band->anchorMax = {1, 0};
    band->pivot = {0.5f, 0};
    band->sizeDelta = {-40, 50};

    // Expected values are in pixels after scaling. For 2560x1440 the scale is 1440 / 720 = 2, so
    // the corner widget is 400x200 with a margin of 20: x = 2560 - 20 - 400 = 2140 and y = 1440 -
    // 20 - 200 = 1220.
    const ScreenCase cases[] = {
        {1280, 720, 1.0f, {1070, 610, 200, 100}, {20, 0, 1240, 50}},
        {2560, 1440, 1.0f, {2140, 1220, 400, 200}, {40, 0, 2480, 100}},
        // Wider than the reference, matched on height: same scale, more room across.
        {1920, 720, 1.0f, {1710, 610, 200, 100}, {20, 0, 1880, 50}},
        // Matched on width, a tall screen keeps the width scale.
        {640, 720, 0.0f, {535, 665, 100, 50}, {10, 0, 620, 25}},
    };
    for (const ScreenCase& sc : cases) {
        Screen::SetSize(sc.width, sc.height);
        canvas->matchWidthOrHeight = sc.match;
        // The same canvas serves every case, so the rectangles must be laid out again after the
        // size and match change.
        Canvas::LayoutAll();
        const ScreenRect got = corner->screenRect();
        EXPECT_NEAR(got.x, sc.corner.x, 1e-3) << sc.width << "x" << sc.height;
        EXPECT_NEAR(got.y, sc.corner.y, 1e-3) << sc.width << "x" << sc.height;
        EXPECT_NEAR(got.width, sc.corner.width, 1e-3) << sc.width << "x" << sc.height;
        EXPECT_NEAR(got.height, sc.corner.height, 1e-3) << sc.width << "x" << sc.height;
        EXPECT_NEAR(band->screenRect().x, sc.band.x, 1e-3);
        EXPECT_NEAR(band->screenRect().width, sc.band.width, 1e-3);
        EXPECT_NEAR(band->screenRect().height, sc.band.height, 1e-3);
    }
}

TEST_F(UiLayout, BrokenCanvasSettingsFallBackToTheReference) {
    Canvas* canvas = MakeCanvas("Canvas");
    canvas->referenceResolution = {0, -5};
    canvas->matchWidthOrHeight = std::numeric_limits<float>::quiet_NaN();
    // Both axes are twice the 1280x720 reference, so the expected scale is 2 whatever match value
    // replaces the NaN.
    Screen::SetSize(2560, 1440);
    Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

// The level row: 35 slots of 400 units in a scrolled window, moved by code and by a drag.
class UiScroll : public UiTest {
protected:
    UiScroll() {
        Canvas* canvas = MakeCanvas("Canvas");
        GameObject* view = GameObject::Create("Scroll", canvas->transform());
        viewRect = view->AddComponent<UIRect>();
        viewRect->Stretch();
        view->AddComponent<Image>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* row = GameObject::Create("Content", view->transform());
        content = row->AddComponent<UIRect>();
        content->anchorMin = {0, 0};
        content->anchorMax = {0, 1};
        content->pivot = {0, 0.5f};
        content->sizeDelta = {0, 0};
        group = row->AddComponent<LayoutGroup>();
        scroll->content = content;
        // The centre is left at zero because the layout group places the buttons; 350 wide plus 50
        // spacing makes the 400 unit slot.
        for (int i = 0; i < 35; ++i) MakeButton("Level" + std::to_string(i), row->transform(), {}, {350, 300});
        group->spacing = 50;
    }
    UIRect* viewRect;
    UIRect* content;
    ScrollRect* scroll;
    LayoutGroup* group;
};

TEST_F(UiScroll, ContentGrowsWithItsChildrenAndFollowsItsPosition) {
    Canvas::LayoutAll();
    // Spacing goes between buttons only, so the last one adds none: 35 * 400 - 50 = 13950.
    EXPECT_FLOAT_EQ(content->size().x, 35 * 400 - 50);
    // Looks up by child index, which hiding does not change: level(1) is the same button before
    // and after level(0) is hidden.
    auto level = [&](int i) { return content->transform()->GetChild(std::size_t(i))->gameObject()->GetComponent<UIRect>(); };
    EXPECT_FLOAT_EQ(level(1)->screenRect().x, 400);
    // A hidden button leaves no gap.
    level(0)->gameObject()->SetActive(false);
    Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(content->size().x, 34 * 400 - 50);
    EXPECT_FLOAT_EQ(level(1)->screenRect().x, 0);
    level(0)->gameObject()->SetActive(true);

    // Level5 starts at 5 * 400 = 2000, so moving the row by -2000 puts it at the window's left
    // edge, under the tap at x = 100.
    content->anchoredPosition.x = -400.0f * 5;
    Step();
    EXPECT_FLOAT_EQ(level(5)->screenRect().x, 0);
    Tap({100, 360});
    EXPECT_EQ(clicks, std::vector<std::string>{"Level5"});
}

TEST_F(UiScroll, DragScrollsWithoutClickingAndStopsAtTheEnds) {
    Canvas::LayoutAll();
    Drag({500, 360}, {300, 360});
    EXPECT_TRUE(clicks.empty()) << "a drag that starts on a button must not click it";
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -200);
    // From -200, a move of 900 to the right would give 700; the row is held at 0.
    Drag({300, 360}, {1200, 360});
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "the row's start stays at the window's start";
    Drag({1200, 360}, {-100000, 360}, 2);
    // The far limit is row width less window width: 13950 - 1280 = 12670 to the left.
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -(35 * 400 - 50 - 1280));
}

} // namespace
} // namespace rs::test
