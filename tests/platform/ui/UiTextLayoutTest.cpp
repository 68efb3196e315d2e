// Word wrapping and best fit: the line breaks a player sees, with the fixed 0.6 advance (a font
// size of 20 advances 12 pixels a glyph, lines 24 apart) and with a font's own measure.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"

namespace rs::test {

namespace {

class UiTextLayout : public UiTest {
protected:
    ~UiTextLayout() override { Text::SetAdvanceMeasure(nullptr); }

    Text* Label(std::string_view text, Vector2 size, int fontSize = 20) {
        Canvas* canvas = MakeCanvas("Canvas");
        UIRect* r = MakeRect("Label", canvas->transform(), {640, 360}, size);
        Text* t = r->gameObject()->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        Canvas::LayoutAll();
        return t;
    }
    static std::vector<std::string> Lines(Text& t) {
        std::vector<std::string> out;
        for (const Text::Line& l : t.lines()) out.push_back(t.text().substr(l.begin, l.end - l.begin));
        return out;
    }
};

using Strings = std::vector<std::string>;

TEST_F(UiTextLayout, WrapBreaksAtSpacesAndInsideWordsTooLongForALine) {
    struct Case {
        const char* text;
        float width;
        Strings lines;
    };
    const Case cases[] = {
        // 10 glyphs of 12 pixels a line.
        {"park in bay five now", 120, {"park in", "bay five", "now"}},
        {"exactly10! next", 120, {"exactly10!", "next"}},
        {"a  lot   of spaces", 120, {"a  lot", "of spaces"}},
        {"supercalifragilistic", 120, {"supercalif", "ragilistic"}},
        {"two\n\nparagraphs of text", 120, {"two", "", "paragraphs", "of text"}},
        {"Größe über Maß", 72, {"Größe", "über", "Maß"}},   // glyphs, not bytes
        {"", 120, {""}},
    };
    Text* t = Label("", {120, 400});
    t->wrap = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->SetText(c.text);
        t->GetComponent<UIRect>()->sizeDelta = {c.width, 400};
        Canvas::LayoutAll();
        EXPECT_EQ(Lines(*t), c.lines);
        for (const Text::Line& l : t->lines()) EXPECT_LE(l.width, c.width + 0.5f);
        EXPECT_TRUE(t->fitsRect());
    }
}

TEST_F(UiTextLayout, WithoutWrapALabelKeepsItsLinesAndReportsTheOverflow) {
    Text* t = Label("park in bay five now", {120, 100});
    EXPECT_EQ(Lines(*t), Strings{"park in bay five now"});
    EXPECT_FALSE(t->fitsRect());
    EXPECT_FLOAT_EQ(t->textBounds().width, 240);
    t->wrap = true;
    EXPECT_TRUE(t->fitsRect());
    ASSERT_EQ(t->glyphCount(), 16u);
    // "bay" starts the second line at the left edge, 24 pixels below the first.
    const auto& v = t->vertices();
    EXPECT_FLOAT_EQ(v[6 * 4].position.x, 580);
    EXPECT_FLOAT_EQ(v[6 * 4 + 1].position.y, v[1].position.y - 24);
}

TEST_F(UiTextLayout, BestFitShrinksToTheLargestSizeThatFitsAndNoFurther) {
    Text* t = Label("Drive into wash bay 1 and stop on the marked spot", {300, 60}, 40);
    t->wrap = true;
    t->bestFit = true;
    t->minFontSize = 12;
    ASSERT_TRUE(t->fitsRect());
    const int fitted = t->shownFontSize();
    EXPECT_LT(fitted, 40);
    // One size up would not fit: the rule is "largest that fits", not "some size that fits".
    t->bestFit = false;
    t->SetFontSize(fitted + 1);
    EXPECT_FALSE(t->fitsRect());
    t->SetFontSize(fitted);
    EXPECT_TRUE(t->fitsRect());

    // Short text keeps its size; text that cannot fit stops at the floor.
    t->bestFit = true;
    t->SetFontSize(40);
    t->SetText("Go");
    EXPECT_EQ(t->shownFontSize(), 40);
    t->SetText(std::string(400, 'x'));
    EXPECT_EQ(t->shownFontSize(), 12);
    EXPECT_FALSE(t->fitsRect());
}

TEST_F(UiTextLayout, BestFitWithoutWrapShrinksOneLineToTheWidth) {
    Text* t = Label("GET 1000 COINS - VIDEO", {300, 80}, 40);
    t->bestFit = true;
    EXPECT_EQ(t->lines().size(), 1u);
    // 22 glyphs at 0.6 of the size inside 300 pixels: size 22.
    EXPECT_EQ(t->shownFontSize(), 22);
    EXPECT_TRUE(t->fitsRect());
}

TEST_F(UiTextLayout, AFontsMeasureReplacesTheFixedAdvanceAndRelaysOutLabels) {
    Text* t = Label("iiii wwww", {100, 200});
    t->wrap = true;
    EXPECT_EQ(Lines(*t), (Strings{"iiii", "wwww"}));   // 108 pixels at the fixed advance
    // A narrow "i" and a wide "w", as a real font has them.
    Text::SetAdvanceMeasure([](char32_t cp, float size) { return cp == U'i' ? size * 0.25f : size * 0.75f; });
    EXPECT_EQ(Lines(*t), (Strings{"iiii wwww"}));      // 20 + 15 + 60 = 95
    EXPECT_FLOAT_EQ(t->lines()[0].width, 95);
    // A broken measure falls back to the fixed advance instead of laying out garbage.
    Text::SetAdvanceMeasure([](char32_t, float) { return -1.0f; });
    EXPECT_EQ(Lines(*t), (Strings{"iiii", "wwww"}));
}

} // namespace

} // namespace rs::test
