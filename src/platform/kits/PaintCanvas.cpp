/*
 * Unwraps an object's mesh onto its own texture, finds where a world ray meets the triangles, and
 * blends discs, lines and images into the texels. MakePaintable has to come first: it sets
 * texture_, and until then Raycast finds nothing and the paint calls return at once. A hit carries
 * the UV and atlas tile that the caller hands back to a paint call. Each paint call edits a copy
 * of the texture's pixels, stores it with a single SetPixels and adds one to strokes_.
 */
#include "platform/kits/PaintCanvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/kits/PaintAtlas.h"
#include "platform/media/Material.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"

namespace rs {

namespace {

// Möller-Trumbore; t is in units of `d` (which need not be unit length).
bool RayTriangle(const Vector3& o, const Vector3& d, const Vector3& a, const Vector3& b, const Vector3& c, float& t,
                 float& u, float& v) {
    // On a hit u is the weight of b, v the weight of c, and a gets 1 - u - v. The outputs may be
    // written before a miss is known, so read them only when this returns true.
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vector3::Cross(d, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) return false;   // parallel; both faces count, paint has no back
    const float inv = 1.0f / det;
    const Vector3 s = o - a;
    u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return false;
    const Vector3 q = Vector3::Cross(s, e1);
    v = Vector3::Dot(d, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return false;
    t = Vector3::Dot(e2, q) * inv;
    // Rejects triangles behind the ray's origin.
    return t > 0.0f;
}

// An opaque source replaces the texel whole, alpha included. Any other source moves only the
// colour and keeps the surface's own alpha: with src.a = 51 the factor is 0.2, so the texel goes a
// fifth of the way to the source.
Color32 Over(Color32 dst, Color32 src) {
    if (src.a == 255) return src;
    const float a = float(src.a) / 255.0f;
    Color32 out = Color32::Lerp(dst, src, a);
    out.a = dst.a;
    return out;
}

} // namespace

PaintCanvas* PaintCanvas::MakePaintable(GameObject& object, int tileSize) {
    // A second call returns the canvas already there and ignores tileSize; unwrapping again would
    // replace the texture and lose its paint.
    if (PaintCanvas* existing = object.GetComponent<PaintCanvas>()) return existing;
    auto* filter = object.GetComponent<MeshFilter>();
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (!filter || !filter->sharedMesh() || !renderer) {
        Log::Error("PaintCanvas: '", object.name(), "' has no mesh and renderer to paint");
        return nullptr;
    }
    PaintAtlas::Result unwrapped = PaintAtlas::Unwrap(*filter->sharedMesh(), tileSize);
    filter->SetSharedMesh(unwrapped.mesh);
    // A private material: painting this copy must not repaint every car sharing the asset.
    std::shared_ptr<Material> material = renderer->sharedMaterial() ? renderer->sharedMaterial()->Clone()
                                                                      : Material::Create("Paint");
    material->mainTexture = unwrapped.texture;
    // Tiling kept from the cloned material would make texels show up somewhere other than at the
    // UVs the paint calls write to.
    material->mainTextureOffset = Vector2::zero();
    material->mainTextureScale = Vector2::one();
    renderer->SetSharedMaterial(std::move(material));
    auto* canvas = object.AddComponent<PaintCanvas>();
    // The texture is moved out only here, after the material has been given it; canvas and
    // material must share one texture for paint to show.
    canvas->texture_ = std::move(unwrapped.texture);
    return canvas;
}

std::vector<PaintCanvas*> PaintCanvas::MakeHierarchyPaintable(GameObject& root, int tileSize) {
    std::vector<PaintCanvas*> out;
    for (MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>(true)) {
        // Objects that cannot be painted are left out, so the result may be shorter than the list
        // of filters.
        if (PaintCanvas* canvas = MakePaintable(*filter->gameObject(), tileSize)) out.push_back(canvas);
    }
    return out;
}

bool PaintCanvas::Raycast(const Ray& ray, PaintHit& hit, float maxDistance) const {
    auto* filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh() || !texture_) return false;
    const Mesh& mesh = *filter->sharedMesh();
    const auto& vertices = mesh.vertices();
    const auto& triangles = mesh.triangles();
    const auto& uv = mesh.uv();
    // The UVs are looked up by vertex index below, so there must be one for each vertex.
    if (uv.size() != vertices.size()) return false;
    const Transform* t = transform();
    // The ray goes into local space once, which spares transforming each vertex. The direction is
    // not normalised, so `along` keeps the ray's own units: at scale 2 a unit ray becomes 0.5
    // long, and a hit 3 local units away gives along = 6.
    const Vector3 o = t->InverseTransformPoint(ray.origin);
    const Vector3 d = t->InverseTransformVector(ray.direction);
    if (d.sqrMagnitude() < 1e-20f) return false;   // a zero scale: nothing to hit

    bool found = false;
    // Starting at maxDistance makes the range check and the nearest test one comparison. A hit
    // exactly at the limit is refused, and on a tie the earlier triangle stays. `hit` is left
    // untouched when nothing is found.
    float best = maxDistance;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t ia = triangles[i], ib = triangles[i + 1], ic = triangles[i + 2];
        float along = 0, bu = 0, bv = 0;
        if (!RayTriangle(o, d, vertices[ia], vertices[ib], vertices[ic], along, bu, bv)) continue;
        const Vector3 world = t->TransformPoint(o + d * along);
        const float distance = (world - ray.origin).magnitude();
        if (distance >= best) continue;
        best = distance;
        found = true;
        hit.canvas = const_cast<PaintCanvas*>(this);
        hit.point = world;
        hit.distance = distance;
        // Blends the three corner UVs by the weights from RayTriangle.
        hit.uv = uv[ia] * (1.0f - bu - bv) + uv[ib] * bu + uv[ic] * bv;
        int x = 0, y = 0;
        // The tile from the triangle's centre, not the hit texel: a hit on a tile's edge must
        // still paint its own face.
        const Vector2 mid = (uv[ia] + uv[ib] + uv[ic]) * (1.0f / 3.0f);
        PaintAtlas::UVToTexel(mid, texture_->width(), texture_->height(), x, y);
        hit.tile = PaintAtlas::TileAt(x, y, texture_->width(), texture_->height());
    }
    return found;
}

bool PaintCanvas::RaycastAll(const Ray& ray, PaintHit& hit, float maxDistance) {
    bool found = false;
    for (PaintCanvas* canvas : FindObjectsOfType<PaintCanvas>()) {
        // Each canvas fills its own candidate, so a farther surface cannot overwrite the nearest
        // hit so far.
        PaintHit candidate;
        if (canvas->Raycast(ray, candidate, maxDistance) && (!found || candidate.distance < hit.distance)) {
            hit = candidate;
            found = true;
        }
    }
    return found;
}

void PaintCanvas::Dab(std::vector<Color32>& pixels, const Vector2& uv, int tile, float radius, Color32 color) const {
    const int w = texture_->width(), h = texture_->height();
    // A negative tile means no clipping beyond the texture itself. The x1 and y1 of the rectangle
    // are exclusive.
    const PaintTile clip = tile >= 0 ? PaintAtlas::TileRect(tile, w, h) : PaintTile{0, 0, w, h};
    const Vector2 centre = PaintAtlas::UVToTexelPoint(uv, w, h);
    const float cx = centre.x, cy = centre.y;
    radius = std::max(radius, 0.5f);
    // Clamping the dab's bounding box to the tile also keeps the pixel index in range. A dab
    // wholly outside gives x0 > x1 or y0 > y1, and nothing is drawn.
    const int x0 = std::max(clip.x0, int(std::floor(cx - radius)));
    const int x1 = std::min(clip.x1 - 1, int(std::ceil(cx + radius)));
    const int y0 = std::max(clip.y0, int(std::floor(cy - radius)));
    const int y1 = std::min(clip.y1 - 1, int(std::ceil(cy + radius)));
    const float r2 = radius * radius;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Distance is measured to the texel's centre: with cx = 10.5 and radius 2, texel 12 in
            // the centre row is exactly 2 away and painted, while texel 13 is 3 away and skipped.
            const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy > r2) continue;
            Color32& texel = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            texel = Over(texel, color);
        }
    }
}

void PaintCanvas::PaintDisc(const Vector2& uv, int tile, float radius, Color32 color) {
    if (!texture_ || texture_->empty()) return;
    std::vector<Color32> pixels = texture_->pixels();
    Dab(pixels, uv, tile, radius, color);
    texture_->SetPixels(pixels);
    ++strokes_;
}

void PaintCanvas::PaintLine(const Vector2& from, const Vector2& to, int tile, float radius, Color32 color) {
    if (!texture_ || texture_->empty()) return;
    std::vector<Color32> pixels = texture_->pixels();
    const float dx = (to.x - from.x) * float(texture_->width());
    const float dy = (to.y - from.y) * float(texture_->height());
    // Dabs half a radius apart read as one unbroken line.
    const float spacing = std::max(0.5f, radius * 0.5f);
    // A 30 texel line at radius 6 has spacing 3, so 10 steps and 11 dabs, both ends included. At
    // least one step keeps the division below valid for a line of no length; the upper limit
    // bounds the work, at the price of wider spacing on extreme lines.
    const int steps = std::clamp(int(std::ceil(std::sqrt(dx * dx + dy * dy) / spacing)), 1, 4096);
    for (int i = 0; i <= steps; ++i) {
        const float f = float(i) / float(steps);
        Dab(pixels, from + (to - from) * f, tile, radius, color);
    }
    texture_->SetPixels(pixels);
    ++strokes_;
}

void PaintCanvas::PaintDecal(const Vector2& uv, int tile, const Texture& image, int size) {
    if (!texture_ || texture_->empty() || image.empty()) return;
    size = std::clamp(size, 1, 1024);
    const int w = texture_->width(), h = texture_->height();
    const PaintTile clip = tile >= 0 ? PaintAtlas::TileRect(tile, w, h) : PaintTile{0, 0, w, h};
    std::vector<Color32> pixels = texture_->pixels();
    int cx = 0, cy = 0;
    PaintAtlas::UVToTexel(uv, w, h, cx, cy);
    for (int j = 0; j < size; ++j) {
        // Tiles keep their face's top at their top row, so the image goes on unflipped.
        const int y = cy - size / 2 + j;
        // Nearest-texel scaling without filtering: for a 64 texel image drawn at size 40, row 39
        // reads source row 62.
        const int sy = std::min(image.height() - 1, j * image.height() / size);
        for (int i = 0; i < size; ++i) {
            const int x = cx - size / 2 + i;
            // Besides keeping the decal on its face, this is the bounds check for the pixel index
            // below.
            if (!clip.Contains(x, y)) continue;
            const int sx = std::min(image.width() - 1, i * image.width() / size);
            const Color32 src = image.pixels()[std::size_t(sy) * std::size_t(image.width()) + std::size_t(sx)];
            if (src.a == 0) continue;
            Color32& texel = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            texel = Over(texel, src);
        }
    }
    texture_->SetPixels(pixels);
    ++strokes_;
}

void PaintCanvas::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.ReadOnly("strokes", strokes_);
    v.ReadOnly("textureVersion", int(texture_ ? texture_->version() : 0));
}

} // namespace rs
