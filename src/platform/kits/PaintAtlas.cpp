#include "platform/kits/PaintAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"

namespace rs {

namespace {

// Keeps texels of neighbouring tiles apart, so bilinear sampling never mixes two facings.
constexpr int kMargin = 1;

// Face-space axes: u runs left to right as a viewer in front of the face sees it, v runs up.
void FaceAxes(int tile, Vector3& u, Vector3& v) {
    switch (tile) {
    case 0: u = {0, 0, 1}; v = {0, 1, 0}; break;    // +X
    case 1: u = {0, 0, -1}; v = {0, 1, 0}; break;   // -X
    case 2: u = {1, 0, 0}; v = {0, 0, 1}; break;    // +Y
    case 3: u = {1, 0, 0}; v = {0, 0, -1}; break;   // -Y
    case 4: u = {-1, 0, 0}; v = {0, 1, 0}; break;   // +Z
    default: u = {1, 0, 0}; v = {0, 1, 0}; break;   // -Z
    }
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float EdgeFn(const Vector2& a, const Vector2& b, float px, float py) {
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Fills the texels whose centres fall inside the triangle (either winding), kept inside `tile`.
void FillTriangle(std::vector<Color32>& pixels, int width, const PaintTile& tile, const std::array<Vector2, 3>& t,
                  Color32 color) {
    const float area = EdgeFn(t[0], t[1], t[2].x, t[2].y);
    if (std::fabs(area) < 1e-9f) return;
    const int x0 = std::max(tile.x0, int(std::floor(std::min({t[0].x, t[1].x, t[2].x}))));
    const int x1 = std::min(tile.x1 - 1, int(std::ceil(std::max({t[0].x, t[1].x, t[2].x}))));
    const int y0 = std::max(tile.y0, int(std::floor(std::min({t[0].y, t[1].y, t[2].y}))));
    const int y1 = std::min(tile.y1 - 1, int(std::ceil(std::max({t[0].y, t[1].y, t[2].y}))));
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // A small tolerance so thin slivers still leave their colour behind.
            const float e0 = EdgeFn(t[1], t[2], px, py) * sign;
            const float e1 = EdgeFn(t[2], t[0], px, py) * sign;
            const float e2 = EdgeFn(t[0], t[1], px, py) * sign;
            const float slack = -0.75f * std::sqrt(std::fabs(area));
            if (e0 >= slack && e1 >= slack && e2 >= slack) pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = color;
        }
    }
}

} // namespace

int PaintAtlas::TileOf(const Vector3& n) {
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return n.x >= 0 ? 0 : 1;
    if (ay >= az) return n.y >= 0 ? 2 : 3;
    return n.z >= 0 ? 4 : 5;
}

PaintTile PaintAtlas::TileRect(int tile, int width, int height) {
    tile = std::clamp(tile, 0, tileCount - 1);
    const int tw = width / columns, th = height / rows;
    const int cx = tile % columns, cy = tile / columns;
    return {cx * tw + kMargin, cy * th + kMargin, (cx + 1) * tw - kMargin, (cy + 1) * th - kMargin};
}

int PaintAtlas::TileAt(int x, int y, int width, int height) {
    for (int t = 0; t < tileCount; ++t) {
        if (TileRect(t, width, height).Contains(x, y)) return t;
    }
    return -1;
}

Vector2 PaintAtlas::UVToTexelPoint(const Vector2& uv, int width, int height) {
    return {uv.x * float(width), (1.0f - uv.y) * float(height)};
}

Vector2 PaintAtlas::TexelPointToUV(const Vector2& texel, int width, int height) {
    if (width <= 0 || height <= 0) return Vector2::zero();
    return {texel.x / float(width), 1.0f - texel.y / float(height)};
}

void PaintAtlas::UVToTexel(const Vector2& uv, int width, int height, int& x, int& y) {
    const Vector2 t = UVToTexelPoint(uv, width, height);
    x = std::clamp(int(std::floor(t.x)), 0, std::max(0, width - 1));
    y = std::clamp(int(std::floor(t.y)), 0, std::max(0, height - 1));
}

PaintAtlas::Result PaintAtlas::Unwrap(const Mesh& source, int tileSize) {
    tileSize = std::clamp(tileSize, 8, 1024);
    const int width = tileSize * columns, height = tileSize * rows;
    Result out;
    out.texture = std::make_shared<Texture>(width, height, Color32(255, 255, 255, 255));
    out.texture->name = source.name + " Paint";
    out.texture->filterMode = FilterMode::Bilinear;
    out.texture->wrapMode = WrapMode::Clamp;
    out.mesh = std::make_shared<Mesh>(source.name + " Paintable");

    const auto& vertices = source.vertices();
    const auto& triangles = source.triangles();
    const auto& colors = source.colors();
    if (vertices.empty() || triangles.empty()) {
        Log::Warning("PaintAtlas: mesh '", source.name, "' has no triangles to paint");
        return out;
    }
    const Bounds& bounds = source.bounds();
    const Vector3 size = bounds.size();
    // One scale for both axes of a facing, so texels stay square on the face and a round dab
    // stays round; the shorter axis is centred in its tile.
    auto along = [&](const Vector3& p, const Vector3& axis, float extent) {
        return 0.5f + Dot(p - bounds.center, axis) / extent;
    };
    auto extentOf = [&](const Vector3& u, const Vector3& v) {
        return std::max({std::fabs(Dot(size, u)), std::fabs(Dot(size, v)), 1e-6f});
    };

    std::vector<Vector3> outVertices;
    std::vector<Vector3> outNormals;
    std::vector<Vector2> outUV;
    std::vector<uint32_t> outTriangles;
    outVertices.reserve(triangles.size());
    outNormals.reserve(triangles.size());
    outUV.reserve(triangles.size());
    outTriangles.reserve(triangles.size());
    std::vector<Color32> pixels = out.texture->pixels();
    struct Fill {
        float depth;   // how far out along its own normal the face lies
        PaintTile rect;
        std::array<Vector2, 3> texel;
        Color32 color;
    };
    std::vector<Fill> fills;
    fills.reserve(triangles.size() / 3);

    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const std::array<Vector3, 3> p{vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]};
        Vector3 normal = Vector3::Cross(p[1] - p[0], p[2] - p[0]);
        // The engine is left-handed with clockwise front faces; the cross product of a front
        // face points inward, so flip it to face out.
        normal = normal * -1.0f;
        if (normal.sqrMagnitude() < 1e-12f) normal = Vector3::up();
        normal = normal.normalized();
        if (!source.normals().empty()) {
            // The source's own normals know best which side is out.
            const Vector3 given = source.normals()[triangles[i]];
            if (Dot(given, normal) < 0) normal = normal * -1.0f;
        }
        const int tile = TileOf(normal);
        const PaintTile rect = TileRect(tile, width, height);
        Vector3 uAxis, vAxis;
        FaceAxes(tile, uAxis, vAxis);
        std::array<Vector2, 3> texel{};
        for (int k = 0; k < 3; ++k) {
            const float extent = extentOf(uAxis, vAxis);
            const float fu = along(p[std::size_t(k)], uAxis, extent);
            const float fv = along(p[std::size_t(k)], vAxis, extent);
            const float tx = float(rect.x0) + fu * float(rect.x1 - rect.x0);
            // Row 0 of a tile is the top of its face, the way an image reads.
            const float ty = float(rect.y0) + (1.0f - fv) * float(rect.y1 - rect.y0);
            texel[std::size_t(k)] = {tx, ty};
            outVertices.push_back(p[std::size_t(k)]);
            outNormals.push_back(normal);
            outUV.push_back(TexelPointToUV({tx, ty}, width, height));
            outTriangles.push_back(uint32_t(outVertices.size() - 1));
        }
        Color32 base(255, 255, 255, 255);
        if (!colors.empty()) {
            int r = 0, g = 0, b = 0;
            for (int k = 0; k < 3; ++k) {
                const Color32 c = colors[triangles[i + std::size_t(k)]];
                r += c.r;
                g += c.g;
                b += c.b;
            }
            base = Color32(uint8_t(r / 3), uint8_t(g / 3), uint8_t(b / 3), 255);
        }
        const Vector3 centre = (p[0] + p[1] + p[2]) * (1.0f / 3.0f);
        fills.push_back({Dot(centre, normal), rect, texel, base});
    }
    // Every face looking the same way shares a tile, so parts lying under others (a bumper
    // behind the body's side, the inside of a wheel arch) land on the same texels. Painting
    // the outermost last keeps the colour the player sees from outside.
    std::stable_sort(fills.begin(), fills.end(), [](const Fill& a, const Fill& b) { return a.depth < b.depth; });
    for (const Fill& f : fills) FillTriangle(pixels, width, f.rect, f.texel, f.color);
    out.texture->SetPixels(pixels);
    out.mesh->SetVertices(std::move(outVertices));
    out.mesh->SetNormals(std::move(outNormals));
    out.mesh->SetUVs(std::move(outUV));
    out.mesh->SetColors(std::vector<Color32>(out.mesh->vertexCount(), Color32(255, 255, 255, 255)));
    out.mesh->SetTriangles(std::move(outTriangles));
    return out;
}

} // namespace rs
