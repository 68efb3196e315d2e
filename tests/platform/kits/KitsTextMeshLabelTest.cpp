/*
 * Tests a label that turns text into a mesh of glyph quads, covering quad counts and placement by
 * anchor, then when the mesh is rebuilt and how odd input is handled. Each test changes public
 * fields on the label, then reads the result either straight from its accessors or, after frames
 * have run, from the mesh filter beside it on the same object.
 */
#include "platform/core/EngineTestSupport.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"

namespace rs::test {
namespace {

class KitsTextMeshLabel : public EngineTest {
protected:
    KitsTextMeshLabel() {
        object = GameObject::Create("PriceTag");
        filter = object->AddComponent<MeshFilter>();
        label = object->AddComponent<TextMeshLabel>();
        label->characterSize = 1.0f;
    }
    GameObject* object = nullptr;
    MeshFilter* filter = nullptr;
    TextMeshLabel* label = nullptr;
};

TEST_F(KitsTextMeshLabel, OneQuadPerVisibleGlyphPlacedByTheAnchor) {
    label->text = "$ 50\n7";
    label->color = Color::yellow();
    const auto& mesh = label->mesh();
    // The space yields no glyph but still takes its 0.6 of width: four quads give 16 vertices and
    // 8 triangles.
    EXPECT_EQ(label->glyphs(), (std::vector<char32_t>{U'$', U'5', U'0', U'7'}));
    EXPECT_EQ(mesh->vertexCount(), 16u);
    EXPECT_EQ(mesh->triangleCount(), 8u);
    EXPECT_EQ(mesh->colors().front(), Color32(Color::yellow()));

    // Block 4 x 0.6 = 2.4 wide, 2 lines of 1.2 tall; corner and centre anchors.
    const struct {
        TextAnchor anchor;
        Vector3 min, max;
    } cases[] = {
        {TextAnchor::UpperLeft, {0, -2.4f, 0}, {2.4f, -0.2f, 0}},
        {TextAnchor::MiddleCenter, {-1.2f, -1.2f, 0}, {1.2f, 1.0f, 0}},
        {TextAnchor::LowerRight, {-2.4f, 0, 0}, {0, 2.2f, 0}},
    };
    for (const auto& c : cases) {
        label->anchor = c.anchor;
        // No frame runs after the anchor changes, so mesh() itself must return up-to-date
        // geometry.
        const Bounds b = label->mesh()->bounds();
        SCOPED_TRACE(int(c.anchor));
        EXPECT_NEAR((b.min() - c.min).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR((b.max() - c.max).magnitude(), 0.0f, 1e-4f);
    }
}

TEST_F(KitsTextMeshLabel, RebuildsOnlyOnChangeAndFeedsTheFilter) {
    label->text = "100";
    Frames(1);
    EXPECT_EQ(filter->sharedMesh(), label->mesh());
    // Read after the first frame, so the initial build is not counted as a change.
    const uint64_t builds = label->rebuildCount();
    Frames(5);
    EXPECT_EQ(label->rebuildCount(), builds);
    label->text = "200";
    Frames(1);
    EXPECT_EQ(label->rebuildCount(), builds + 1);

    // Nothing to show: an empty mesh, not a crash; broken UTF-8 shows a stand-in glyph.
    label->characterSize = -3;
    EXPECT_EQ(label->mesh()->vertexCount(), 0u);
    label->characterSize = 1;
    // The literal is split because a hex escape would swallow the B as another digit.
    label->text = std::string("A\xff") + "B";
    EXPECT_EQ(label->glyphs(), (std::vector<char32_t>{U'A', U'\uFFFD', U'B'}));
    label->text = "\xc3\xa9";   // é
    EXPECT_EQ(label->glyphs(), (std::vector<char32_t>{U'\u00e9'}));
}

} // namespace
} // namespace rs::test
