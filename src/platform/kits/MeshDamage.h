#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace rs {

class Mesh;

// Dents a body mesh (the MeshFilter on the same object) where it is hit, and undoes it. The
// first impact takes the filter's private copy of the mesh (so the other cars sharing the
// asset stay whole) and keeps its undamaged vertices and normals; Repair() puts exactly those
// back. A dent pushes the vertices within `radius` of the hit inward, most at the point and
// fading to nothing at the edge, by `depthPerImpact` metres per unit of impact; no vertex ever
// ends up more than `maxDent` from where it started, however many hits pile up.
class MeshDamage final : public Component {
public:
    float radius = 0.5f;           // metres
    float depthPerImpact = 0.01f;  // metres per unit of impact (m/s of closing speed, or N s)
    float maxDent = 0.15f;         // metres

    // `impulse` is the push the body took at `worldPoint`, world space: its length is the size
    // of the impact, its direction where the metal goes (flipped if it points out of the body).
    void ApplyImpact(const Vector3& worldPoint, const Vector3& impulse);
    // A hit of the given size pushing from the point toward the middle of the body.
    void ApplyImpact(const Vector3& worldPoint, float impact);
    // Back to the undamaged shape, vertex for vertex.
    void Repair();

    bool damaged() const { return damaged_; }

    void Reflect(FieldVisitor& visitor) override;
    void ReflectState(FieldVisitor& visitor) override;

private:
    Mesh* Body();
    void Dent(const Vector3& worldPoint, Vector3 worldDirection, float impact);

    std::shared_ptr<Mesh> captured_;   // the mesh the originals below belong to
    std::vector<Vector3> originalVertices_;
    std::vector<Vector3> originalNormals_;
    bool damaged_ = false;
};

} // namespace rs
