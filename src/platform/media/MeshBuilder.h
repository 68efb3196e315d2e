#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Color32.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/media/Mesh.h"

namespace rs {

// Where a part goes inside a composite mesh: scaled, then rotated, then moved.
struct MeshPlacement {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3::one();
};

// Procedural low-poly geometry. Every shape is flat-shaded (faces do not share vertices) and
// carries its colour as vertex colours, so a whole car can be one mesh with one material.
// Shapes are centred on the origin of their part; the cylinder and capsule stand along Y, the
// plane lies in XZ facing up, the wedge is a ramp rising towards +Z.
//
//   auto car = MeshBuilder()
//       .AddBox({1.8f, 0.5f, 4}, Color::red())
//       .AddCylinder(0.35f, 0.25f, 10, Color::black(), {{0.9f, -0.2f, 1.3f}, Quaternion::Euler(0, 0, 90)})
//       .Build("Car");
class MeshBuilder {
public:
    using Placement = MeshPlacement;

    static std::shared_ptr<Mesh> Box(const Vector3& size, const Color& color = Color::white());
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments, const Color& color = Color::white());
    static std::shared_ptr<Mesh> Wedge(const Vector3& size, const Color& color = Color::white());
    static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 1,
                                       const Color& color = Color::white());
    // Height is end to end, caps included (at least twice the radius).
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, const Color& color = Color::white());

    // Parts with a size that is not a positive number are skipped with an error; segment
    // counts are clamped to 3..256 and subdivisions to 1..256.
    MeshBuilder& AddBox(const Vector3& size, const Color& color, const Placement& at = {});
    // Faces of a box by their outward side, for leaving out the ones nothing can see (the
    // underside of a thing on the ground, the ends where blocks meet).
    enum BoxFaces : uint8_t {
        PlusX = 1, MinusX = 2, PlusY = 4, MinusY = 8, PlusZ = 16, MinusZ = 32, AllFaces = 63
    };
    MeshBuilder& AddBox(const Vector3& size, const Color& color, const Placement& at, uint8_t faces);
    MeshBuilder& AddCylinder(float radius, float height, int segments, const Color& color, const Placement& at = {});
    MeshBuilder& AddWedge(const Vector3& size, const Color& color, const Placement& at = {});
    MeshBuilder& AddPlane(float width, float depth, int subdivisions, const Color& color, const Placement& at = {});
    MeshBuilder& AddCapsule(float radius, float height, int segments, const Color& color, const Placement& at = {});
    // Another mesh's triangles, flattened; its own vertex colours win over `color` when it has them.
    MeshBuilder& AddMesh(const Mesh& mesh, const Color& color, const Placement& at = {});

    std::size_t vertexCount() const { return vertices_.size(); }
    std::shared_ptr<Mesh> Build(std::string_view name = "Mesh") const;
    void Clear();

private:
    struct Corner {
        Vector3 position;
        Vector2 uv;
    };
    // A planar convex polygon (3 or 4 corners). `outward` is any vector on the outer side of
    // the face; the winding is fixed from it, so callers need not get the order right.
    void AddFace(Corner* corners, int count, const Vector3& outward);
    void Revolve(const std::vector<Vector2>& profile, int segments);
    bool BeginPart(const char* shape, std::initializer_list<float> sizes, const Color& color, const Placement& at);

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> triangles_;

    // The part being added.
    Placement at_;
    Color32 color_;
    bool mirrored_ = false;
};

} // namespace rs
