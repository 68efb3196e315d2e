#pragma once

#include <memory>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Component.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/media/Ray.h"
#include "platform/media/Texture.h"

namespace rs {

class GameObject;
class PaintCanvas;

// Where a ray met a paintable surface.
struct PaintHit {
    PaintCanvas* canvas = nullptr;
    Vector3 point;          // world space
    float distance = 0.0f;  // world units along the ray
    Vector2 uv;
    int tile = -1;          // atlas tile of the face that was hit
};

// A surface that takes paint: the object's mesh unwrapped into its own texture (see PaintAtlas).
// Brushes and stickers write texels through it; every change bumps the texture's version so the
// renderer uploads it again.
class PaintCanvas final : public Component {
public:
    // Unwraps the object's MeshFilter mesh, puts the paintable copy in its place and gives its
    // renderer a private material showing the paint texture. Null (logged) when the object has
    // no mesh to paint.
    static PaintCanvas* MakePaintable(GameObject& object, int tileSize = 128);
    // Every MeshFilter in the hierarchy becomes paintable: the body and the wheels alike.
    static std::vector<PaintCanvas*> MakeHierarchyPaintable(GameObject& root, int tileSize = 128);

    const std::shared_ptr<Texture>& texture() const { return texture_; }

    // Nearest hit of the world ray on this object's triangles.
    bool Raycast(const Ray& ray, PaintHit& hit, float maxDistance = 1000.0f) const;
    // Nearest hit over the paintable surfaces of the scene.
    static bool RaycastAll(const Ray& ray, PaintHit& hit, float maxDistance = 1000.0f);

    // A round dab of `radius` texels, clipped to the tile that was hit so paint never leaks onto
    // a face on the other side of the atlas.
    void PaintDisc(const Vector2& uv, int tile, float radius, Color32 color);
    // A line of dabs from one UV to another (one stroke step).
    void PaintLine(const Vector2& from, const Vector2& to, int tile, float radius, Color32 color);
    // The image centred on the UV, `size` texels across, blended by its alpha, upright on the face.
    void PaintDecal(const Vector2& uv, int tile, const Texture& image, int size);

    void Reflect(FieldVisitor& visitor) override;

private:
    void Dab(std::vector<Color32>& pixels, const Vector2& uv, int tile, float radius, Color32 color) const;

    std::shared_ptr<Texture> texture_;
    int strokes_ = 0;   // how many paint operations landed, for the inspector
};

} // namespace rs
