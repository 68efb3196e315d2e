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
//
// Scenery the CPU never reads again can be marked no longer readable: once the renderer has
// copied it, its arrays are freed (as an engine's "upload and mark no longer readable"). Name,
// counts, bounds and version stay, so culling, shadows and the scene signature carry on. After
// that, reading an array logs an error (once) and sees it empty, and every edit is refused with
// an error; Clear() and CopyFrom() replace the whole mesh and make it readable again (the mark
// stays, so it is freed again at its next upload). Headless runs upload nothing, so they free
// nothing. A MeshCollider keeps its mesh readable; meshes that are dented, painted, cloned or
// merged must not be marked.
class Mesh {
public:
    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    const std::vector<Vector3>& vertices() const { return Read(vertices_, "vertices"); }
    const std::vector<Vector3>& normals() const { return Read(normals_, "normals"); }
    const std::vector<Vector2>& uv() const { return Read(uv_, "uvs"); }
    const std::vector<Color32>& colors() const { return Read(colors_, "colors"); }
    const std::vector<uint32_t>& triangles() const { return Read(triangles_, "triangles"); }
    // Still right once the arrays are freed.
    std::size_t vertexCount() const { return readable_ ? vertices_.size() : freedVertices_; }
    std::size_t triangleCount() const { return readable_ ? triangles_.size() / 3 : freedTriangles_; }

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
    // The renderer has its copy of this version: frees the arrays of a marked mesh.
    void MarkUploaded();

    // Asks for the arrays to go at the next upload; ignored once something keeps it readable.
    void MarkNoLongerReadable() { freeOnUpload_ = !keepReadable_; }
    // For a reader that needs the arrays later (collision): cancels the mark for good.
    void KeepReadable() {
        keepReadable_ = true;
        freeOnUpload_ = false;
    }
    bool isReadable() const { return readable_; }
    bool markedNoLongerReadable() const { return freeOnUpload_; }

private:
    template <class T>
    const std::vector<T>& Read(const std::vector<T>& array, const char* what) const {
        if (!readable_) ReportUnreadable(what);
        return array;
    }
    void ReportUnreadable(const char* what) const;
    bool CheckReadable(const char* what) const;
    void MakeReadable();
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
    bool readable_ = true;
    bool freeOnUpload_ = false;
    bool keepReadable_ = false;
    mutable bool reported_ = false;   // one error per freed mesh, not one per frame
    std::size_t freedVertices_ = 0, freedTriangles_ = 0;
};

} // namespace rs
