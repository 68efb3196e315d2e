/*
 * Checks when SceneSignature::Of repeats its number and when it gives a new one, since a kept
 * picture can be reused only while the number holds. The fixture builds a small scene, Now() takes
 * its signature at a fixed size and quality, and the main test walks a table of changes, comparing
 * the signature before and after each. The changes are not undone, so the order of the table is
 * part of the test. A separate test covers the choice of anti-aliasing and the recognition of
 * software renderers by name.
 */
#include <functional>
#include <memory>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"
#include "platform/media/FrameAntiAliasing.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/SceneSignature.h"
#include "platform/media/Texture.h"

namespace rs::test {
namespace {

// A showroom in little: a camera, a sun, a floor and two cars of which one is shown.
class SceneSignatureTest : public EngineTest {
protected:
    SceneSignatureTest() {
        camera = GameObject::Create("Camera")->AddComponent<Camera>();
        camera->transform()->SetPosition({0, 2, -8});
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        floor = Make("Floor", Color::gray());
        car = Make("Car", Color::red());
        other = Make("Other", Color::blue());
        // The second car starts hidden so that a later case can swap it in for the first.
        other->gameObject()->SetActive(false);
    }
    // The render settings are global, and the fog case flips one of them, so they are put back for
    // the tests that follow.
    ~SceneSignatureTest() override { RenderSettings::Reset(); }
    // Each object gets its material from its own Create call, so a case can recolour the car
    // without touching the floor or the other car.
    static MeshRenderer* Make(const char* name, const Color& color) {
        auto* object = GameObject::Create(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({2, 1, 4}));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(Material::Create(name, ShaderKind::Opaque, color));
        return renderer;
    }
    // Size and quality stay constant here, so a difference between two calls can come only from
    // the scene.
    uint64_t Now() { return signature.Of(1280, 720, 3); }

    SceneSignature signature;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    MeshRenderer *floor = nullptr, *car = nullptr, *other = nullptr;
};

TEST_F(SceneSignatureTest, AStillSceneKeepsItsSignatureAndEveryVisibleChangeMovesIt) {
    const uint64_t still = Now();
    EXPECT_EQ(Now(), still) << "nothing changed: the kept picture is reused";
    // Writing the current value back shows that the signature follows the values and not the
    // number of writes.
    RenderSettings::SetAmbientLight(RenderSettings::ambientLight());
    EXPECT_EQ(Now(), still) << "a value set to what it was is no change";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one scene and their effects pile up. The last one relies on
    // the swap just before it having hidden the car, so new cases belong ahead of that pair.
    const std::vector<Case> cases = {
        {"the turntable turns", [&] { car->transform()->Rotate({0, 0.5f, 0}); }},
        {"the orbit camera moves", [&] { camera->transform()->SetPosition({0.01f, 2, -8}); }},
        {"the camera's field of view", [&] { camera->fieldOfView += 1; }},
        {"a repaint", [&] { car->sharedMaterial()->color = Color::green(); }},
        {"a texture's pixels", [&] {
             auto texture = std::make_shared<Texture>(2, 2, Color32(255, 255, 255, 255));
             car->sharedMaterial()->mainTexture = texture;
             // Assigning the texture would already satisfy the outer check, so a second baseline
             // is taken after it to prove that the pixel write alone moves the signature. The
             // ASSERT leaves only this lambda, not the whole test.
             const uint64_t before = Now();
             texture->SetPixel(0, 0, Color32(0, 0, 0, 255));
             ASSERT_NE(Now(), before);
         }},
        {"the mesh is rebuilt", [&] { car->GetComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({2, 1, 5})); }},
        {"a renderer switched off", [&] { floor->SetEnabled(false); }},
        {"the sun turns", [&] { sun->transform()->Rotate({1, 0, 0}); }},
        {"the fog comes in", [&] { RenderSettings::SetFog(!RenderSettings::fog()); }},
        {"particles", [&] {
             auto* ps = GameObject::Create("Spray")->AddComponent<ParticleSystem>();
             // Emitting at once gives the new system live particles to draw, without waiting for a
             // frame.
             ps->Emit(3);
         }},
        {"the showroom swaps the shown vehicle", [&] { car->gameObject()->SetActive(false), other->gameObject()->SetActive(true); }},
        {"the hidden car is repainted", [&] {
             // Repainting the hidden car must leave the signature alone, but the outer loop still
             // expects a change from each case. Turning the visible car afterwards supplies it.
             const uint64_t before = Now();
             car->sharedMaterial()->color = Color::black();
             EXPECT_EQ(Now(), before) << "what is not drawn does not count";
             other->transform()->Rotate({0, 0.5f, 0});
         }},
    };
    for (const Case& c : cases) {
        const uint64_t before = Now();
        c.change();
        EXPECT_NE(Now(), before) << c.what;
    }
    // This baseline comes after all the changes, so the three comparisons below differ from it in
    // nothing but the arguments to Of.
    const uint64_t after = Now();
    EXPECT_EQ(signature.Of(1280, 720, 3), after);
    EXPECT_NE(signature.Of(800, 600, 3), after) << "a resized window";
    EXPECT_NE(signature.Of(1280, 720, 2), after) << "another quality level";
}

TEST(FrameAntiAliasingTest, MultisamplingOnAGraphicsCardAndTheSmoothingPassOnTheCpu) {
    struct Case {
        int quality;
        bool software;
        FrameAntiAliasing expected;
    };
    // Quality 3 gives {4, false} on a graphics card and {0, true} in software, so the two methods
    // are never combined. Quality 2 keeps {2, false} on the card but gets neither in software, and
    // quality 1 gets neither on both.
    for (const Case& c : {Case{3, false, {4, false}}, Case{2, false, {2, false}}, Case{1, false, {0, false}},
                          Case{3, true, {0, true}}, Case{2, true, {0, false}}, Case{1, true, {0, false}}}) {
        EXPECT_EQ(FrameAntiAliasing::For(c.quality, c.software), c.expected) << c.quality << " " << c.software;
    }
    EXPECT_TRUE(FrameAntiAliasing::IsSoftwareRasteriser("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_TRUE(FrameAntiAliasing::IsSoftwareRasteriser("Software Rasterizer"));
    EXPECT_TRUE(FrameAntiAliasing::IsSoftwareRasteriser("Google SwiftShader"));
    // A hardware driver can mention LLVM in its name too, just as the first software string does,
    // so matching on that word alone would misjudge this card. An empty name counts as hardware.
    EXPECT_FALSE(FrameAntiAliasing::IsSoftwareRasteriser("AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)"));
    EXPECT_FALSE(FrameAntiAliasing::IsSoftwareRasteriser(""));
}

} // namespace
} // namespace rs::test
