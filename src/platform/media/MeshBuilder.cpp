#include "platform/media/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace rs {

namespace {
constexpr int maxSegments = 256;

// lowest is 3 where the segments form a ring, since two would enclose no volume, and 1 for a
// plane. With 3, a request for 2 gives 3 and one for 1000 gives 256.
int ClampSegments(int segments, int lowest) { return segments < lowest ? lowest : (segments > maxSegments ? maxSegments : segments); }
} // namespace

// Has to succeed before the shape adds faces, as AddFace reads at_, color_ and mirrored_. On a bad
// size nothing is stored and the caller returns the builder unchanged, so a chain of calls goes
// on.
bool MeshBuilder::BeginPart(const char* shape, std::initializer_list<float> sizes, const Color& color,
                            const Placement& at) {
    for (float s : sizes) {
        if (!(std::isfinite(s) && s > 0.0f)) {
            Log::Error("MeshBuilder: ", shape, " with size ", s, " skipped; sizes must be positive");
            return false;
        }
    }
    at_ = at;
    at_.rotation = at.rotation.normalized();
    color_ = Color32(color);
    // A mirrored part (odd number of negative scale axes) turns its faces inside out.
    mirrored_ = at.scale.x * at.scale.y * at.scale.z < 0.0f;
    return true;
}

// Corners and outward are in the part's own space, before placement. The corners must follow the
// edge of the polygon, in either direction, and the caller's array may come back reversed.
void MeshBuilder::AddFace(Corner* corners, int count, const Vector3& outward) {
    const Vector3 n0 = Vector3::Cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
    // Clockwise seen from the front is what faces out in our left-handed frame.
    bool reverse = Vector3::Dot(n0, outward) < 0.0f;
    // A mirroring scale flips the winding once more when the corners are placed, so it is turned
    // in advance. Scale (-1, 1, 1) needs this; (-1, -1, 1) amounts to a half turn and does not.
    if (mirrored_) reverse = !reverse;
    if (reverse) std::reverse(corners, corners + count);

    Vector3 placed[4];
    for (int i = 0; i < count; ++i) {
        placed[i] = at_.position + at_.rotation * Vector3::Scale(at_.scale, corners[i].position);
    }
    // Taken from the placed corners, so uneven scale and mirroring are already in it. If the first
    // three corners of a quad lie on one line, its other half is tried next.
    Vector3 normal = Vector3::Cross(placed[1] - placed[0], placed[2] - placed[0]).normalized();
    if (normal == Vector3::zero()) normal = Vector3::Cross(placed[2] - placed[0], placed[count - 1] - placed[0]).normalized();
    if (normal == Vector3::zero()) normal = Vector3::up();   // squashed flat; never NaN

    const uint32_t base = uint32_t(vertices_.size());
    for (int i = 0; i < count; ++i) {
        vertices_.push_back(placed[i]);
        normals_.push_back(normal);
        uv_.push_back(corners[i].uv);
        colors_.push_back(color_);
    }
    // A fan from the first corner, which works because the polygon is convex: a quad at base 8
    // gives 8, 9, 10 and 8, 10, 11.
    for (int i = 1; i + 1 < count; ++i) {
        triangles_.push_back(base);
        triangles_.push_back(base + uint32_t(i));
        triangles_.push_back(base + uint32_t(i + 1));
    }
}

MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const Color& color, const Placement& at) {
    return AddBox(size, color, at, AllFaces);
}

MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const Color& color, const Placement& at, uint8_t faces) {
    if (!BeginPart("box", {size.x, size.y, size.z}, color, at)) return *this;
    const Vector3 h = size * 0.5f;
    // Each face by its outward axis and the two axes spanning it.
    const Vector3 axes[6][3] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},  {Vector3::left(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},  {Vector3::down(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::up(), Vector3::right()},  {Vector3::back(), Vector3::up(), Vector3::right()},
    };
    for (int f = 0; f < 6; ++f) {
        if (!(faces & (1u << f))) continue;
        const auto& face = axes[f];
        const Vector3 n = face[0], u = face[2], v = face[1];
        const Vector3 c = Vector3::Scale(n, h);
        const Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        Corner corners[4] = {{c - du - dv, {0, 0}}, {c - du + dv, {0, 1}}, {c + du + dv, {1, 1}}, {c + du - dv, {1, 0}}};
        AddFace(corners, 4, n);
    }
    return *this;
}

// Makes a band of faces between neighbouring profile points, one face per segment. A cylinder has
// 4 points and so 3 bands; with 12 segments that is 12 triangles, 12 quads and 12 triangles, 120
// vertices in all.
void MeshBuilder::Revolve(const std::vector<Vector2>& profile, int segments) {
    // profile: (radius, y) from bottom to top; rings of radius 0 are poles.
    const float step = 2.0f * Mathf::PI / float(segments);
    const float last = float(profile.size() - 1);
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        const Vector2 p0 = profile[k], p1 = profile[k + 1];
        // Two poles in a row span only a line on the axis. Skipping them also means a band has at
        // most one pole, so a face below has at least 3 corners.
        if (p0.x <= 0.0f && p1.x <= 0.0f) continue;
        const float v0 = float(k) / last, v1 = float(k + 1) / last;
        for (int i = 0; i < segments; ++i) {
            const float a0 = step * float(i), a1 = step * float(i + 1);
            const float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
            auto at = [](const Vector2& p, float a) { return Vector3(p.x * std::sin(a), p.y, p.x * std::cos(a)); };
            Corner corners[4];
            int count = 0;
            corners[count++] = {at(p0, a0), {u0, v0}};
            if (p0.x > 0.0f) corners[count++] = {at(p0, a1), {u1, v0}};
            corners[count++] = {at(p1, a1), {u1, v1}};
            if (p1.x > 0.0f) corners[count++] = {at(p1, a0), {u0, v1}};
            // Revolved shapes here are convex around the Y axis, so the face centre points out.
            Vector3 centre;
            for (int c = 0; c < count; ++c) centre += corners[c].position;
            AddFace(corners, count, centre / float(count));
        }
    }
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int segments, const Color& color, const Placement& at) {
    if (!BeginPart("cylinder", {radius, height}, color, at)) return *this;
    const float h = height * 0.5f;
    Revolve({{0, -h}, {radius, -h}, {radius, h}, {0, h}}, ClampSegments(segments, 3));
    return *this;
}

MeshBuilder& MeshBuilder::AddCapsule(float radius, float height, int segments, const Color& color, const Placement& at) {
    if (!BeginPart("capsule", {radius, height}, color, at)) return *this;
    segments = ClampSegments(segments, 3);
    // Radius 0.5 and height 2 leave 0.5; a height of 0.8 gives 0, and the capsule becomes a sphere
    // of height 1.
    const float straight = Mathf::Max(0.0f, height * 0.5f - radius);   // half the cylinder part
    const int rings = Mathf::Max(2, segments / 4);                        // per hemisphere
    std::vector<Vector2> profile;
    for (int k = 0; k <= rings; ++k) {   // bottom pole up to the equator
        const float a = -0.5f * Mathf::PI + 0.5f * Mathf::PI * float(k) / float(rings);
        // The pole gets an exact 0, because the cosine can come out just off zero and Revolve
        // tells a pole by its radius.
        profile.push_back({k == 0 ? 0.0f : radius * std::cos(a), -straight + radius * std::sin(a)});
    }
    // The equator enters the profile a second time, at +straight instead of -straight; the band
    // between the two is the cylinder wall.
    for (int k = 0; k <= rings; ++k) {   // equator up to the top pole
        const float a = 0.5f * Mathf::PI * float(k) / float(rings);
        profile.push_back({k == rings ? 0.0f : radius * std::cos(a), straight + radius * std::sin(a)});
    }
    Revolve(profile, segments);
    return *this;
}

MeshBuilder& MeshBuilder::AddWedge(const Vector3& size, const Color& color, const Placement& at) {
    if (!BeginPart("wedge", {size.x, size.y, size.z}, color, at)) return *this;
    const Vector3 h = size * 0.5f;
    // Low edge at -Z on the ground, high edge at +Z; a point inside tells each face which way is out.
    const Vector3 inside(0.0f, -h.y / 3.0f, h.z / 3.0f);
    const Vector3 lb(-h.x, -h.y, -h.z), rb(h.x, -h.y, -h.z);   // low edge
    const Vector3 lf(-h.x, -h.y, h.z), rf(h.x, -h.y, h.z);     // bottom of the high end
    const Vector3 lt(-h.x, h.y, h.z), rt(h.x, h.y, h.z);       // top of the high end
    // Points must follow the edge of the face, in either direction. For size (2, 2, 2) the slope
    // has its centre at the origin and inside is (0, -1/3, 1/3), so the hint is (0, 1/3, -1/3): up
    // and towards the low edge.
    auto face = [&](std::initializer_list<Vector3> points) {
        Corner corners[4];
        int count = 0;
        Vector3 centre;
        for (const Vector3& p : points) {
            // v follows z + y: on a (2, 2, 2) wedge it is 0 at the low edge, 0.5 at the bottom of
            // the high end and 1 at its top.
            corners[count] = {p, {p.x / size.x + 0.5f, (p.z + p.y) / (size.z + size.y) + 0.5f}};
            centre += p;
            ++count;
        }
        AddFace(corners, count, centre / float(count) - inside);
    };
    face({lb, rb, rf, lf});   // bottom
    face({lb, lf, lt});       // left side
    face({rb, rt, rf});       // right side
    face({lf, rf, rt, lt});   // high end
    face({lb, lt, rt, rb});   // slope
    return *this;
}

MeshBuilder& MeshBuilder::AddPlane(float width, float depth, int subdivisions, const Color& color, const Placement& at) {
    if (!BeginPart("plane", {width, depth}, color, at)) return *this;
    const int n = ClampSegments(subdivisions, 1);
    for (int iz = 0; iz < n; ++iz) {
        for (int ix = 0; ix < n; ++ix) {
            const float u0 = float(ix) / float(n), u1 = float(ix + 1) / float(n);
            const float v0 = float(iz) / float(n), v1 = float(iz + 1) / float(n);
            auto p = [&](float u, float v) { return Vector3((u - 0.5f) * width, 0.0f, (v - 0.5f) * depth); };
            Corner corners[4] = {{p(u0, v0), {u0, v0}}, {p(u0, v1), {u0, v1}}, {p(u1, v1), {u1, v1}}, {p(u1, v0), {u1, v0}}};
            AddFace(corners, 4, Vector3::up());
        }
    }
    return *this;
}

// Has no sizes to check, so it sets the part state itself instead of calling BeginPart. Source
// indices are used unchecked, relying on Mesh to hold only indices of existing vertices.
MeshBuilder& MeshBuilder::AddMesh(const Mesh& mesh, const Color& color, const Placement& at) {
    at_ = at;
    at_.rotation = at.rotation.normalized();
    mirrored_ = at.scale.x * at.scale.y * at.scale.z < 0.0f;
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    const Color32 fallback(color);
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t src = t[i + std::size_t(k)];
            corners[k] = {v[src], mesh.uv().empty() ? Vector2() : mesh.uv()[src]};
        }
        // Keep the source winding: the outward hint is its own face normal.
        const Vector3 own = Vector3::Cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
        // A face has one colour, taken from its first corner, so a blend across the source
        // triangle is not kept.
        color_ = mesh.colors().empty() ? fallback : mesh.colors()[t[i]];
        AddFace(corners, 3, own);
    }
    return *this;
}

// Vertices go in first, since the other arrays are checked against their count. With nothing added
// the result is an empty mesh, not null.
std::shared_ptr<Mesh> MeshBuilder::Build(std::string_view name) const {
    auto mesh = std::make_shared<Mesh>(std::string(name));
    mesh->SetVertices(vertices_);
    mesh->SetNormals(normals_);
    mesh->SetUVs(uv_);
    mesh->SetColors(colors_);
    mesh->SetTriangles(triangles_);
    return mesh;
}

void MeshBuilder::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
}

// The one-shape helpers use a temporary builder, so a refused size yields a named but empty mesh.
std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, const Color& color) {
    return MeshBuilder().AddBox(size, color).Build("Box");
}
std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments, const Color& color) {
    return MeshBuilder().AddCylinder(radius, height, segments, color).Build("Cylinder");
}
std::shared_ptr<Mesh> MeshBuilder::Wedge(const Vector3& size, const Color& color) {
    return MeshBuilder().AddWedge(size, color).Build("Wedge");
}
std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int subdivisions, const Color& color) {
    return MeshBuilder().AddPlane(width, depth, subdivisions, color).Build("Plane");
}
std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int segments, const Color& color) {
    return MeshBuilder().AddCapsule(radius, height, segments, color).Build("Capsule");
}

} // namespace rs
