#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/GlProgram.h"
#include "platform/backend/GpuCache.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/media/CasterMotion.h"
#include "platform/media/ShadowRepair.h"

namespace rs {

class Camera;
class FontAtlas;
class Light;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class TextMeshLabel;

// The 3D pass: every enabled camera in depth order, opaque meshes, then transparent ones back
// to front, then particles. One directional light (the first enabled one, else a default sun)
// with a shadow map sized by the quality level, ambient light and fog from RenderSettings.
class SceneRenderer {
public:
    explicit SceneRenderer(bool gles);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the passes' programs (once; a draw does it when nothing did before). False when
    // they do not build on this driver: the world is then not drawn.
    bool Build();
    // Draws into the framebuffer bound now, which is `width` x `height` pixels.
    void Draw(int width, int height);
    GpuCache& cache() { return cache_; }
    // The atlas that 3D text labels draw their glyphs from (the interface's); none: no labels.
    void SetFont(FontAtlas* font) { font_ = font; }
    // Has the driver compile everything the passes draw with, so the first frame is not slowed
    // by it. Draws into the bound context's window and clears it again.
    void WarmUp();

    // The shadow map for a quality level: its side in texels (0: no shadows) and the taps each
    // shaded pixel reads from it.
    struct ShadowSettings {
        int size = 0;
        int taps = 0;
    };
    static ShadowSettings ShadowFor(int qualityLevel);

private:
    struct Item;
    // One build of the lit shader and where its uniforms live.
    struct LitVariant {
        GlProgram program;
        int model = -1, normal = -1, color = -1, uv = -1, viewProj = -1, lightViewProj = -1, shadowTexel = -1;
        int towardLight = -1, lightColor = -1, ambient = -1, cameraPosition = -1, fog = -1;
        int normalOffset = -1;
        int pairsAt = -1, pairs = -1;   // the shadow lookup's turns (see the shader), as last set
        long pass = -1;   // the camera pass its frame values were last set for
    };
    // The lit program for shadow lookups of `taps` taps, which draws textured and plain things
    // alike; null when it does not build on this driver.
    LitVariant* Lit(int taps);
    // The turns of the shadow lookup loop for a variant of `taps` taps (see the shader).
    static int ShadowPairs(int taps);
    struct Sun {
        Vector3 towardLight;
        Vector3 color;
        bool shadows = true;
    };
    Sun FindSun();
    struct CameraShadows {
        bool drawn = false;
        Matrix4x4 lightViewProj;
    };
    // A draw of nothing with the lit program and the textures its first draw uses.
    void HandOverLitTextures(int taps);
    CameraShadows ShadowsFor(const Camera& camera, const std::vector<Item>& items, const Sun& sun);
    void DrawCamera(Camera& camera, const std::vector<Item>& items, const Sun& sun, const CameraShadows& shadows);
    bool RenderShadowMap(const std::vector<Item>& items, const Sun& sun, const Vector3& focus, Matrix4x4& lightViewProj);
    void EnsureShadowTarget(int size);
    // A depth texture of `size` texels a side and a framebuffer drawing into it.
    static void EnsureDepthTarget(unsigned& fbo, unsigned& tex, int size);
    // Draws `casters` into the depth framebuffer bound now.
    void DrawCasters(const std::vector<const Item*>& casters, const Matrix4x4& lightViewProj);
    // The shadow map on texture unit 1 (a stand-in when there is none yet); unit 0 active after.
    void BindShadowMap();
    // Binds the switch that reads 1 or 0 to unit 2; unit 0 active after.
    void SetSwitch(bool on);
    void DrawParticles(const Matrix4x4& viewProj, const Vector3& camRight, const Vector3& camUp);
    void DrawLabels(const Matrix4x4& viewProj);
    // Builds the program of 3D text and particles the first time it is needed; whether it is
    // there to draw with.
    bool Sprites();

    bool gles_;
    bool ok_ = false;
    bool built_ = false;
    GpuCache cache_;
    std::array<std::unique_ptr<LitVariant>, 3> lit_;
    long pass_ = 0;
    GlProgram depth_, sprites_;
    int depthModel_ = -1, depthLightViewProj_ = -1;   // the depth program's uniforms
    bool spritesTried_ = false;
    int spriteViewProj_ = -1;
    // Textures that read as 0 and as 1 (see the constructor): the one reading 1 is what plain
    // surfaces and particles draw with; unit 2 holds the pass's switch (the lit shader's
    // cut-out edge, the sprites' soft rim).
    std::array<unsigned, 2> switches_{};
    int switchOn_ = -1;   // which is bound to unit 2; -1: not known
    FontAtlas* font_ = nullptr;
    std::vector<float> labelData_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    int shadowSize_ = 0;
    float shadowTexelWorld_ = 0;   // the map's texel, in metres
    unsigned particleVao_ = 0, particleVbo_ = 0;
    unsigned emptyVao_ = 0;   // no vertex data: a draw whose corners are all one point
    std::vector<float> particleData_;
    int frames_ = 0;
    // Reused every frame.
    std::vector<Item> items_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<TextMeshLabel*> textLabels_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<const Item*> opaque_, transparent_, shadowCasters_;
    std::vector<const Item*> coverage_;   // cut-outs drawn alpha-to-coverage
    uint64_t shadowSignature_ = 0;   // what the shadow map was last drawn from
    // Over a wide scene the map covers a square that moves in steps. What stands still in it is
    // drawn once and kept while the square and those casters stay put; a frame wipes only where
    // the movers were drawn last, draws again what stands there, then draws the movers anew.
    CasterMotion casterMotion_;
    std::vector<const Item*> stillCasters_, mending_;
    ShadowRepair repair_;
    std::vector<ShadowRepair::Rect> stillRects_;   // kept from frame to frame, as the lists above
    uint64_t stillSignature_ = 0;   // what the map's still part was drawn from; 0: none
    float stillNear_ = 0, stillFar_ = 0;   // the light-space depth range it was drawn for
    void Mend(const Matrix4x4& lightViewProj, int size);
    // Sets the map's depth to its far end inside the scissor box.
    void Wipe();
    std::shared_ptr<Mesh> wipeQuad_;
};

} // namespace rs
