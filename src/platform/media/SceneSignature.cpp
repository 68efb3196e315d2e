/*
 * Folds the render settings and the enabled cameras, lights, meshes, labels and particle systems
 * into one 64-bit number. Of runs the groups in a fixed order through a fresh Digest, and the
 * order objects are found in counts too. Along the way it tallies drawn_, which drawsAnything
 * reports until the next call. The member vectors are only scratch lists, refilled by each search.
 */
#include "platform/media/SceneSignature.h"

#include <bit>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/kits/TextMeshLabel.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/Texture.h"

namespace rs {

namespace {

// 64-bit FNV-1a over whole words: cheap, and any changed bit moves the result.
class Digest {
public:
    void Add(uint64_t v) {
        // Low byte first: 0x0102 feeds 02, 01, then six zeros. The multiply after each xor makes
        // the order of values matter.
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (i * 8)) & 0xff;
            h_ *= 0x100000001b3ull;
        }
    }
    // Hashes the bit pattern, so 0.0f and -0.0f count as different.
    void Add(float f) { Add(uint64_t(std::bit_cast<uint32_t>(f))); }
    void Add(bool b) { Add(uint64_t(b ? 1 : 0)); }
    // Going through uint32_t stops sign extension: -1 becomes 0xffffffff.
    void Add(int i) { Add(uint64_t(uint32_t(i))); }
    // Typed pointers land here and not in the bool overload, because conversion to void* ranks
    // higher.
    void Add(const void* p) { Add(uint64_t(reinterpret_cast<uintptr_t>(p))); }
    void Add(const Vector3& v) { Add(v.x), Add(v.y), Add(v.z); }
    void Add(const Vector2& v) { Add(v.x), Add(v.y); }
    void Add(const Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
    void Add(const Matrix4x4& m) {
        for (float f : m.m) Add(f);
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};

} // namespace

uint64_t SceneSignature::Of(int width, int height, int qualityLevel) {
    Digest d;
    drawn_ = 0;
    d.Add(width), d.Add(height), d.Add(qualityLevel);
    d.Add(RenderSettings::skyColor()), d.Add(RenderSettings::ambientLight());
    d.Add(RenderSettings::fog()), d.Add(RenderSettings::fogColor()), d.Add(RenderSettings::fogDensity());

    FindObjectsOfType(cameras_);
    for (Camera* c : cameras_) {
        if (!c->enabled()) continue;
        d.Add(c->projectionMatrix()), d.Add(c->worldToCameraMatrix()), d.Add(c->pixelRect());
        d.Add(int(c->clearFlags)), d.Add(c->backgroundColor), d.Add(c->depth);
    }
    FindObjectsOfType(lights_);
    for (Light* l : lights_) {
        if (!l->enabled()) continue;
        // Direction only: moving a light without turning it leaves the digest unchanged.
        d.Add(int(l->type)), d.Add(l->transform()->forward()), d.Add(l->color), d.Add(l->intensity), d.Add(l->shadows);
    }
    FindObjectsOfType(renderers_);
    for (MeshRenderer* r : renderers_) {
        if (!r->enabled()) continue;
        auto* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh().get() : nullptr;
        if (!mesh) continue;
        ++drawn_;
        // The address tells meshes apart; the version catches a change made to the same mesh.
        d.Add(mesh), d.Add(mesh->version()), d.Add(r->transform()->localToWorldMatrix());
        d.Add(r->castShadows), d.Add(r->receiveShadows);
        const Material* m = r->sharedMaterial().get();
        // Added before the null check, so losing a material still changes the digest.
        d.Add(m);
        if (!m) continue;
        d.Add(int(m->shader)), d.Add(m->color), d.Add(m->mainTextureScale), d.Add(m->mainTextureOffset);
        d.Add(m->mainTexture.get());
        if (m->mainTexture) d.Add(m->mainTexture->version());
    }
    FindObjectsOfType(labels_);
    for (TextMeshLabel* label : labels_) {
        if (!label->isActiveAndEnabled()) continue;
        const auto* renderer = label->GetComponent<MeshRenderer>();
        d.Add(renderer && renderer->enabled());
        ++drawn_;
        d.Add(label->transform()->localToWorldMatrix()), d.Add(label->color);
        for (char32_t g : label->glyphs()) d.Add(uint64_t(g));
    }
    FindObjectsOfType(particles_);
    for (ParticleSystem* ps : particles_) {
        if (!ps->enabled() || ps->particleCount() == 0) continue;
        ++drawn_;
        // Particle positions are local to the object, so its matrix is needed to place them.
        d.Add(ps->transform()->localToWorldMatrix());
        for (int i = 0; i < ps->particleCount(); ++i) {
            const auto& p = ps->particle(i);
            d.Add(p.position), d.Add(p.color), d.Add(p.size);
        }
    }
    return d.value();
}

} // namespace rs
