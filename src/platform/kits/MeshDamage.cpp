/*
 * Pushes mesh vertices inward around a hit and can restore them. Both ApplyImpact() forms reject
 * non-finite input and go through Dent(), which gets the mesh from Body(). Body() keeps the
 * undamaged vertices and normals that Dent() limits against and Repair() writes back.
 */
#include "platform/kits/MeshDamage.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"

namespace rs {

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }
} // namespace

Mesh* MeshDamage::Body() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return nullptr;
    const std::shared_ptr<Mesh>& mesh = filter->mesh();
    // Holding captured_ as a shared_ptr keeps the old mesh alive, so a new one can't reuse its
    // address and pass for it.
    if (mesh != captured_) {
        // A new body (first hit, or the filter was given another mesh): its shape now is whole.
        captured_ = mesh;
        originalVertices_ = mesh->vertices();
        originalNormals_ = mesh->normals();
        damaged_ = false;
    }
    return mesh.get();
}

void MeshDamage::ApplyImpact(const Vector3& worldPoint, const Vector3& impulse) {
    if (!Finite(worldPoint) || !Finite(impulse)) {
        Log::Warning("MeshDamage on ", name(), ": non-finite impact ignored");
        return;
    }
    Dent(worldPoint, impulse, impulse.magnitude());
}

void MeshDamage::ApplyImpact(const Vector3& worldPoint, float impact) {
    if (!Finite(worldPoint) || !std::isfinite(impact)) {
        Log::Warning("MeshDamage on ", name(), ": non-finite impact ignored");
        return;
    }
    // The zero direction makes Dent() push toward the middle of the body.
    Dent(worldPoint, Vector3::zero(), std::fabs(impact));
}

void MeshDamage::Dent(const Vector3& worldPoint, Vector3 direction, float impact) {
    if (!(impact > 0.0f) || !Positive(radius) || !Positive(depthPerImpact) || !Positive(maxDent)) return;
    Mesh* mesh = Body();
    // originalVertices_ is indexed in step with the mesh below, so a changed vertex count must
    // stop here.
    if (!mesh || mesh->vertexCount() == 0 || mesh->vertexCount() != originalVertices_.size()) return;

    const Transform* t = transform();
    const Matrix4x4 toWorld = t->localToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.inverse();
    const Vector3 centre = toWorld.MultiplyPoint3x4(mesh->bounds().center);
    const Vector3 inward = centre - worldPoint;
    if (direction.sqrMagnitude() < 1e-12f) direction = inward;
    // Turns a push that points away from the bounds centre around, so metal goes in and not out.
    if (Vector3::Dot(direction, inward) < 0.0f) direction = direction * -1.0f;
    if (direction.sqrMagnitude() < 1e-12f) return;   // a hit in the very middle has no inside
    direction = direction.normalized();
    // At the default 0.01 an impact of 10 pushes 0.1 m; one of 40 would give 0.4 and is held to
    // 0.15.
    const float depth = std::min(impact * depthPerImpact, maxDent);

    std::vector<Vector3> vertices = mesh->vertices();
    bool moved = false;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 world = toWorld.MultiplyPoint3x4(vertices[i]);
        const float d = (world - worldPoint).magnitude();
        if (d >= radius) continue;
        const float falloff = 1.0f - d / radius;
        // Squared falloff: halfway to the edge a vertex moves a quarter of the depth, 0.025 m of
        // 0.1.
        Vector3 dented = world + direction * (depth * falloff * falloff);
        // Bounded against the undamaged shape, in world metres.
        const Vector3 origin = toWorld.MultiplyPoint3x4(originalVertices_[i]);
        const Vector3 total = dented - origin;
        // Limits the sum of all hits, not just this one, by pulling the vertex back along its
        // total offset.
        if (total.magnitude() > maxDent) dented = origin + total.normalized() * maxDent;
        const Vector3 local = toLocal.MultiplyPoint3x4(dented);
        // A transform without a usable inverse can yield non-finite values; such vertices stay
        // put.
        if (!Finite(local)) continue;
        if (local != vertices[i]) {
            vertices[i] = local;
            moved = true;
        }
    }
    if (!moved) return;
    const bool hadNormals = !mesh->normals().empty();
    mesh->SetVertices(std::move(vertices));
    // Lighting has to follow the new shape; a mesh without normals stays without.
    if (hadNormals) mesh->RecalculateNormals();
    damaged_ = true;
}

void MeshDamage::Repair() {
    if (!captured_) return;   // never hit: nothing to undo
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || filter->sharedMesh() != captured_) {
        // The body was swapped since the hit; the new one was never dented.
        damaged_ = false;
        return;
    }
    // The originals are passed without being moved out, because Body() won't capture them again
    // for the same mesh and later hits still need them.
    captured_->SetVertices(originalVertices_);
    if (!originalNormals_.empty()) captured_->SetNormals(originalNormals_);
    damaged_ = false;
}

void MeshDamage::Reflect(FieldVisitor& v) {
    Component::Reflect(v);
    v.Field("radius", radius);
    v.Field("depthPerImpact", depthPerImpact);
    v.Field("maxDent", maxDent);
}

void MeshDamage::ReflectState(FieldVisitor& v) { v.ReadOnly("damaged", damaged_); }

} // namespace rs
