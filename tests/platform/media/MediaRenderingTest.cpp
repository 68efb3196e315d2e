/*
 * Exercises materials, mesh filters, cameras, lights and fog settings on real game objects,
 * without drawing an image. Materials and meshes follow the same pattern: the shared accessor
 * exposes the common asset, while the instance accessor makes a private copy on first use and
 * returns that copy afterwards. Camera tests mostly work by round trip, turning pixels into rays
 * or world points and projecting them back, so the expected pixels depend on the screen size set
 * beforehand. Screen and fog values are static and outlive the objects, which is why the fixture
 * resets them.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Screen.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"

namespace rs::test {
namespace {

class MediaRendering : public EngineTest {
protected:
    ~MediaRendering() override {
        Screen::SetSize(1280, 720);
        RenderSettings::Reset();
    }
    // Gives each object a 2-unit box, so its local half extents are 1 on every axis. The material
    // pointer is moved into the renderer, leaving no extra reference behind; the use count checked
    // in the sharing test relies on that.
    static MeshRenderer* MakeRenderer(const char* name, std::shared_ptr<Material> material) {
        auto* object = GameObject::Create(name);
        object->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box({2, 2, 2}));
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }
};

TEST_F(MediaRendering, SharedMaterialChangesEveryUserAndMaterialMakesAPrivateCopy) {
    auto paint = Material::Create("CarPaint", ShaderKind::Opaque, Color::red());
    MeshRenderer* a = MakeRenderer("a", paint);
    MeshRenderer* b = MakeRenderer("b", paint);

    // Writing through the shared pointer edits the asset itself, so b changes without being
    // touched.
    a->sharedMaterial()->color = Color::blue();
    EXPECT_EQ(b->sharedMaterial()->color, Color::blue()) << "one asset, every renderer sees the change";

    // The first call to material() copies the asset and switches this renderer to the copy. Code
    // that only wants to read should use sharedMaterial(), or the renderer stops following later
    // changes to the asset.
    const std::shared_ptr<Material> own = a->material();
    ASSERT_NE(own, paint);
    EXPECT_EQ(own->color, Color::blue()) << "the copy starts as the shared one";
    EXPECT_EQ(own->name, "CarPaint (Instance)");
    // Setting "_Color" by name reaches the same value as the color field, and here it must land in
    // the copy alone.
    own->SetColor("_Color", Color::green());
    EXPECT_EQ(paint->color, Color::blue());
    EXPECT_EQ(b->sharedMaterial()->color, Color::blue());
    EXPECT_EQ(a->material(), own) << "later calls return the same instance";
    EXPECT_EQ(a->sharedMaterial(), own) << "the renderer now draws with its instance";
    EXPECT_EQ(paint.use_count(), 2) << "the test and b; a let go of it";

    // Handing back a shared material drops the instance; the next material() copies again.
    a->SetSharedMaterial(paint);
    EXPECT_EQ(a->sharedMaterial(), paint);
    EXPECT_NE(a->material(), paint);

    // A renderer with no material still answers material() with something to write to.
    Log::ClearCapture();
    // The shared pointer is read while still null, before material() is asked to supply something.
    // The supplied material is announced in the log, so a forgotten assignment can be noticed.
    auto* bare = GameObject::Create("bare")->AddComponent<MeshRenderer>();
    EXPECT_EQ(bare->sharedMaterial(), nullptr);
    ASSERT_NE(bare->material(), nullptr);
    bare->material()->color = Color::yellow();
    EXPECT_TRUE(Log::Contains("default material"));
}

// A cut-out's edge is smoothed per sample where the picture has samples, blended where not;
// overlays always blend, solid things never do.
TEST_F(MediaRendering, EachKindOfSurfaceGoesToItsPass) {
    struct Case {
        ShaderKind shader;
        bool multisampled;
        DrawPass pass;
    };
    // The table pairs three shader kinds with both sampling settings. Only the cut-out changes
    // pass with sampling.
    for (const Case c : {Case{ShaderKind::Opaque, false, DrawPass::Solid}, Case{ShaderKind::Opaque, true, DrawPass::Solid},
                         Case{ShaderKind::Transparent, false, DrawPass::Blended},
                         Case{ShaderKind::Transparent, true, DrawPass::Blended},
                         Case{ShaderKind::Cutout, false, DrawPass::Blended},
                         Case{ShaderKind::Cutout, true, DrawPass::Coverage}}) {
        EXPECT_EQ(DrawPassFor(c.shader, c.multisampled), c.pass)
            << "shader " << int(c.shader) << (c.multisampled ? ", multisampled" : ", single-sampled");
    }
}

TEST_F(MediaRendering, MaterialPropertiesByName) {
    Material m("Glass", ShaderKind::Transparent, Color(1, 1, 1, 0.4f));
    // "_Color" and "_MainTex" exist from the start because they stand for the color and
    // mainTexture fields. Other names come into being when first set, as "_Glossiness" does below.
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_FALSE(m.HasProperty("_Glossiness"));

    m.SetColor("_Color", Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(m.color, Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_EQ(m.GetColor("_Color"), m.color);
    m.SetColor("_EmissionColor", Color::red());
    m.SetFloat("_Glossiness", 0.8f);
    EXPECT_TRUE(m.HasProperty("_Glossiness"));
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.8f);
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::red());
    auto tex = std::make_shared<Texture>(2, 2);
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture, tex);

    // Reading a name that was never set is harmless: it gives 0 or black, and the name goes to the
    // log so a misspelling can be found.
    EXPECT_EQ(m.GetFloat("_Missing"), 0.0f);
    EXPECT_EQ(m.GetColor("_Missing"), Color::black());
    EXPECT_TRUE(Log::Contains("_Missing"));

    // Cloning copies the named values but only the pointer to the texture, so painting into the
    // texture would show in both materials.
    const auto copy = m.Clone();
    copy->SetFloat("_Glossiness", 0.1f);
    EXPECT_EQ(m.GetFloat("_Glossiness"), 0.8f) << "a copy owns its properties";
    EXPECT_EQ(copy->mainTexture, tex) << "but shares the texture";
}

TEST_F(MediaRendering, MeshFilterInstanceAndWorldBounds) {
    MeshRenderer* r = MakeRenderer("crate", Material::Create("Wood"));
    auto* filter = r->GetComponent<MeshFilter>();
    const auto shared = filter->sharedMesh();
    r->transform()->SetPosition({10, 0, 0});
    r->transform()->SetEulerAngles({0, 45, 0});
    r->transform()->SetLocalScale({1, 3, 1});
    // World bounds are an axis-aligned box around the turned one. Half extents of 1 and 1 at 45
    // degrees reach cos 45 + sin 45 = sqrt(2) in x and z, while y is just scaled from 1 to 3.
    const Bounds b = r->bounds();
    EXPECT_TRUE(ApproxEqual(b.center, {10, 0, 0}, 1e-4f)) << b;
    EXPECT_TRUE(ApproxEqual(b.extents, {std::sqrt(2.0f), 3, std::sqrt(2.0f)}, 1e-4f)) << b;

    const auto own = filter->mesh();
    ASSERT_NE(own, shared);
    // This is a copy of the vertex array; the instance changes when SetVertices is called with it.
    auto v = own->vertices();
    v[0] = {0, 9, 0};
    own->SetVertices(v);
    EXPECT_NEAR(shared->bounds().max().y, 1.0f, 1e-5f) << "denting the instance leaves the asset alone";
    EXPECT_EQ(filter->mesh(), own);
}

// The default tag keeps a camera out of Camera::main(), so tests that need no main camera can
// leave it off.
Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
    auto* object = GameObject::Create(name);
    object->SetTag(tag);
    return object->AddComponent<Camera>();
}

TEST_F(MediaRendering, MainIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("untagged");
    // This camera is created before the others with the tag, so it must win as soon as it is
    // enabled, even over one already serving as main.
    Camera* disabled = MakeCamera("disabled", "MainCamera");
    disabled->SetEnabled(false);
    Camera* hidden = MakeCamera("hidden", "MainCamera");
    hidden->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);

    Camera* first = MakeCamera("first", "MainCamera");
    Camera* second = MakeCamera("second", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled) << "creation order decides";
    // No frame is stepped between these calls and the query, so the lookup must skip both objects
    // from the moment their destruction is requested.
    Destroy(disabled->gameObject());
    Destroy(first->gameObject());
    EXPECT_EQ(Camera::main(), second) << "an object being destroyed is no main camera";
}

TEST_F(MediaRendering, CameraPointsAndRaysRoundTrip) {
    Screen::SetSize(800, 600);
    Camera* cam = MakeCamera("cam", "MainCamera");
    cam->transform()->SetPosition({1, 2, -3});
    cam->transform()->SetEulerAngles({10, 30, 0});
    const Vector3 pos = cam->transform()->position();
    const Vector3 fwd = cam->transform()->forward();

    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        cam->orthographic = ortho;
        // A point straight ahead lands in the middle of the 800 x 600 screen, and z carries its
        // distance along the view direction in world units.
        const Vector3 ahead = cam->WorldToScreenPoint(pos + fwd * 10.0f);
        EXPECT_TRUE(ApproxEqual(ahead, {400, 300, 10}, 1e-3f)) << ahead;

        // Handedness: right of the camera is right on screen, up is up.
        EXPECT_GT(cam->WorldToScreenPoint(pos + fwd * 10.0f + cam->transform()->right()).x, 400.0f);
        EXPECT_GT(cam->WorldToScreenPoint(pos + fwd * 10.0f + cam->transform()->up()).y, 300.0f);

        for (Vector3 pixel : {Vector3(0, 0, 0), Vector3(799, 599, 0), Vector3(123, 456, 0), Vector3(400, 300, 0)}) {
            const Ray ray = cam->ScreenPointToRay(pixel);
            EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(ray.direction, fwd), 0.0f);
            // At t = 0 the ray's own origin is projected. In perspective the eye has no screen
            // position, since the division by depth breaks down there, so the ray has to start in
            // front of it.
            for (float t : {0.0f, 5.0f, 50.0f}) {
                const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(t));
                EXPECT_NEAR(back.x, pixel.x, 2e-2f) << pixel << " t=" << t;
                EXPECT_NEAR(back.y, pixel.y, 2e-2f) << pixel << " t=" << t;
            }
            // Here z is an input: the depth in front of the camera at which the pixel is to be
            // placed, and it has to survive the trip back.
            const Vector3 world = cam->ScreenToWorldPoint({pixel.x, pixel.y, 7.0f});
            EXPECT_TRUE(ApproxEqual(cam->WorldToScreenPoint(world), {pixel.x, pixel.y, 7.0f}, 2e-2f));
        }
    }

    // The viewport rect maps viewport 0..1 onto its part of the screen.
    cam->orthographic = false;
    // The right half of the screen runs from x = 400 to 800, so its centre is at 600. Viewport
    // coordinates are relative to the rect and stay at 0.5.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 1.0f);
    EXPECT_TRUE(ApproxEqual(cam->WorldToScreenPoint(pos + fwd * 3.0f), {600, 300, 3}, 1e-3f));
    EXPECT_TRUE(ApproxEqual(cam->WorldToViewportPoint(pos + fwd * 3.0f), {0.5f, 0.5f, 3}, 1e-5f));
}

TEST_F(MediaRendering, ProjectionMapsTheClipPlanesAndSurvivesNonsense) {
    Camera* cam = MakeCamera("cam");
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 100.0f;
    // Camera space looks along +Z, so the points passed in have positive depth. After the divide,
    // the near plane maps to -1 and the far plane to 1.
    const Matrix4x4 p = cam->projectionMatrix();
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 0.5f}).z, -1.0f, 1e-4f);
    EXPECT_NEAR(p.MultiplyPoint({0, 0, 100.0f}).z, 1.0f, 1e-4f);
    // 60 degrees vertical: the top edge at distance d is d * tan(30).
    EXPECT_NEAR(p.MultiplyPoint({0, 10 * std::tan(30 * Mathf::Deg2Rad), 10}).y, 1.0f, 1e-4f);

    // These fields are assigned directly, so bad values are met when the matrix is built. A zero
    // angle or size would divide by zero and the clip planes are reversed; the result only has to
    // be finite, not any particular view.
    cam->fieldOfView = 0;
    cam->nearClipPlane = -1;
    cam->farClipPlane = -5;
    cam->orthographicSize = 0;
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        const Matrix4x4 bad = cam->projectionMatrix();
        for (float v : bad.m) EXPECT_TRUE(std::isfinite(v));
        const Ray ray = cam->ScreenPointToRay({10, 10, 0});
        EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.x));
    }
}

TEST_F(MediaRendering, LightsAndSceneSettingsExposeTheirFields) {
    auto* light = GameObject::Create("Sun")->AddComponent<Light>();
    std::vector<std::string> names;
    // Collects field names and ignores their values. The visitor holds a reference to the vector,
    // so clearing names between objects also resets what it gathers.
    struct Names : FieldVisitor {
        std::vector<std::string>& out;
        explicit Names(std::vector<std::string>& o) : out(o) {}
        void Visit(std::string_view name, FieldAccess&) override { out.emplace_back(name); }
    } visitor(names);
    light->Reflect(visitor);
    for (const char* field : {"type", "color", "intensity", "shadows", "enabled"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), field), names.end()) << field;
    }
    names.clear();
    MakeCamera("cam")->Reflect(visitor);
    for (const char* field : {"fieldOfView", "nearClipPlane", "farClipPlane", "backgroundColor", "depth",
                              "orthographic", "orthographicSize", "rect"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), field), names.end()) << field;
    }

    // A refused value leaves the last accepted one in place. NaN needs its own case because it
    // compares false with everything, so a test for negative numbers alone would let it through.
    EXPECT_TRUE(RenderSettings::SetFogDensity(0.05f));
    EXPECT_FALSE(RenderSettings::SetFogDensity(-1.0f));
    EXPECT_FALSE(RenderSettings::SetFogDensity(std::nanf("")));
    EXPECT_EQ(RenderSettings::fogDensity(), 0.05f);
}

} // namespace
} // namespace rs::test
