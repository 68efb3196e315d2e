/*
 * Builds meshes by hand or with MeshBuilder and checks which edits they refuse, how normals follow
 * the winding, what copies share, and when the arrays are freed. Nothing is drawn: the tests call
 * MarkUploaded themselves where a renderer would after an upload. Refusals are seen through the
 * captured log, which is shared, so a test clears it just before the step whose messages it looks
 * for. ExpectOutward is the common check for built shapes, placed and mirrored ones included.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshBuilder.h"

namespace rs::test {
namespace {

// Keeps stderr quiet, since many of these tests provoke errors on purpose, and starts each with an
// empty log capture.
class MediaMesh : public ::testing::Test {
protected:
    MediaMesh() {
        Log::SetStderr(false);
        Log::ClearCapture();
    }
    ~MediaMesh() override { Log::SetStderr(true); }

    // A unit square in the XY plane facing -Z (towards a camera at the origin looking +Z),
    // wound clockwise as seen from there.
    static Mesh Square() {
        Mesh m("square");
        m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
        // For 0, 1, 2 the edges (0, 1, 0) and (1, 1, 0) have the cross product (0, 0, -1), the
        // front. Swapping two indices would turn the face round.
        m.SetTriangles({0, 1, 2, 0, 2, 3});
        return m;
    }
};

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return ApproxEqual(a, b, eps); }

TEST_F(MediaMesh, RefusesIndicesAndAttributesThatDoNotFit) {
    Mesh m = Square();
    // Plain auto makes a copy here, so the later comparison is with the old indices and not with
    // the mesh's own array.
    const auto before = m.triangles();
    const uint64_t v = m.version();
    struct Case {
        const char* what;
        std::function<bool(Mesh&)> change;
    };
    // With four vertices, 4 is the first index out of range, and the largest 32-bit index would
    // wrap to 0 if a check added one to it. Shrinking to two vertices would leave indices 2 and 3
    // pointing at nothing.
    const Case cases[] = {
        {"index past the vertices", [](Mesh& x) { return x.SetTriangles({0, 1, 4}); }},
        {"huge index", [](Mesh& x) { return x.SetTriangles({0, 1, 0xFFFFFFFFu}); }},
        {"not whole triangles", [](Mesh& x) { return x.SetTriangles({0, 1, 2, 3}); }},
        {"vertices shrunk under used indices", [](Mesh& x) { return x.SetVertices({{0, 0, 0}, {1, 0, 0}}); }},
        {"normals of the wrong count", [](Mesh& x) { return x.SetNormals({{0, 0, 1}}); }},
        {"uvs of the wrong count", [](Mesh& x) { return x.SetUVs(std::vector<Vector2>(5)); }},
        {"colours of the wrong count", [](Mesh& x) { return x.SetColors(std::vector<Color>(3)); }},
    };
    // The cases run one after another on the same mesh, so each relies on the refusals before it
    // having changed nothing.
    for (const Case& c : cases) {
        Log::ClearCapture();
        EXPECT_FALSE(c.change(m)) << c.what;
        EXPECT_TRUE(Log::Contains("refused")) << c.what;
    }
    EXPECT_EQ(m.triangles(), before);
    EXPECT_EQ(m.vertexCount(), 4u);
    EXPECT_EQ(m.version(), v) << "a refused change is no change";

    // Growing the vertices keeps the triangles and drops attributes that no longer match.
    ASSERT_TRUE(m.SetColors(std::vector<Color32>(4, Color32(1, 2, 3))));
    Log::ClearCapture();
    // Indices 0 to 3 still fit five vertices, but four colours do not.
    EXPECT_TRUE(m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {2, 0, 0}}));
    EXPECT_TRUE(m.colors().empty());
    EXPECT_TRUE(Log::Contains("colors dropped"));
    EXPECT_GT(m.version(), v);
}

TEST_F(MediaMesh, SmoothAndFlatNormalsFaceTheWindingFront) {
    Mesh m = Square();
    // The red value tags each vertex, so its colour can be followed through the split below.
    m.SetColors(std::vector<Color32>{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    for (const Vector3& n : m.normals()) EXPECT_TRUE(Near(n, {0, 0, -1})) << n;

    // Flat shading gives every triangle corner its own vertex: two triangles make six where the
    // square shared four.
    m.RecalculateFlatNormals();
    EXPECT_EQ(m.vertexCount(), 6u);
    EXPECT_EQ(m.triangleCount(), 2u);
    for (const Vector3& n : m.normals()) EXPECT_TRUE(Near(n, {0, 0, -1})) << n;
    // Attributes follow their vertex when it is split.
    EXPECT_EQ(m.colors()[3].r, 1);
    // New vertices follow the index order 0, 1, 2, 0, 2, 3, so number 3 comes from old vertex 0
    // and number 5 from old vertex 3.
    EXPECT_EQ(m.colors()[5].r, 4);

    // A degenerate triangle still gives finite unit normals.
    Mesh flat("degenerate");
    // Three points on one line span no area, so their cross product is zero and has no direction;
    // up is the fallback.
    flat.SetVertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    flat.SetTriangles({0, 1, 2});
    flat.RecalculateNormals();
    EXPECT_EQ(flat.normals()[0], Vector3::up());
}

TEST_F(MediaMesh, CopyLetsDamageDentACopyAndRepairRestoreIt) {
    auto original = MeshBuilder::Box({2, 1, 4}, Color::red());
    auto damaged = original->Clone();
    auto dented = damaged->vertices();
    for (Vector3& p : dented) {
        // The box is 4 long and centred, so its front is at z = 2 and moves to 1.5.
        if (p.z > 1.9f) p.z -= 0.5f;   // front crumpled
    }
    ASSERT_TRUE(damaged->SetVertices(dented));
    // SetVertices updates the bounds itself; nothing here asks for a recalculation.
    EXPECT_NEAR(damaged->bounds().max().z, 1.5f, 1e-5f);
    EXPECT_NEAR(original->bounds().max().z, 2.0f, 1e-5f) << "the shared original is untouched";

    const uint64_t before = damaged->version();
    damaged->CopyFrom(*original);
    EXPECT_EQ(damaged->vertices(), original->vertices());
    EXPECT_EQ(damaged->triangles(), original->triangles());
    EXPECT_NEAR(damaged->bounds().max().z, 2.0f, 1e-5f);
    // The version must rise even though the contents return to what they were, or the dented shape
    // would stay on screen.
    EXPECT_GT(damaged->version(), before) << "the renderer must re-upload the repaired mesh";
}

TEST_F(MediaMesh, AMarkedMeshGivesItsArraysBackAtUploadButKeepsCountsAndBounds) {
    auto marked = MeshBuilder::Box({2, 4, 6}, Color::red());
    auto plain = MeshBuilder::Box({2, 4, 6}, Color::red());
    // Taken now, because the arrays they could be counted from are gone later.
    const std::size_t vertices = marked->vertexCount(), triangles = marked->triangleCount();
    const Bounds bounds = marked->bounds();
    // The mark is only a request; MarkUploaded does the freeing.
    marked->MarkNoLongerReadable();
    EXPECT_TRUE(marked->isReadable()) << "nothing goes before an upload (headless runs never upload)";
    EXPECT_EQ(marked->vertices().size(), vertices);

    const uint64_t version = marked->version();
    marked->MarkUploaded();
    // The unmarked twin shows that an upload alone frees nothing.
    plain->MarkUploaded();
    EXPECT_TRUE(plain->isReadable());
    EXPECT_EQ(plain->vertices().size(), vertices);
    EXPECT_EQ(plain->triangles().size(), triangles * 3);

    ASSERT_FALSE(marked->isReadable());
    EXPECT_EQ(marked->vertexCount(), vertices);
    EXPECT_EQ(marked->triangleCount(), triangles);
    EXPECT_EQ(marked->bounds().center, bounds.center);
    EXPECT_EQ(marked->bounds().size(), bounds.size());
    EXPECT_EQ(marked->version(), version) << "freeing is no change: no re-upload, same scene signature";
    EXPECT_FALSE(marked->dirty());

    Log::ClearCapture();
    // Capacity and not size, because an emptied vector can still hold its memory. These reads also
    // count as errors on a freed mesh.
    EXPECT_EQ(marked->vertices().capacity() + marked->normals().capacity() + marked->colors().capacity() +
                  marked->uv().capacity() + marked->triangles().capacity(),
              0u);
    EXPECT_FALSE(marked->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    // Empty lists are refused too, though they would fit a mesh without data.
    EXPECT_FALSE(marked->SetTriangles({}));
    EXPECT_FALSE(marked->SetColors(std::vector<Color32>{}));
    marked->RecalculateNormals();
    marked->RecalculateFlatNormals();
    marked->RecalculateBounds();
    EXPECT_EQ(marked->version(), version) << "edits of a freed mesh are refused";
    EXPECT_EQ(marked->vertexCount(), vertices);
    EXPECT_EQ(marked->bounds().size(), bounds.size());
    // Five array reads and six attempted edits since the log was cleared add up to a single entry.
    ASSERT_EQ(Log::Captured().size(), 1u) << "one error for the mesh, not one per read";
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Error);

    // What copies or merges it gets nothing, with an error, and stays sound.
    Log::ClearCapture();
    auto copy = marked->Clone();
    EXPECT_TRUE(copy->isReadable());
    EXPECT_EQ(copy->vertexCount(), 0u);
    EXPECT_EQ(copy->bounds().size(), Vector3::zero());
    // The copy logs an error of its own, although the mesh has already reported being freed.
    EXPECT_FALSE(Log::Captured().empty());
    EXPECT_EQ(MeshBuilder().AddMesh(*marked, Color::white()).vertexCount(), 0u);

    // Clear starts over with a readable mesh, still marked: filled again, it goes at its next upload.
    marked->Clear();
    // Clear makes the mesh editable again but leaves the mark, so the next MarkUploaded frees the
    // arrays without a second request.
    ASSERT_TRUE(marked->isReadable());
    ASSERT_TRUE(marked->SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}));
    ASSERT_TRUE(marked->SetTriangles({0, 1, 2}));
    marked->MarkUploaded();
    EXPECT_FALSE(marked->isReadable());
    EXPECT_EQ(marked->triangleCount(), 1u);
}

// Every triangle of a convex shape must face away from a point inside it, and the stored
// normal must agree with the winding.
void ExpectOutward(const Mesh& m, const Vector3& inside, const std::string& what) {
    // Without this an empty mesh would pass, as the loop below would check nothing. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GT(m.triangleCount(), 0u) << what;
    // The loop indexes normals by vertex, so the counts have to agree first.
    ASSERT_EQ(m.normals().size(), m.vertexCount()) << what;
    ASSERT_EQ(m.colors().size(), m.vertexCount()) << what;
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 wound = Vector3::Cross(b - a, c - a).normalized();
        const Vector3 centre = (a + b + c) / 3.0f;
        // In a convex shape the line from an inner point to a face's centre leaves through the
        // front, so the dot product is positive. A point lying in the face's own plane would give
        // 0 and fail.
        EXPECT_GT(Vector3::Dot(wound, centre - inside), 0.0f) << what << " triangle " << i / 3;
        for (std::size_t k = 0; k < 3; ++k) {
            // All three corners must carry the face's own normal, so round shapes have to be flat
            // shaded to pass.
            EXPECT_TRUE(Near(m.normals()[t[i + k]], wound, 1e-3f)) << what << " triangle " << i / 3;
        }
    }
}

TEST_F(MediaMesh, BuiltShapesAreClosedOutwardFacingAndSized) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vector3 inside;
        Vector3 size;
        std::size_t triangles;
    };
    // A 0 under size x or z, or under triangles, means that value is not checked. The wedge needs
    // its centroid as the inner point because the origin lies on its slope. The plane has no
    // inside, so a point below it stands in; its 3 by 3 cells of two triangles make 18.
    const Case cases[] = {
        {"box", MeshBuilder::Box({2, 1, 4}), {}, {2, 1, 4}, 12},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 8), {}, {0, 2, 0}, 8 * 4},
        {"wedge", MeshBuilder::Wedge({2, 1, 3}), {0, -1.0f / 6, 0.5f}, {2, 1, 3}, 8},
        {"capsule", MeshBuilder::Capsule(0.5f, 3.0f, 8), {}, {0, 3, 0}, 0},
        {"plane", MeshBuilder::Plane(4, 6, 3), {0, -1, 0}, {4, 0, 6}, 18},
    };
    for (const Case& c : cases) {
        ExpectOutward(*c.mesh, c.inside, c.what);
        if (c.triangles) {
            EXPECT_EQ(c.mesh->triangleCount(), c.triangles) << c.what;
        }
        // Round shapes are checked for height only; their width depends on the segments.
        const Vector3 size = c.mesh->bounds().size();
        if (c.size.x > 0) {
            EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.what;
        }
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.what;
        if (c.size.z > 0) {
            EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.what;
        }
    }

    // The box's six faces: normals are exactly the six axes, each on four vertices.
    auto box = MeshBuilder::Box({1, 1, 1});
    for (Vector3 axis : {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(),
                         Vector3::back()}) {
        int count = 0;
        for (std::size_t i = 0; i < box->vertexCount(); ++i) {
            if (Near(box->normals()[i], axis)) {
                ++count;
                // The box is centred with sides of 1, so each face lies 0.5 out along its axis.
                EXPECT_NEAR(Vector3::Dot(box->vertices()[i], axis), 0.5f, 1e-5f);
            }
        }
        // Faces do not share corners, as one vertex holds just one normal.
        EXPECT_EQ(count, 4) << axis;
    }

    // The ramp's slope faces up and back, towards a car approaching from -Z.
    auto wedge = MeshBuilder::Wedge({2, 1, 1});
    bool slope = false;
    // Rising 1 over a depth of 1, the slope is at 45 degrees, so its normal leans equally up and
    // back.
    for (const Vector3& n : wedge->normals()) slope |= Near(n, Vector3(0, 1, -1).normalized());
    EXPECT_TRUE(slope);
}

TEST_F(MediaMesh, CompositeKeepsEachPartsColourAndPlacement) {
    const Color32 red(Color::red()), blue(Color::blue()), green(Color::green());
    MeshBuilder builder;
    builder.AddBox({2, 1, 4}, Color::red());
    // Parts are appended in order, so the counts taken between calls mark where each part's
    // vertices begin and end.
    const std::size_t bodyVertices = builder.vertexCount();
    builder.AddCylinder(0.4f, 0.3f, 6, Color::blue(), {{1.2f, -0.5f, 1.5f}, Quaternion::Euler(0, 0, 90), Vector3::one()});
    const std::size_t wheelEnd = builder.vertexCount();
    // Mirrored part (negative scale): must still face out.
    builder.AddWedge({1, 1, 1}, Color::green(), {{0, 2, 0}, Quaternion::identity(), {-1, 1, 1}});
    auto car = builder.Build("Car");

    ASSERT_EQ(car->vertexCount(), builder.vertexCount());
    for (std::size_t i = 0; i < car->vertexCount(); ++i) {
        const Color32 expected = i < bodyVertices ? red : (i < wheelEnd ? blue : green);
        ASSERT_EQ(car->colors()[i], expected) << "vertex " << i;
        if (i >= bodyVertices && i < wheelEnd) {
            // The wheel lies on its side: its axis is now X, centred at the placement.
            const Vector3 local = car->vertices()[i] - Vector3(1.2f, -0.5f, 1.5f);
            // Half the height of 0.3 is 0.15 along the axis, and the radius squared is 0.4 * 0.4 =
            // 0.16 across it.
            EXPECT_LE(Mathf::Abs(local.x), 0.15f + 1e-4f);
            EXPECT_LE(local.y * local.y + local.z * local.z, 0.16f + 1e-4f);
        }
    }

    // Each part is built again alone because ExpectOutward holds for convex shapes, and the whole
    // car is not one.
    MeshBuilder wheelOnly;
    wheelOnly.AddCylinder(0.4f, 0.3f, 6, Color::blue(), {{1.2f, -0.5f, 1.5f}, Quaternion::Euler(0, 0, 90), Vector3::one()});
    ExpectOutward(*wheelOnly.Build(), {1.2f, -0.5f, 1.5f}, "placed wheel");
    MeshBuilder mirrored;
    mirrored.AddWedge({1, 1, 1}, Color::green(), {{0, 2, 0}, Quaternion::identity(), {-1, 1, 1}});
    // The unit wedge's centroid is (0, -1/6, 1/6). The placement lifts it by 2, and mirroring in X
    // leaves it where it is, since its x is 0.
    ExpectOutward(*mirrored.Build(), {0, 2 - 1.0f / 6, 1.0f / 6}, "mirrored wedge");

    // Bad sizes skip the part with an error instead of adding NaN or inside-out faces.
    Log::ClearCapture();
    MeshBuilder bad;
    // A zero height, a negative radius and a NaN width: one error each, and the chain carries on
    // after a skipped part.
    bad.AddBox({1, 0, 1}, Color::red()).AddCylinder(-1, 1, 8, Color::red()).AddPlane(std::nanf(""), 1, 1, Color::red());
    EXPECT_EQ(bad.vertexCount(), 0u);
    EXPECT_EQ(Log::Captured().size(), 3u);
}

// A box can leave out faces nothing sees; the faces it keeps are the full box's, facing out.
TEST_F(MediaMesh, ABoxKeepsOnlyTheFacesAskedFor) {
    const struct {
        uint8_t faces;
        std::size_t count;
        Vector3 normal;   // of the one face, when there is one
    } cases[] = {
        {MeshBuilder::PlusY, 1, Vector3::up()},
        {MeshBuilder::MinusZ, 1, Vector3::back()},
        {MeshBuilder::PlusX | MeshBuilder::MinusX | MeshBuilder::PlusY, 3, {}},
        {MeshBuilder::AllFaces, 6, {}},
        {0, 0, {}},
    };
    // The six faces have equal shares of the vertices, so a box with some left out should have
    // fullVertices / 6 for each face kept.
    const std::size_t fullVertices = MeshBuilder().AddBox({2, 1, 4}, Color::red()).vertexCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.faces));
        MeshBuilder b;
        b.AddBox({2, 1, 4}, Color::red(), {{0, 5, 0}}, c.faces);
        EXPECT_EQ(b.vertexCount(), fullVertices / 6 * c.count);
        if (c.count != 1) continue;
        auto mesh = b.Build();
        // Recalculated from the winding, so the check covers the way the triangles turn and not
        // just the stored normals.
        mesh->RecalculateNormals();
        for (const Vector3& n : mesh->normals()) EXPECT_NEAR(Vector3::Dot(n, c.normal), 1.0f, 1e-4f);
        for (const Vector3& v : mesh->vertices()) {
            // Distances are taken from the box's centre at y = 5: half the height of 1 is 0.5 for
            // the top, half the length of 4 is 2 for the back.
            EXPECT_NEAR(Vector3::Dot(v - Vector3(0, 5, 0), c.normal), c.normal.y != 0 ? 0.5f : 2.0f, 1e-4f);
        }
    }
}

} // namespace
} // namespace rs::test
