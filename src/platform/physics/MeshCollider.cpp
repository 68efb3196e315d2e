/*
 * Turns a mesh into a Bullet shape: exact triangles by default, a convex hull when convex is set
 * or the collider is part of a moving body. SourceMesh picks the mesh, shapeKey condenses it into
 * numbers the world compares before each step, and BuildShape runs again when those numbers or the
 * scale differ.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/BulletConvert.h"

namespace rs {

namespace {

// A triangle mesh shape that owns the triangles it was made from.
class OwnedTriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    // The base is initialised before mesh_, so mesh.get() is read while the argument still owns
    // the triangles. Bullet keeps the raw pointer, which is why the shape has to hold them itself.
    explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> mesh)
        : btBvhTriangleMeshShape(mesh.get(), true), mesh_(std::move(mesh)) {}

private:
    std::unique_ptr<btTriangleMesh> mesh_;
};

} // namespace

std::shared_ptr<Mesh> MeshCollider::SourceMesh() const {
    if (sharedMesh) return sharedMesh;
    if (auto* filter = GetComponent<MeshFilter>()) return filter->sharedMesh();
    return nullptr;
}

void MeshCollider::OnEnable() {
    if (const std::shared_ptr<Mesh> mesh = SourceMesh()) mesh->KeepReadable();
    Collider::OnEnable();
}

Collider::ShapeKey MeshCollider::shapeKey() const {
    const std::shared_ptr<Mesh> mesh = SourceMesh();
    // Asked before every step: a mesh given to the collider later is kept readable from then on.
    if (mesh) mesh->KeepReadable();
    // A float holds whole numbers exactly up to 2^24, so the address is cut into pieces of 24, 24
    // and 16 bits. Stored in one float it would be rounded, and two meshes close in memory could
    // look the same.
    const uintptr_t address = reinterpret_cast<uintptr_t>(mesh.get());
    ShapeKey key{};
    key[0] = float(address & 0xffffff);
    key[1] = float((address >> 24) & 0xffffff);
    key[2] = float((address >> 48) & 0xffff);
    key[3] = mesh ? float(mesh->vertexCount()) : -1.0f;
    // With -1 for no mesh, a missing mesh and an empty one (0) give different keys.
    key[4] = mesh ? float(mesh->triangleCount()) : -1.0f;
    key[5] = convex ? 1.0f : 0.0f;
    key[6] = float(revision_);
    return key;
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& scale, bool onBody) const {
    const std::shared_ptr<Mesh> mesh = SourceMesh();
    if (!mesh || mesh->vertexCount() == 0) return nullptr;
    if (!mesh->isReadable()) {
        Log::Error("MeshCollider '", name(), "': mesh '", mesh->name,
                   "' was freed after upload (marked no longer readable); no collision shape");
        return nullptr;
    }
    const auto& vertices = mesh->vertices();
    const auto& triangles = mesh->triangles();
    if (!convex && !onBody && triangles.size() >= 3) {
        auto tri = std::make_unique<btTriangleMesh>();
        // Leftover indices are ignored: seven indices give two triangles. When no triangle
        // survives the range check below, the code falls through to the hull.
        for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
            const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            tri->addTriangle(ToBt(Vector3::Scale(vertices[a], scale)), ToBt(Vector3::Scale(vertices[b], scale)),
                             ToBt(Vector3::Scale(vertices[c], scale)));
        }
        if (tri->getNumTriangles() > 0) return std::make_unique<OwnedTriangleMeshShape>(std::move(tri));
    }
    if (!convex && onBody) {
        static bool warned = false;
        if (!warned) Log::Warning("A moving body cannot use exact mesh triangles; '", name(), "' uses the convex hull");
        warned = true;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box, which is then computed once after the loop instead
    // of for each vertex.
    for (const Vector3& v : vertices) hull->addPoint(ToBt(Vector3::Scale(v, scale)), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    return hull;
}

void MeshCollider::Reflect(FieldVisitor& visitor) {
    Collider::Reflect(visitor);
    visitor.Field("convex", convex);
}

} // namespace rs
