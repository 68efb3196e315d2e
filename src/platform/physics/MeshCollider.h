#pragma once

#include <memory>

#include "platform/physics/Collider.h"

namespace rs {

class Mesh;

// A mesh as collision geometry: its convex hull when `convex` is set (the only form a moving
// body can use), otherwise the exact triangles, for static scenery. Without a mesh of its own it
// takes the MeshFilter's of its object. Changing the mesh's vertices in place needs Refresh().
// The shape is rebuilt from the vertices whenever the scale changes, so the collider keeps its
// mesh readable (Mesh::KeepReadable) from the moment it sees it; a mesh freed before that gives
// an error and no shape.
class MeshCollider final : public Collider {
public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    // Rebuilds the shape from the mesh before the next step.
    void Refresh() { ++revision_; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale, bool onBody) const override;
    ShapeKey shapeKey() const override;

private:
    std::shared_ptr<Mesh> SourceMesh() const;
    int revision_ = 0;
};

} // namespace rs
