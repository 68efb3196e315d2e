#pragma once

#include <memory>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/media/Mesh.h"
#include "platform/media/Texture.h"

namespace rs {

// A texel rectangle of an atlas, x/y inclusive-exclusive.
struct PaintTile {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

// The paintable form of a mesh: every triangle gets its own corners, box-projected UVs into one
// tile of a 3x2 atlas (one tile per facing: +X, -X, +Y, -Y, +Z, -Z), white vertex colours, and
// the old vertex colours baked into the texture. Our cars are flat-shaded boxes and wedges, so
// a box projection at one scale per facing keeps texels square on them, and a brush dab lands
// where the ray hits.
class PaintAtlas {
public:
    static constexpr int columns = 3;
    static constexpr int rows = 2;
    static constexpr int tileCount = columns * rows;

    struct Result {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Texture> texture;
    };

    // `tileSize` is clamped to 8..1024 texels. An empty source gives an empty mesh and a
    // blank texture, never null.
    static Result Unwrap(const Mesh& source, int tileSize = 128);

    // The tile a face with this normal is projected into.
    static int TileOf(const Vector3& normal);
    static PaintTile TileRect(int tile, int textureWidth, int textureHeight);
    // The tile under a texel; -1 outside every tile.
    static int TileAt(int x, int y, int textureWidth, int textureHeight);
    // Texel space as the renderer samples it: uv (0, 0) is the bottom-left texel, so v = 0 is
    // the last row (rows run top-down, as image files store them).
    static Vector2 UVToTexelPoint(const Vector2& uv, int width, int height);
    static Vector2 TexelPointToUV(const Vector2& texel, int width, int height);
    // The texel under a UV, clamped into the texture.
    static void UVToTexel(const Vector2& uv, int width, int height, int& x, int& y);
};

} // namespace rs
