#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/media/Bounds.h"

namespace rs {

// Triangle geometry kept on the CPU. Attribute arrays (normals, uvs, colours) are either empty
// or exactly one entry per vertex, and every index names an existing vertex: setters that would
// break either rule are refused with an error and change nothing, so a renderer never reads
// past an array. version() moves on every change; dirty() stays set until the upload.
class Mesh {
public:
    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t triangleCount() const { return triangles_.size() / 3; }

    // Refused while existing triangles index past the new count. Attributes whose length no
    // longer matches are dropped (with a warning) rather than left dangling. Updates bounds().
    bool SetVertices(std::vector<Vector3> vertices);
    bool SetNormals(std::vector<Vector3> normals);
    bool SetUVs(std::vector<Vector2> uv);
    bool SetColors(std::vector<Color32> colors);
    bool SetColors(const std::vector<Color>& colors);
    // A multiple of three, every index below vertexCount().
    bool SetTriangles(std::vector<uint32_t> triangles);
    void Clear();

    // Smooth: each vertex gets the area-weighted average of the faces that share it.
    void RecalculateNormals();
    // Flat: every triangle gets its own three vertices (attributes copied) and its face normal,
    // the faceted look of our cars and props.
    void RecalculateFlatNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }

    // Deep copy, for a damaged instance that must be able to go back to the original.
    void CopyFrom(const Mesh& other);
    std::shared_ptr<Mesh> Clone() const;

    uint64_t version() const { return version_; }
    bool dirty() const { return dirty_; }
    void MarkUploaded() { dirty_ = false; }

private:
    bool CheckLength(std::size_t count, const char* what) const;
    void UpdateBounds();
    void Touch() {
        ++version_;
        dirty_ = true;
    }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
    bool dirty_ = true;
};

} // namespace rs
