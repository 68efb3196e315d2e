#include "platform/media/Mesh.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rs {

void Mesh::ReportUnreadable(const char* what) const {
    if (reported_) return;
    reported_ = true;
    Log::Error("Mesh '", name, "': its ", what, " were freed after upload (marked no longer readable); read as empty");
}

bool Mesh::CheckReadable(const char* what) const {
    if (readable_) return true;
    if (reported_) return false;
    reported_ = true;
    Log::Error("Mesh '", name, "': ", what, " refused, its arrays were freed after upload (marked no longer readable)");
    return false;
}

void Mesh::MakeReadable() {
    readable_ = true;
    reported_ = false;
    freedVertices_ = freedTriangles_ = 0;
}

void Mesh::MarkUploaded() {
    dirty_ = false;
    if (!freeOnUpload_ || !readable_) return;
    freedVertices_ = vertices_.size();
    freedTriangles_ = triangles_.size() / 3;
    // Swapped out, not cleared: clear() would keep the capacity.
    std::vector<Vector3>().swap(vertices_);
    std::vector<Vector3>().swap(normals_);
    std::vector<Vector2>().swap(uv_);
    std::vector<Color32>().swap(colors_);
    std::vector<uint32_t>().swap(triangles_);
    readable_ = false;
}

// Zero passes because an empty array is how an attribute is removed: SetUVs({}) is accepted
// whatever the vertex count. Otherwise 24 vertices take exactly 24 entries.
bool Mesh::CheckLength(std::size_t count, const char* what) const {
    if (count == 0 || count == vertices_.size()) return true;
    Log::Error("Mesh '", name, "': ", count, " ", what, " for ", vertices_.size(), " vertices; refused");
    return false;
}

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    if (!CheckReadable("SetVertices")) return false;
    if (!triangles_.empty()) {
        const uint32_t highest = *std::max_element(triangles_.begin(), triangles_.end());
        if (highest >= vertices.size()) {
            Log::Error("Mesh '", name, "': ", vertices.size(), " vertices, but the triangles use index ", highest,
                       "; refused (set the triangles first, or Clear)");
            return false;
        }
    }
    const std::size_t count = vertices.size();
    auto drop = [&](auto& attribute, const char* what) {
        if (!attribute.empty() && attribute.size() != count) {
            Log::Warning("Mesh '", name, "': ", what, " dropped, their count no longer matches the vertices");
            attribute.clear();
        }
    };
    drop(normals_, "normals");
    drop(uv_, "uvs");
    drop(colors_, "colors");
    vertices_ = std::move(vertices);
    UpdateBounds();
    Touch();
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    if (!CheckReadable("SetNormals")) return false;
    if (!CheckLength(normals.size(), "normals")) return false;
    normals_ = std::move(normals);
    Touch();
    return true;
}

bool Mesh::SetUVs(std::vector<Vector2> uv) {
    if (!CheckReadable("SetUVs")) return false;
    if (!CheckLength(uv.size(), "uvs")) return false;
    uv_ = std::move(uv);
    Touch();
    return true;
}

bool Mesh::SetColors(std::vector<Color32> colors) {
    if (!CheckReadable("SetColors")) return false;
    if (!CheckLength(colors.size(), "colors")) return false;
    colors_ = std::move(colors);
    Touch();
    return true;
}

// Packs first, so the length check and the version bump happen once, in the other overload.
bool Mesh::SetColors(const std::vector<Color>& colors) {
    std::vector<Color32> packed;
    packed.reserve(colors.size());
    for (const Color& c : colors) packed.emplace_back(c);
    return SetColors(std::move(packed));
}

bool Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    if (!CheckReadable("SetTriangles")) return false;
    if (triangles.size() % 3 != 0) {
        Log::Error("Mesh '", name, "': ", triangles.size(), " indices is not a whole number of triangles; refused");
        return false;
    }
    for (std::size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] >= vertices_.size()) {
            Log::Error("Mesh '", name, "': index ", triangles[i], " at ", i, " is past the ", vertices_.size(),
                       " vertices; refused");
            return false;
        }
    }
    triangles_ = std::move(triangles);
    Touch();
    return true;
}

void Mesh::Clear() {
    MakeReadable();
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    Touch();
}

void Mesh::RecalculateNormals() {
    if (!CheckReadable("RecalculateNormals")) return;
    std::vector<Vector3> sum(vertices_.size());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const uint32_t a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Unnormalised cross product: its length is twice the area, which is the weight we want.
        // Clockwise winding seen from the front points it out of the front face.
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (Vector3& n : sum) {
        n = n.normalized();
        // A vertex of only degenerate faces (or of none) has no direction; up is harmless.
        if (n == Vector3::zero()) n = Vector3::up();
    }
    normals_ = std::move(sum);
    Touch();
}

void Mesh::RecalculateFlatNormals() {
    if (!CheckReadable("RecalculateFlatNormals")) return;
    const std::size_t count = triangles_.size();
    std::vector<Vector3> vertices(count), normals(count);
    std::vector<Vector2> uv(uv_.empty() ? 0 : count);
    std::vector<Color32> colors(colors_.empty() ? 0 : count);
    std::vector<uint32_t> triangles(count);
    for (std::size_t t = 0; t + 2 < count; t += 3) {
        const Vector3& a = vertices_[triangles_[t]];
        const Vector3& b = vertices_[triangles_[t + 1]];
        const Vector3& c = vertices_[triangles_[t + 2]];
        Vector3 n = Vector3::Cross(b - a, c - a).normalized();
        if (n == Vector3::zero()) n = Vector3::up();
        for (std::size_t k = 0; k < 3; ++k) {
            const uint32_t src = triangles_[t + k];
            vertices[t + k] = vertices_[src];
            normals[t + k] = n;
            if (!uv.empty()) uv[t + k] = uv_[src];
            if (!colors.empty()) colors[t + k] = colors_[src];
            triangles[t + k] = uint32_t(t + k);
        }
    }
    vertices_ = std::move(vertices);
    normals_ = std::move(normals);
    uv_ = std::move(uv);
    colors_ = std::move(colors);
    triangles_ = std::move(triangles);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (!CheckReadable("RecalculateBounds")) return;
    UpdateBounds();
    Touch();
}

// Leaves the version alone, so SetVertices can call it and still count a single change.
void Mesh::UpdateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from a vertex and not from zero keeps the box tight: x values from 5 to 7 give
        // 5 to 7, not 0 to 7.
        Vector3 lo = vertices_[0], hi = vertices_[0];
        for (const Vector3& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_ = Bounds::FromMinMax(lo, hi);
    }
}

void Mesh::CopyFrom(const Mesh& other) {
    if (&other == this) return;
    MakeReadable();
    if (!other.readable_) {
        Log::Error("Mesh '", other.name, "': cannot be copied, its arrays were freed after upload (marked no longer readable); the copy is empty");
        name = other.name;
        Clear();
        return;
    }
    name = other.name;
    vertices_ = other.vertices_;
    normals_ = other.normals_;
    uv_ = other.uv_;
    colors_ = other.colors_;
    triangles_ = other.triangles_;
    bounds_ = other.bounds_;
    Touch();   // our own version moves on: the renderer must re-upload whatever we held before
}

// The clone counts its own versions: CopyFrom takes it from 0 to 1 whatever the source has
// reached, so the versions of two meshes say nothing about each other.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->CopyFrom(*this);
    return copy;
}

} // namespace rs
