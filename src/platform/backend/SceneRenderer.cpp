#include "platform/backend/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/QualitySettings.h"
#include "platform/core/Transform.h"
#include "platform/backend/FontAtlas.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/media/Camera.h"
#include "platform/media/Frustum.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/Texture.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"

namespace rs {

namespace {

constexpr const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform vec4 uUvScaleOffset;
uniform vec3 uTowardLight;
uniform float uShadowNormalOffset;
out vec2 vDiffuse;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The sun per corner: the complex's faces are flat, so this matches a per-pixel light at a
    // fraction of the work. Both sides, for thin props seen from behind.
    vec3 n = normalize(uNormalMatrix * aNormal);
    float d = dot(n, uTowardLight);
    vDiffuse = vec2(max(d, 0.0), max(-d, 0.0));
    vUv = aUv * uUvScaleOffset.xy + uUvScaleOffset.zw;
    vColor = aColor;
    // The map is read a little off the lit side of the face, the more so the more the sun grazes
    // it: a face at a low angle to the sun no longer shades itself in stripes.
    float graze = 1.0 - abs(d);
    vLight = uLightViewProj * (world + vec4(n * (sign(d) * uShadowNormalOffset * graze * graze), 0.0));
    gl_Position = uViewProj * world;
}
)";

// Built once per variant, with SHADOW_TAPS 0, 1 or 4 (each tap is a filtered 2x2 comparison)
// defined in front. Textured and plain surfaces share it (each program the driver links costs
// about a megabyte), and plain ones pay nothing for the texture: they draw with one the driver
// knows reads as white, and its code for them leaves the read out (see the SceneRenderer
// constructor). A branch or a loop on a uniform would not do: llvmpipe shades a branch both ways
// and a loop's first turn for every pixel.
constexpr const char* litFragment = R"(
in vec2 vDiffuse;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vLight;
uniform vec4 uColor;
uniform sampler2D uTexture;
// Reads 1 for a cut-out and 0 for anything else, known the same way: the edge below is left out
// of the code for everything but cut-outs.
uniform sampler2D uCutout;
#if SHADOW_TAPS > 0
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform int uShadowPairs;
#endif
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
out vec4 fragColor;

// The lookups sit in a loop whose length is a uniform (so the compiler cannot unroll it): a
// software rasteriser shades a branch both ways, but leaves a loop once every pixel of the group
// it shades together has left it, so the soft filter's second pair of taps is paid only near an
// edge. llvmpipe still shades the first turn for every pixel: faces turned from the sun and
// points outside the map save no lookup on it.
float Lit(float diffuse) {
#if SHADOW_TAPS > 0
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    bool inMap = diffuse > 0.0 && p.z < 1.0 && p.x > 0.0 && p.y > 0.0 && p.x < 1.0 && p.y < 1.0;
    p.z -= 0.002;
    float sum = 0.0;
    int taps = 0;
#if SHADOW_TAPS == 1
    for (int i = 0; i < uShadowPairs && inMap; ++i) {
        sum += texture(uShadowMap, p);
        taps += 1;
    }
#else
    // Four filtered taps 1.5 texels apart, a soft 4x4 footprint: two opposite corners first, and
    // the other two only where those do not agree on wholly lit or wholly shadowed.
    float d = uShadowTexel * 0.75;
    for (int i = 0; i < uShadowPairs && inMap; ++i) {
        vec2 o = i == 0 ? vec2(d, d) : vec2(d, -d);
        sum += texture(uShadowMap, vec3(p.xy - o, p.z)) + texture(uShadowMap, vec3(p.xy + o, p.z));
        taps += 2;
        if (sum == 0.0 || sum == float(taps)) break;
    }
#endif
    return taps == 0 ? 1.0 : sum / float(taps);
#else
    return 1.0;
#endif
}

void main() {
    vec4 albedo = vColor * uColor;
    albedo *= texture(uTexture, vUv);
    // A cut-out's edge is where its alpha crosses one half, one pixel wide however far the
    // texture is stretched: neither a staircase of texels up close nor a blur. A select, not a
    // branch: the derivative is taken everywhere, as it must be.
    float edge = clamp((albedo.a - 0.5) / max(fwidth(albedo.a), 1e-4) + 0.5, 0.0, 1.0);
    albedo.a = texture(uCutout, vec2(0.5)).r > 0.5 ? edge : albedo.a;
    float diffuse = gl_FrontFacing ? vDiffuse.x : vDiffuse.y;
    vec3 light = uAmbient + uLightColor * diffuse * Lit(diffuse);
    vec3 rgb = albedo.rgb * light;
    if (uFog.w > 0.0) {
        float f = exp(-uFog.w * length(vWorld - uCameraPosition));
        rgb = mix(uFog.rgb, rgb, clamp(f, 0.0, 1.0));
    }
    fragColor = vec4(rgb, albedo.a);
}
)";

constexpr const char* depthVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPosition, 1.0); }
)";

constexpr const char* depthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Glyphs of text standing in the world and particles: one program for both, their quads laid
// out alike (position, colour, then two floats: the glyph's uv or the particle's corner).
constexpr const char* spriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Text reads its coverage from the font atlas, a particle fades towards its rim. Particles draw
// with the texture known to read as white and text with the switch known to read 0 (see the lit
// shader), so neither pays for the other's part.
constexpr const char* spriteFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uAtlas;
uniform sampler2D uSoft;
out vec4 fragColor;
void main() {
    float a = vColor.a * texture(uAtlas, vUv).r;
    a *= texture(uSoft, vec2(0.5)).r > 0.5 ? 1.0 - smoothstep(0.6, 1.0, length(vUv)) : 1.0;
    if (a <= 0.0) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

void SetMatrix(int location, const Matrix4x4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, m.m); }

Matrix4x4 LightView(const Vector3& towardLight) {
    // Rows are the light's axes: it looks along -towardLight.
    const Vector3 f = (-towardLight).normalized();
    Vector3 up = std::fabs(f.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const Vector3 r = Vector3::Cross(up, f).normalized();
    up = Vector3::Cross(f, r);
    Matrix4x4 v;
    v(0, 0) = r.x, v(0, 1) = r.y, v(0, 2) = r.z;
    v(1, 0) = up.x, v(1, 1) = up.y, v(1, 2) = up.z;
    v(2, 0) = f.x, v(2, 1) = f.y, v(2, 2) = f.z;
    return v;
}

} // namespace

struct SceneRenderer::Item {
    MeshRenderer* renderer;
    const GpuCache::GpuMesh* mesh;
    uint64_t meshVersion;
    Matrix4x4 model;
    Material* material;
    Bounds bounds;
    bool mirrored;
};

SceneRenderer::SceneRenderer(bool gles) : gles_(gles) {
    // One texel each, black and white, which read as 0 and 1 by their swizzle too: a software
    // rasteriser builds a program's code for the textures bound as well, sees from the swizzle
    // what they read, and leaves out the read and all that only it feeds. The texel agrees, for
    // a driver that does not.
    for (const bool on : {false, true}) {
        const uint8_t v = on ? 255 : 0;
        const uint8_t texel[4] = {v, v, v, v};
        unsigned& tex = switches_[on ? 1 : 0];
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        for (GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
            glTexParameteri(GL_TEXTURE_2D, channel, on ? GL_ONE : GL_ZERO);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glBindVertexArray(0);
}

bool SceneRenderer::Build() {
    if (built_) return ok_;
    built_ = true;
    // The variant every opaque thing starts with is built with the rest, so a broken driver
    // shows at once.
    // Particles and 3D text are built when a scene first shows some: each program the driver
    // links costs about a megabyte.
    ok_ = Lit(ShadowFor(QualitySettings::GetQualityLevel()).taps) && depth_.Build("depth", depthVertex, depthFragment, gles_);
    depthModel_ = depth_.Uniform("uModel");
    depthLightViewProj_ = depth_.Uniform("uLightViewProj");
    if (!ok_) Log::Error("Renderer: the world's shaders did not build on this driver; only the interface is drawn");
    return ok_;
}

SceneRenderer::~SceneRenderer() {
    cache_.Clear();
    if (shadowTex_) glDeleteTextures(1, &shadowTex_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    glDeleteBuffers(1, &particleVbo_);
    glDeleteVertexArrays(1, &particleVao_);
    glDeleteTextures(2, switches_.data());
}

SceneRenderer::ShadowSettings SceneRenderer::ShadowFor(int qualityLevel) {
    // A 16-bit 1024 map over the shadow distance keeps texels near 10 cm; the top level only
    // filters it more softly. Bigger maps cost far more in sampling than they show.
    if (qualityLevel <= 1) return {0, 0};
    return {1024, qualityLevel == 2 ? 1 : 4};
}

int SceneRenderer::ShadowPairs(int taps) { return taps == 4 ? 2 : 1; }

SceneRenderer::LitVariant* SceneRenderer::Lit(int taps) {
    auto& slot = lit_[std::size_t(taps == 0 ? 0 : taps == 1 ? 1 : 2)];
    if (slot) return slot->program.id() ? slot.get() : nullptr;
    slot = std::make_unique<LitVariant>();
    const std::string defines = "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
    if (!slot->program.Build("lit", litVertex, defines + litFragment, gles_)) return nullptr;
    LitVariant& v = *slot;
    const GlProgram& p = v.program;
    v.model = p.Uniform("uModel"), v.normal = p.Uniform("uNormalMatrix"), v.color = p.Uniform("uColor");
    v.uv = p.Uniform("uUvScaleOffset"), v.viewProj = p.Uniform("uViewProj"), v.lightViewProj = p.Uniform("uLightViewProj");
    v.shadowTexel = p.Uniform("uShadowTexel"), v.towardLight = p.Uniform("uTowardLight");
    v.lightColor = p.Uniform("uLightColor"), v.ambient = p.Uniform("uAmbient");
    v.cameraPosition = p.Uniform("uCameraPosition"), v.fog = p.Uniform("uFog");
    v.normalOffset = p.Uniform("uShadowNormalOffset");
    glUseProgram(p.id());
    glUniform1i(p.Uniform("uTexture"), 0);
    glUniform1i(p.Uniform("uShadowMap"), 1);
    glUniform1i(p.Uniform("uCutout"), 2);
    // How many turns the lookup loop may take (see the shader); none for a thing outside the map.
    v.pairsAt = p.Uniform("uShadowPairs");
    v.pairs = ShadowPairs(taps);
    glUniform1i(v.pairsAt, v.pairs);
    return slot.get();
}

SceneRenderer::Sun SceneRenderer::FindSun() {
    FindObjectsOfType(lights_);
    for (Light* light : lights_) {
        if (!light->enabled() || light->type != LightType::Directional) continue;
        const Vector3 forward = light->transform()->forward();
        const float k = std::max(light->intensity, 0.0f);
        return {-forward.normalized(), {light->color.r * k, light->color.g * k, light->color.b * k}, light->shadows};
    }
    // No light in the scene: a late-morning sun, so nothing is drawn pitch black.
    const Vector3 forward = Quaternion::Euler(50, -30, 0) * Vector3::forward();
    return {-forward, {1.0f, 0.96f, 0.9f}, true};
}

void SceneRenderer::Draw(int width, int height) {
    if (!Build()) {
        // The cameras' clears at least, so the interface is not drawn over what was there before.
        glViewport(0, 0, width, height);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    // Every list below is kept from frame to frame: a steady frame allocates nothing here.
    std::vector<Item>& items = items_;
    items.clear();
    FindObjectsOfType(renderers_);
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled()) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        if (!filter) continue;
        // A label's quads are its glyph boxes: drawn as text in their own pass, not as blocks.
        if (r->GetComponent<TextMeshLabel>()) continue;
        const GpuCache::GpuMesh* mesh = cache_.MeshFor(filter->sharedMesh());
        if (!mesh) continue;
        const auto& material = r->sharedMaterial();
        const Matrix4x4 model = r->transform()->localToWorldMatrix();
        // The renderer's own bounds() would build the same matrix again.
        const Bounds bounds = filter->sharedMesh()->bounds().Transformed(model);
        items.push_back({r, mesh, filter->sharedMesh()->version(), model, material.get(), bounds, model.determinant() < 0});
    }
    const Sun sun = FindSun();

    std::vector<Camera*>& cameras = cameras_;
    FindObjectsOfType(cameras);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // The first camera's shadow map is drawn before the picture is cleared, and the lit program
    // is handed its textures before the clear too. On llvmpipe a clear waiting in the picture
    // while a pass into another target is queued goes to the driver's threads as a pass of its
    // own, and handing over a texture that a queued pass still draws waits for that pass.
    const CameraShadows first = cameras.empty() ? CameraShadows{} : ShadowsFor(*cameras[0], items, sun);
    if (first.drawn) HandOverLitTextures(ShadowFor(QualitySettings::GetQualityLevel()).taps);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    const Color sky = cameras.empty() ? RenderSettings::skyColor() : Color::black();
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
    glClearDepthf(1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (std::size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], items, sun, i == 0 ? first : ShadowsFor(*cameras[i], items, sun));

    // GPU copies of meshes and textures whose owners went away (scene loads).
    if (++frames_ % 60 == 0) cache_.Sweep();
}

void SceneRenderer::EnsureShadowTarget(int size) {
    if (size == shadowSize_ && shadowTex_) return;
    EnsureDepthTarget(shadowFbo_, shadowTex_, size);
    shadowSize_ = size;
    // A new texture holds nothing yet: the next map is drawn whole.
    stillSignature_ = shadowSignature_ = 0;
}

void SceneRenderer::EnsureDepthTarget(unsigned& fbo, unsigned& tex, int size) {
    if (!tex) glGenTextures(1, &tex);
    if (!fbo) glGenFramebuffers(1, &fbo);
    // Whatever the frame is being drawn into stays bound (the window, or a multisampled picture).
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, tex, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
}

void SceneRenderer::DrawCasters(const std::vector<const Item*>& casters, const Matrix4x4& lightViewProj) {
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);   // thin props (signs, planes) cast from both sides
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(depth_.id());
    SetMatrix(depthLightViewProj_, lightViewProj);
    for (const Item* it : casters) {
        SetMatrix(depthModel_, it->model);
        it->mesh->Draw();
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

bool SceneRenderer::RenderShadowMap(const std::vector<Item>& items, const Sun& sun, const Vector3& focus,
                                    Matrix4x4& lightViewProj) {
    const int size = ShadowFor(QualitySettings::GetQualityLevel()).size;
    if (size == 0 || !sun.shadows) return false;
    // The shadowed region: what lies within reach of the camera, fitted in the light's frame.
    constexpr float shadowDistance = 50.0f;
    const Matrix4x4 view = LightView(sun.towardLight);
    Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
    bool any = false;
    for (const Item& it : items) {
        if (!it.renderer->castShadows && !it.renderer->receiveShadows) continue;
        const Bounds& b = it.bounds;
        if ((b.center - focus).magnitude() - b.extents.magnitude() > shadowDistance) continue;
        for (int k = 0; k < 8; ++k) {
            const Vector3 c(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z);
            const Vector3 p = view.MultiplyPoint3x4(c);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        any = true;
    }
    if (!any) return false;
    const Vector3 f = view.MultiplyPoint3x4(focus);
    // A wide scene (the complex) fills a square around the camera. It moves in steps of whole
    // texels, so between steps its texels stay where they were and the still layer holds.
    constexpr int stepTexels = 64;
    const float texel = 2.0f * shadowDistance / float(size - stepTexels);
    const float step = texel * float(stepTexels), half = 0.5f * texel * float(size);
    const float cx = std::round(f.x / step) * step, cy = std::round(f.y / step) * step;
    const bool wide = lo.x <= cx - half && hi.x >= cx + half && lo.y <= cy - half && hi.y >= cy + half;
    if (wide) {
        lo.x = cx - half, hi.x = cx + half;
        lo.y = cy - half, hi.y = cy + half;
        // The depth range too is kept while what is near fits in it.
        if (stillSignature_ != 0 && lo.z - 1.0f >= stillNear_ && hi.z + 1.0f <= stillFar_) {
            lo.z = stillNear_, hi.z = stillFar_;
        } else {
            lo.z -= 5.0f, hi.z += 5.0f;
        }
    } else {
        // Never wider than the shadow distance around the camera, so one huge ground plane does
        // not spread the map's texels over kilometres; a small scene gets the map to itself.
        lo.x = std::max(lo.x, f.x - shadowDistance), hi.x = std::min(hi.x, f.x + shadowDistance);
        lo.y = std::max(lo.y, f.y - shadowDistance), hi.y = std::min(hi.y, f.y + shadowDistance);
        if (!(hi.x > lo.x) || !(hi.y > lo.y)) return false;
        lo.z -= 1.0f, hi.z += 1.0f;
    }
    Matrix4x4 ortho = Matrix4x4::zero();
    ortho(0, 0) = 2.0f / (hi.x - lo.x), ortho(0, 3) = -(hi.x + lo.x) / (hi.x - lo.x);
    ortho(1, 1) = 2.0f / (hi.y - lo.y), ortho(1, 3) = -(hi.y + lo.y) / (hi.y - lo.y);
    ortho(2, 2) = 2.0f / (hi.z - lo.z), ortho(2, 3) = -(hi.z + lo.z) / (hi.z - lo.z);
    ortho(3, 3) = 1.0f;
    lightViewProj = ortho * view;
    shadowTexelWorld_ = std::max(hi.x - lo.x, hi.y - lo.y) / float(size);

    // What the map shows: the light's volume and every caster in it with its pose and shape.
    // Unchanged since the map was drawn (a still scene, a paused game), the map is kept.
    const Frustum lightVolume(lightViewProj);
    const auto hash = [](uint64_t& h, const void* data, std::size_t bytes) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < bytes; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    constexpr uint64_t empty = 1469598103934665603ull;
    uint64_t signature = empty, still = empty;
    hash(signature, lightViewProj.m, sizeof lightViewProj.m);
    hash(still, lightViewProj.m, sizeof lightViewProj.m);
    shadowCasters_.clear();
    stillCasters_.clear();
    for (const Item& it : items) {
        // The depth pass reads no alpha: an overlay or a cut-out's quad would shade as a slab.
        if (!it.renderer->castShadows || (it.material && it.material->shader != ShaderKind::Opaque)) continue;
        uint64_t pose = empty;
        hash(pose, &it.mesh, sizeof it.mesh);
        hash(pose, &it.meshVersion, sizeof it.meshVersion);
        hash(pose, it.model.m, sizeof it.model.m);
        // Followed outside the square too: what comes into it as it steps on is known still.
        const bool standing = wide && casterMotion_.Still(it.renderer, pose, frames_);
        if (!lightVolume.Intersects(it.bounds)) continue;
        hash(signature, &pose, sizeof pose);
        if (standing) {
            stillCasters_.push_back(&it);
            hash(still, &pose, sizeof pose);
        } else {
            shadowCasters_.push_back(&it);
        }
    }
    if (frames_ % 60 == 0) casterMotion_.Prune(frames_);
    if (shadowTex_ && shadowSize_ == size && signature == shadowSignature_) return true;
    shadowSignature_ = signature;

    EnsureShadowTarget(size);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    if (wide && still == stillSignature_) {
        Mend(lightViewProj, size);
    } else if (wide) {
        stillSignature_ = still;
        stillNear_ = lo.z, stillFar_ = hi.z;
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(stillCasters_, lightViewProj);
    } else {
        stillSignature_ = 0;
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    DrawCasters(shadowCasters_, lightViewProj);
    repair_.Clear();
    if (wide)
        for (const Item* it : shadowCasters_) repair_.Add(ShadowRepair::RectOf(it->bounds, lightViewProj, size));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    return true;
}

void SceneRenderer::Wipe() {
    // A square over the whole map at its far end, drawn with the casters' own program: a clear
    // inside a scissor box would take a program of the driver's own (most of a megabyte).
    if (!wipeQuad_) wipeQuad_ = MeshBuilder::Plane(2.0f, 2.0f);
    const GpuCache::GpuMesh* quad = cache_.MeshFor(wipeQuad_);
    if (!quad) return;
    // The plane's x and z become the map's x and y, at depth 1.
    Matrix4x4 toFar = Matrix4x4::zero();
    toFar(0, 0) = 1.0f, toFar(1, 2) = 1.0f, toFar(2, 3) = 1.0f, toFar(3, 3) = 1.0f;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glUseProgram(depth_.id());
    SetMatrix(depthLightViewProj_, toFar);
    SetMatrix(depthModel_, Matrix4x4::identity());
    quad->Draw();
    glDepthFunc(GL_LEQUAL);
}

void SceneRenderer::Mend(const Matrix4x4& lightViewProj, int size) {
    if (repair_.rects().empty()) return;
    // Where each still caster reaches on the map, once for all the patches.
    stillRects_.clear();
    for (const Item* it : stillCasters_) stillRects_.push_back(ShadowRepair::RectOf(it->bounds, lightViewProj, size));
    glEnable(GL_SCISSOR_TEST);
    for (const ShadowRepair::Rect& r : repair_.rects()) {
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        Wipe();
        mending_.clear();
        for (std::size_t i = 0; i < stillCasters_.size(); ++i)
            if (stillRects_[i].Overlaps(r)) mending_.push_back(stillCasters_[i]);
        DrawCasters(mending_, lightViewProj);
    }
    glDisable(GL_SCISSOR_TEST);
}

void SceneRenderer::HandOverLitTextures(int taps) {
    LitVariant* v = Lit(taps);
    if (!v) return;
    if (!emptyVao_) glGenVertexArrays(1, &emptyVao_);
    glUseProgram(v->program.id());
    BindShadowMap();
    glBindTexture(GL_TEXTURE_2D, switches_[1]);   // white, as the first plain surface has it
    SetSwitch(false);
    // A draw is what hands textures to the driver. With no vertex data bound, its three corners
    // are one point: nothing is drawn.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

SceneRenderer::CameraShadows SceneRenderer::ShadowsFor(const Camera& camera, const std::vector<Item>& items, const Sun& sun) {
    CameraShadows s;
    const Rect px = camera.pixelRect();
    if (std::lround(px.width) <= 0 || std::lround(px.height) <= 0) return s;
    const Transform* t = camera.transform();
    s.drawn = RenderShadowMap(items, sun, t->position() + t->forward() * 20.0f, s.lightViewProj);
    return s;
}

void SceneRenderer::DrawCamera(Camera& camera, const std::vector<Item>& items, const Sun& sun, const CameraShadows& cameraShadows) {
    const Rect px = camera.pixelRect();
    const GLint x = GLint(std::lround(px.x)), y = GLint(std::lround(px.y));
    const GLsizei w = GLsizei(std::lround(px.width)), h = GLsizei(std::lround(px.height));
    if (w <= 0 || h <= 0) return;

    const Vector3 camPos = camera.transform()->position();
    const Matrix4x4& lightViewProj = cameraShadows.lightViewProj;
    const bool shadows = cameraShadows.drawn;

    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    GLbitfield clear = 0;
    Color background = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::Skybox) background = RenderSettings::skyColor();
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(background.r, background.g, background.b, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    // Every variant used this pass gets the frame's values once, when first bound. A frame
    // without shadows at a level that has them (the showroom) draws with no taps rather than
    // with a build of its own: the driver holds about a megabyte for each program it links.
    const int taps = ShadowFor(QualitySettings::GetQualityLevel()).taps;
    const Color ambient = RenderSettings::ambientLight();
    const Color fog = RenderSettings::fogColor();
    const float fogDensity = RenderSettings::fog() ? RenderSettings::fogDensity() : 0.0f;
    ++pass_;
    LitVariant* bound = nullptr;
    auto use = [&](LitVariant* v) {
        if (v == bound) return;
        bound = v;
        glUseProgram(v->program.id());
        if (v->pass == pass_) return;
        v->pass = pass_;
        SetMatrix(v->viewProj, viewProj);
        SetMatrix(v->lightViewProj, lightViewProj);
        glUniform1f(v->shadowTexel, shadowSize_ > 0 ? 1.0f / float(shadowSize_) : 0.0f);
        glUniform1f(v->normalOffset, shadows ? 1.5f * shadowTexelWorld_ : 0.0f);
        glUniform3f(v->towardLight, sun.towardLight.x, sun.towardLight.y, sun.towardLight.z);
        glUniform3f(v->lightColor, sun.color.x, sun.color.y, sun.color.z);
        glUniform3f(v->ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(v->cameraPosition, camPos.x, camPos.y, camPos.z);
        glUniform4f(v->fog, fog.r, fog.g, fog.b, fogDensity);
    };
    BindShadowMap();
    // Every lookup of a thing wholly outside the map would read "lit": it takes none, the same
    // picture for none of the cost.
    const Frustum shadowVolume(lightViewProj);

    // Plain surfaces draw with the texture that reads as white (see the constructor).
    const unsigned white = switches_[1];
    glBindTexture(GL_TEXTURE_2D, white);
    unsigned unit0 = white;
    switchOn_ = -1;
    SetSwitch(false);
    auto drawItem = [&](const Item& it) {
        const Material* mat = it.material;
        // Binds it, on unit 0.
        const unsigned tex = mat ? cache_.TextureFor(mat->mainTexture) : 0;
        if (tex) {
            unit0 = tex;
        } else if (unit0 != white) {
            glBindTexture(GL_TEXTURE_2D, unit0 = white);
        }
        const bool shadowed = shadows && taps > 0 && it.renderer->receiveShadows && shadowVolume.Intersects(it.bounds);
        // One program for the shadowed and the unshadowed, the textured and the plain (each
        // program the driver links costs about a megabyte).
        LitVariant* v = Lit(taps);
        if (!v) return;
        use(v);
        if (taps > 0) {
            const int pairs = shadowed ? ShadowPairs(taps) : 0;
            if (v->pairs != pairs) glUniform1i(v->pairsAt, v->pairs = pairs);
        }
        SetSwitch(tex && mat->shader == ShaderKind::Cutout);
        SetMatrix(v->model, it.model);
        // Inverse transpose of the upper 3x3, for normals under non-uniform scale.
        const Matrix4x4 n = it.model.inverse().transpose();
        const float n3[9] = {n.m[0], n.m[1], n.m[2], n.m[4], n.m[5], n.m[6], n.m[8], n.m[9], n.m[10]};
        glUniformMatrix3fv(v->normal, 1, GL_FALSE, n3);
        const Color c = mat ? mat->color : Color::white();
        glUniform4f(v->color, c.r, c.g, c.b, c.a);
        const Vector2 scale = mat ? mat->mainTextureScale : Vector2::one();
        const Vector2 offset = mat ? mat->mainTextureOffset : Vector2::zero();
        glUniform4f(v->uv, scale.x, scale.y, offset.x, offset.y);
        // A mirrored transform turns the winding over.
        glFrontFace(it.mirrored ? GL_CCW : GL_CW);
        it.mesh->Draw();
    };

    glDisable(GL_BLEND);
    // Only what the camera can see; solid things nearest first, so the depth test throws away
    // hidden fragments before they are shaded (the software rasteriser is bound by fill).
    const Frustum view(viewProj);
    const Vector3 forward = camera.transform()->forward();
    auto depthOf = [&](const Item* it) { return Vector3::Dot(it->bounds.center - camPos, forward); };
    std::vector<const Item*>& opaque = opaque_;
    std::vector<const Item*>& transparent = transparent_;
    opaque.clear(), transparent.clear(), coverage_.clear();
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    for (const Item& it : items) {
        if (!view.Intersects(it.bounds)) continue;
        switch (DrawPassFor(it.material ? it.material->shader : ShaderKind::Opaque, sampleBuffers > 0)) {
        case DrawPass::Solid: opaque.push_back(&it); break;
        case DrawPass::Coverage: coverage_.push_back(&it); break;
        case DrawPass::Blended: transparent.push_back(&it); break;
        }
    }
    // Wide flat things (the ground, roads) cover most of the screen behind everything else: they
    // go last, the highest first, so each is shaded only where nothing stands on it.
    auto backdrop = [](const Item* it) { return std::max(it->bounds.extents.x, it->bounds.extents.z) > 15.0f; };
    std::stable_sort(opaque.begin(), opaque.end(), [&](const Item* a, const Item* b) {
        const bool wa = backdrop(a), wb = backdrop(b);
        if (wa != wb) return wb;
        return wa ? a->bounds.max().y > b->bounds.max().y : depthOf(a) < depthOf(b);
    });
    for (const Item* it : opaque) drawItem(*it);
    if (!coverage_.empty()) {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        for (const Item* it : coverage_) drawItem(*it);
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    // Overlays (dirt, soap) blend over what is behind them: farthest first, no depth writes.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [&](const Item* a, const Item* b) { return depthOf(a) > depthOf(b); });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item* it : transparent) drawItem(*it);

    DrawLabels(viewProj);
    DrawParticles(viewProj, camera.transform()->right(), camera.transform()->up());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

void SceneRenderer::BindShadowMap() {
    glActiveTexture(GL_TEXTURE1);
    // GLES wants a depth texture bound to a shadow sampler even when it is not read.
    if (!shadowTex_) EnsureShadowTarget(16);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::SetSwitch(bool on) {
    if (switchOn_ == int(on)) return;
    switchOn_ = int(on);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, switches_[on ? 1 : 0]);
    glActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::WarmUp() {
    if (!Build()) return;
    // The driver builds its machine code for a program the first time it draws with it in a
    // given state. A small box through the passes every level uses moves that work here, off
    // the first real frame; the picture is cleared before anything is shown.
    const auto box = MeshBuilder::Box({1, 1, 1});
    // Filtered as the guide arrows are (the driver's code depends on the texture's filter too).
    const auto texture = std::make_shared<Texture>(2, 2, Color32(255, 255, 255, 255));
    texture->filterMode = FilterMode::Bilinear;
    const GpuCache::GpuMesh* mesh = cache_.MeshFor(box);
    const unsigned tex = cache_.TextureFor(texture);
    if (!mesh) return;
    const Matrix4x4 model = Matrix4x4::Translate({0, 0, 3});
    const Matrix4x4 viewProj = Matrix4x4::Scale({0.2f, 0.2f, 0.1f});
    const ShadowSettings shadow = ShadowFor(QualitySettings::GetQualityLevel());
    // Warmed up in the picture frames will be drawn into (its sample count is part of the state).
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    if (shadow.size > 0) {
        EnsureShadowTarget(shadow.size);
        // The box below is drawn over whatever the map held.
        stillSignature_ = shadowSignature_ = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glViewport(0, 0, shadow.size, shadow.size);
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glUseProgram(depth_.id());
        SetMatrix(depthLightViewProj_, viewProj);
        SetMatrix(depthModel_, model);
        mesh->Draw();
        glDisable(GL_POLYGON_OFFSET_FILL);
        Wipe();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
    glViewport(0, 0, 64, 64);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    BindShadowMap();
    switchOn_ = -1;
    // What a level draws: solid untextured shapes, then blended overlays (dirt, soap) and the
    // textured guide arrows. Rarer variants (painted bodies, particles) build when first used.
    // In a multisampled picture the arrows are cut-outs drawn alpha-to-coverage instead.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    struct Pass {
        bool blend;
        bool textured;
        bool coverage;
    };
    for (const Pass pass : {Pass{false, false, false}, Pass{true, false, false},
                            sampleBuffers > 0 ? Pass{false, true, true} : Pass{true, true, false}}) {
        if (pass.blend) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
        if (pass.coverage) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
        glDepthMask(pass.blend ? GL_FALSE : GL_TRUE);
        LitVariant* v = Lit(shadow.taps);
        if (!v) continue;
        glUseProgram(v->program.id());
        glBindTexture(GL_TEXTURE_2D, pass.textured ? tex : switches_[1]);
        SetSwitch(pass.textured);
        SetMatrix(v->viewProj, viewProj);
        SetMatrix(v->model, model);
        mesh->Draw();
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
}

void SceneRenderer::DrawLabels(const Matrix4x4& viewProj) {
    if (!font_ || !font_->ok()) return;
    // Glyphs are rasterised at this size and scaled into the label's fixed-advance boxes.
    constexpr int pixels = 48;
    const float ascender = font_->Ascender(pixels);
    labelData_.clear();
    FindObjectsOfType(textLabels_);
    for (TextMeshLabel* label : textLabels_) {
        if (!label->isActiveAndEnabled()) continue;
        const auto* renderer = label->GetComponent<MeshRenderer>();
        if (renderer && !renderer->enabled()) continue;
        const std::vector<char32_t>& glyphs = label->glyphs();
        const auto& mesh = label->mesh();
        if (!mesh || glyphs.empty() || mesh->vertices().size() < glyphs.size() * 4) continue;
        const Matrix4x4 toWorld = label->transform()->localToWorldMatrix();
        const Color c = label->color;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const FontAtlas::Glyph* g = font_->Get(glyphs[i], pixels);
            if (!g || g->width <= 0 || g->height <= 0) continue;
            // The box (bottom-left and top-right corners of quad i) holds one em of the font.
            const Vector3 lo = mesh->vertices()[i * 4], hi = mesh->vertices()[i * 4 + 2];
            const float unit = (hi.y - lo.y) / float(pixels);
            const float baseline = hi.y - ascender * unit;
            const float x0 = (lo.x + hi.x) * 0.5f + (float(g->left) - g->advance * 0.5f) * unit;
            const float x1 = x0 + float(g->width) * unit;
            const float y1 = baseline + float(g->top) * unit, y0 = y1 - float(g->height) * unit;
            const Vector3 corner[4] = {toWorld.MultiplyPoint3x4({x0, y0, lo.z}), toWorld.MultiplyPoint3x4({x0, y1, lo.z}),
                                       toWorld.MultiplyPoint3x4({x1, y1, lo.z}), toWorld.MultiplyPoint3x4({x1, y0, lo.z})};
            const float uv[4][2] = {{g->u0, g->v0}, {g->u0, g->v1}, {g->u1, g->v1}, {g->u1, g->v0}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                labelData_.insert(labelData_.end(),
                                  {corner[k].x, corner[k].y, corner[k].z, c.r, c.g, c.b, c.a, uv[k][0], uv[k][1]});
            }
        }
    }
    if (labelData_.empty() || !Sprites()) return;
    const unsigned atlas = font_->Texture();   // uploads the glyphs just added
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(sprites_.id());
    SetMatrix(spriteViewProj_, viewProj);
    SetSwitch(false);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Same layout as particles: position, colour, then the two extra floats (here the uv).
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(labelData_.size() * sizeof(float)), labelData_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(labelData_.size() / 9));
}

bool SceneRenderer::Sprites() {
    if (!spritesTried_) {
        spritesTried_ = true;
        if (sprites_.Build("sprites", spriteVertex, spriteFragment, gles_)) {
            spriteViewProj_ = sprites_.Uniform("uViewProj");
            glUseProgram(sprites_.id());
            glUniform1i(sprites_.Uniform("uAtlas"), 0);
            glUniform1i(sprites_.Uniform("uSoft"), 2);
        } else {
            Log::Error("Renderer: the shader of 3D text and particles did not build on this driver; neither is drawn");
        }
    }
    return sprites_.id() != 0;
}

void SceneRenderer::DrawParticles(const Matrix4x4& viewProj, const Vector3& right, const Vector3& up) {
    particleData_.clear();
    FindObjectsOfType(particleSystems_);
    for (ParticleSystem* ps : particleSystems_) {
        if (!ps->enabled() || ps->particleCount() == 0) continue;
        const Matrix4x4 toWorld = ps->transform()->localToWorldMatrix();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const auto& p = ps->particle(i);
            const Vector3 c = toWorld.MultiplyPoint3x4(p.position);
            const float half = p.size * 0.5f;
            const Vector3 corners[4] = {c - right * half - up * half, c - right * half + up * half,
                                        c + right * half + up * half, c + right * half - up * half};
            const float uv[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
            for (int k : {0, 1, 2, 0, 2, 3}) {
                particleData_.insert(particleData_.end(), {corners[k].x, corners[k].y, corners[k].z, p.color.r, p.color.g,
                                                           p.color.b, p.color.a, uv[k][0], uv[k][1]});
            }
        }
    }
    if (particleData_.empty() || !Sprites()) return;
    glDisable(GL_CULL_FACE);
    glUseProgram(sprites_.id());
    SetMatrix(spriteViewProj_, viewProj);
    SetSwitch(true);
    glBindTexture(GL_TEXTURE_2D, switches_[1]);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(particleData_.size() * sizeof(float)), particleData_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(particleData_.size() / 9));
}

} // namespace rs
