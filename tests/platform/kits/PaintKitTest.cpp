#include <memory>

#include "platform/kits/PaintAtlas.h"
#include "platform/kits/PaintBrush.h"
#include "platform/kits/PaintCanvas.h"
#include "platform/kits/PaintScreenPainter.h"
#include "platform/kits/PaintSticker.h"
#include "platform/kits/PaintStickerArt.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/UiTestSupport.h"

namespace rs::test {
namespace {

const Color32 kBlue(0, 0, 255, 255);
const Color32 kRed(255, 0, 0, 255);

// A blue box in front of the main camera, made paintable, and a brush with its screen painter.
class PaintKit : public UiTest {
protected:
    PaintKit() {
        GameObject* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();

        car = GameObject::Create("Car");
        car->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({2, 1, 4}, Color(0, 0, 1, 1)));
        car->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Car"));
        canvas = PaintCanvas::MakePaintable(*car, 64);

        GameObject* tool = GameObject::Create("Brush");
        brush = tool->AddComponent<PaintBrush>();
        brush->color = Color(1, 0, 0, 1);
        brush->radius = 3;
        painter = tool->AddComponent<PaintScreenPainter>();
    }

    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The texel the camera ray through `screen` shows, sampled the way the GL renderer does:
    // uv (0, 0) is the bottom-left texel, and texture row 0 is the top row.
    Color32 TexelUnder(Vector2 screen) const {
        PaintHit hit;
        EXPECT_TRUE(canvas->Raycast(camera->ScreenPointToRay({screen.x, screen.y, 0}), hit));
        const int w = canvas->texture()->width(), h = canvas->texture()->height();
        const int x = int(hit.uv.x * float(w));
        const int row = h - 1 - int(hit.uv.y * float(h));
        return canvas->texture()->GetPixel(x, row);
    }
    void Press(Vector2 at) {
        Input::QueuePointerButton(0, true, at);
        Step();
    }
    void MoveTo(Vector2 at) {
        Input::QueuePointerMove(at);
        Step();
    }
    void Release(Vector2 at) {
        Input::QueuePointerButton(0, false, at);
        Step();
    }

    Camera* camera = nullptr;
    GameObject* car = nullptr;
    PaintCanvas* canvas = nullptr;
    PaintBrush* brush = nullptr;
    PaintScreenPainter* painter = nullptr;
};

TEST_F(PaintKit, CopyIsUnwrappedWithItsColourBakedIn) {
    ASSERT_NE(canvas, nullptr);
    const Mesh& mesh = *car->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_EQ(mesh.uv().size(), mesh.vertexCount());
    for (const Color32& c : mesh.colors()) ASSERT_EQ(c, Color32(255, 255, 255, 255)) << "colour lives in the texture";
    EXPECT_EQ(car->GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture, canvas->texture());
    // Every face of the box shows its blue through the texture, wherever the ray lands.
    EXPECT_EQ(TexelUnder(ScreenOf({0, 0, -2})), kBlue);
    EXPECT_EQ(TexelUnder(ScreenOf({0.6f, 0.3f, -2})), kBlue);

    // Nothing to unwrap: a clear error, no canvas.
    GameObject* bare = GameObject::Create("Bare");
    EXPECT_EQ(PaintCanvas::MakePaintable(*bare), nullptr);
}

// Parts under the outer skin face the same ways and share its tiles: whatever order they were
// built in, the texture shows the outside. (A grey inner block built after a red body once
// turned the whole car grey.)
TEST(PaintAtlasTest, TheOutermostFaceKeepsItsColourInASharedTile) {
    const Color32 grey(128, 128, 128, 255);
    for (bool innerFirst : {false, true}) {
        MeshBuilder b;
        if (innerFirst) b.AddBox({1.0f, 0.8f, 3.0f}, Color(grey));
        b.AddBox({1.8f, 1.2f, 4.0f}, Color::red());
        if (!innerFirst) b.AddBox({1.0f, 0.8f, 3.0f}, Color(grey));
        const PaintAtlas::Result r = PaintAtlas::Unwrap(*b.Build("Car"), 32);
        int red = 0, inner = 0;
        for (const Color32& c : r.texture->pixels()) {
            red += c == kRed;
            inner += c == grey;
        }
        EXPECT_GT(red, 0);
        EXPECT_EQ(inner, 0) << (innerFirst ? "inner block built first" : "inner block built last");
    }
}

TEST_F(PaintKit, StrokePaintsUnderTheRayAndBumpsTheTextureVersion) {
    const Vector2 centre = ScreenOf({0, 0, -2});
    const Vector2 aside = ScreenOf({0.7f, 0.3f, -2});
    const uint64_t before = canvas->texture()->version();
    EXPECT_FALSE(brush->strokeInProgress());

    Press(centre);
    EXPECT_TRUE(brush->strokeInProgress());
    EXPECT_GT(canvas->texture()->version(), before) << "the renderer must see the change";
    EXPECT_EQ(TexelUnder(centre), kRed);
    EXPECT_EQ(TexelUnder(aside), kBlue) << "a small dab stays where it landed";
    // Round on the face, though the face is twice as wide as it is tall.
    for (const Vector3 inside : {Vector3(0.07f, 0, -2), Vector3(0, 0.07f, -2)}) {
        EXPECT_EQ(TexelUnder(ScreenOf(inside)), kRed) << inside;
    }
    for (const Vector3 outside : {Vector3(0.13f, 0, -2), Vector3(0, 0.13f, -2)}) {
        EXPECT_EQ(TexelUnder(ScreenOf(outside)), kBlue) << outside;
    }

    // Dragging draws a line up to the new point.
    const Vector2 half{(centre.x + aside.x) / 2, (centre.y + aside.y) / 2};
    MoveTo(aside);
    EXPECT_EQ(TexelUnder(aside), kRed);
    EXPECT_EQ(TexelUnder(half), kRed);
    Release(aside);
    EXPECT_FALSE(brush->strokeInProgress());

    // The other facings are untouched: the far side of the box is still blue.
    const PaintTile back = PaintAtlas::TileRect(4, 192, 128);
    EXPECT_EQ(canvas->texture()->GetPixel((back.x0 + back.x1) / 2, (back.y0 + back.y1) / 2), kBlue);
}

TEST_F(PaintKit, PressOffTheCarPaintsNothing) {
    const uint64_t before = canvas->texture()->version();
    Press({5, 5});
    EXPECT_FALSE(brush->strokeInProgress());
    Release({5, 5});
    EXPECT_EQ(canvas->texture()->version(), before);
}

TEST_F(PaintKit, CanPaintOffIgnoresInputUntilANewPressAfterItComesBack) {
    const Vector2 centre = ScreenOf({0, 0, -2});
    const uint64_t before = canvas->texture()->version();
    painter->SetCanPaint(false);
    Press(centre);
    MoveTo(ScreenOf({0.5f, 0, -2}));
    EXPECT_FALSE(brush->strokeInProgress());
    EXPECT_EQ(canvas->texture()->version(), before);

    // Switched back on mid-press (a view drag ended): the held finger still does not paint.
    painter->SetCanPaint(true);
    MoveTo(centre);
    EXPECT_EQ(canvas->texture()->version(), before);
    Release(centre);
    Press(centre);
    EXPECT_GT(canvas->texture()->version(), before);

    // Switching off mid-stroke ends the stroke at once.
    painter->SetCanPaint(false);
    EXPECT_FALSE(brush->strokeInProgress());
    const uint64_t cut = canvas->texture()->version();
    MoveTo(ScreenOf({0.5f, 0, -2}));
    EXPECT_EQ(canvas->texture()->version(), cut);
}

TEST_F(PaintKit, StickerStampsOnceWherePressedAndDraggingDoesNotSmear) {
    painter->SetEnabled(false);
    GameObject* tool = GameObject::Create("Sticker");
    auto* sticker = tool->AddComponent<PaintSticker>();
    sticker->image = PaintStickerArt::Star(32, Color32(255, 204, 30));
    sticker->size = 20;
    tool->AddComponent<PaintScreenPainter>();

    const Vector2 centre = ScreenOf({0, 0, -2});
    Press(centre);
    EXPECT_TRUE(sticker->strokeInProgress());
    EXPECT_EQ(TexelUnder(centre), Color32(255, 204, 30)) << "the star's heart is solid";
    const uint64_t stamped = canvas->texture()->version();
    MoveTo(ScreenOf({0.6f, 0.2f, -2}));
    EXPECT_EQ(canvas->texture()->version(), stamped);
    Release(centre);
    EXPECT_FALSE(sticker->strokeInProgress());

    // Upright on the face: a sticker whose top half is green shows green above its centre.
    auto half = std::make_shared<Texture>(8, 8, Color32(0, 0, 0, 0));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) half->SetPixel(x, y, Color32(0, 255, 0, 255));
    }
    sticker->image = half;
    sticker->size = 16;
    const Vector2 low = ScreenOf({-0.5f, -0.2f, -2});
    Press(low);
    Release(low);
    EXPECT_EQ(TexelUnder(ScreenOf({-0.5f, -0.12f, -2})), Color32(0, 255, 0, 255));
    EXPECT_EQ(TexelUnder(ScreenOf({-0.5f, -0.28f, -2})), kBlue);
}

TEST(PaintStickerArtTest, EveryStickerHasInkAndClearCorners) {
    const auto set = PaintStickerArt::DefaultSet(48);
    ASSERT_EQ(set.size(), PaintStickerArt::DefaultNames().size());
    for (const auto& image : set) {
        ASSERT_EQ(image->width(), 48);
        int inked = 0;
        for (const Color32& c : image->pixels()) inked += c.a > 0;
        EXPECT_GT(inked, 48 * 48 / 10) << image->name;
        EXPECT_EQ(image->GetPixel(0, 0).a, 0) << image->name;
    }
}

TEST_F(PaintKit, LockedToolButtonRefusesAndChildZeroIsItsLock) {
    GameObject* object = GameObject::Create("Sticker3");
    GameObject* lock = GameObject::Create("Lock", object->transform());
    GameObject::Create("Text", object->transform());
    auto* button = object->AddComponent<PaintToolButton>();
    int picked = 0;
    button->onSelect.Add([&picked] { ++picked; });

    button->Lock();
    EXPECT_TRUE(button->locked());
    EXPECT_EQ(button->lockMark(), lock);
    EXPECT_TRUE(lock->activeSelf());
    button->Click();
    EXPECT_EQ(picked, 0);

    button->Unlock();
    EXPECT_FALSE(lock->activeSelf());
    button->Click();
    EXPECT_EQ(picked, 1);
}

} // namespace
} // namespace rs::test
