/*
 * Checks the colours a gradient effect writes into text vertices. Most cases pass hand-made quads
 * straight to ModifyMesh, which recolours the vector in place, so no frame is needed. The last
 * test attaches the effect to a real label and reads the colours back after an engine frame and
 * again after Refresh. Colours are compared as Color32, in whole steps from 0 to 255.
 */
#include "game/stations/StationsFixture.h"
#include "game/stations/TextGradient.h"
#include "platform/ui/Text.h"

namespace rs::test {
namespace {

// Supplies a quad of known extent, which sets the range the gradient is spread over, and a
// conversion for comparing vertex colours as Color32.
class Gradient : public StationsTest {
protected:
    // One glyph quad: bottom-left, top-left, top-right, bottom-right, from y 0 to 100.
    static std::vector<UIVertex> Quad(float x0 = 0, float y0 = 0, float x1 = 100, float y1 = 100) {
        std::vector<UIVertex> v(4);
        v[0].position = {x0, y0};
        v[1].position = {x0, y1};
        v[2].position = {x1, y1};
        v[3].position = {x1, y0};
        return v;
    }
    static Color32 C(const UIVertex& v) { return Color32(v.color); }
};

// The expected colours follow position / 100 - offset, held between 0 and 1, as the share of
// StartColor. At 25 with no offset, red is 0.25 * 255 = 63.75, so 64, and blue is 191. With offset
// 0.5 the top reaches only 0.5, giving 128 of each; with -0.5 the bottom already starts at 0.5 and
// everything from 50 up is full red.
TEST_F(Gradient, BlendsEndAtTheBottomOrLeftToStartAtTheTopOrRightShiftedByOffset) {
    const Color32 red(255, 0, 0), blue(0, 0, 255);
    struct Case {
        TextGradient::Type type;
        float offset;
        // Paired by index with want, so both lists need the same length.
        std::vector<float> along;   // extra vertices at these coordinates (0..100)
        std::vector<Color32> want;  // their colours
    } cases[] = {
        {TextGradient::Type::Vertical, 0.0f, {0, 50, 100}, {blue, Color32(128, 0, 128), red}},
        {TextGradient::Type::Horizontal, 0.0f, {0, 25, 100}, {blue, Color32(64, 0, 191), red}},
        // The lower half all EndColor, then the ramp over the upper half reaches only halfway.
        {TextGradient::Type::Vertical, 0.5f, {0, 25, 50, 100}, {blue, blue, blue, Color32(128, 0, 128)}},
        {TextGradient::Type::Vertical, -0.5f, {0, 50, 100}, {Color32(128, 0, 128), red, red}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        TextGradient* g = Make<TextGradient>("Label", [&](TextGradient& t) {
            t.GradientType = c.type;
            t.Offset = c.offset;
            t.StartColor = red;
            t.EndColor = blue;
        });
        // The four corners fix the extent at 0 to 100 on both axes; the sampled vertices follow
        // from index 4.
        std::vector<UIVertex> v = Quad();
        for (float a : c.along) {
            UIVertex extra;
            // The other coordinate is held at 37, so a blend along the wrong axis would give every
            // sample the same colour and fail.
            extra.position = c.type == TextGradient::Type::Vertical ? Vector2(37, a) : Vector2(a, 37);
            v.push_back(extra);
        }
        g->ModifyMesh(v);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(C(v[4 + i]), c.want[i]) << c.along[i];
    }
}

TEST_F(Gradient, ZeroExtentPaintsStartColorAndAnInactiveEffectLeavesTheMeshAlone) {
    TextGradient* g = Make<TextGradient>("Label", [](TextGradient& t) {
        t.StartColor = Color32(10, 200, 30);
        t.EndColor = Color32(0, 0, 0);
        t.Offset = 0.3f;
    });
    // Top and bottom are both at 40, so a position relative to the height would divide by zero.
    // Every vertex must get StartColor, whatever the Offset of 0.3.
    std::vector<UIVertex> flat = Quad(0, 40, 100, 40);   // no height at all
    g->ModifyMesh(flat);
    for (const UIVertex& v : flat) EXPECT_EQ(C(v), Color32(10, 200, 30));

    // A mesh without vertices has no extent to measure; it must pass through and stay empty.
    std::vector<UIVertex> empty;
    g->ModifyMesh(empty);
    EXPECT_TRUE(empty.empty());

    g->SetEnabled(false);
    std::vector<UIVertex> quad = Quad();
    g->ModifyMesh(quad);
    // White is the colour the vertices had before the call, so it shows nothing was written.
    for (const UIVertex& v : quad) EXPECT_EQ(v.color, Color::white());

    // A NaN Offset (a bad stored value) reads as no offset, with a warning.
    g->SetEnabled(true);
    // The same quad is reused with the effect back on. Top-left must be pure StartColor and
    // bottom-left pure EndColor, the full ramp of a zero offset, with one warning for the one
    // call.
    g->Offset = std::numeric_limits<float>::quiet_NaN();
    g->ModifyMesh(quad);
    EXPECT_EQ(C(quad[1]), Color32(10, 200, 30));
    EXPECT_EQ(C(quad[0]), Color32(0, 0, 0));
    EXPECT_EQ(WarningsContaining("Offset"), 1u);
}

TEST_F(Gradient, RecoloursALabelWheneverItsMeshIsRebuilt) {
    Text* text = nullptr;
    TextGradient* g = nullptr;
    {
        BuildScope build;
        GameObject* label = GameObject::Create("Label");
        text = label->AddComponent<Text>();
        text->SetText("AB\nCD");
        g = label->AddComponent<TextGradient>();
        g->StartColor = Color32(255, 255, 255);
        g->EndColor = Color32(0, 0, 0);
    }
    // One frame lets the label build its mesh, with the effect applied to it.
    Step();
    const std::vector<UIVertex>& v = text->vertices();
    // Four letters at four vertices each; the line break adds none.
    ASSERT_EQ(v.size(), 16u);
    // Finds the extent of both lines together: the ramp runs from the bottom of the lower line to
    // the top of the upper one, not once per line.
    float low = v[0].position.y, high = low;
    for (const UIVertex& x : v) {
        low = std::min(low, x.position.y);
        high = std::max(high, x.position.y);
    }
    for (const UIVertex& x : v) {
        // Exact float comparison works here because low and high were copied from these same
        // vertices.
        if (x.position.y == low) {
            EXPECT_EQ(Color32(x.color), Color32(0, 0, 0));
        } else if (x.position.y == high) {
            EXPECT_EQ(Color32(x.color), Color32(255, 255, 255));
        }
    }
    // Changing the effect from code and refreshing recolours the same text.
    g->StartColor = Color32(255, 0, 0);
    // No frame runs after this, so the new colour must show in the vertices read next. The earlier
    // high still applies because the text and its layout have not changed.
    g->Refresh();
    for (const UIVertex& x : text->vertices()) {
        if (x.position.y == high) {
            EXPECT_EQ(Color32(x.color), Color32(255, 0, 0));
        }
    }
}

} // namespace
} // namespace rs::test
