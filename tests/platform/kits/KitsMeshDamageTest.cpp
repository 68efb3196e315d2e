#include <memory>
#include <vector>

#include "platform/core/EngineTestSupport.h"
#include "platform/kits/MeshDamage.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"

namespace rs::test {
namespace {

// A car body stand-in: a 4 x 2 m flat panel (the roof) on a 0.25 m grid, raised 1 m, with the
// body's middle below it. Shared with a second car, which must never dent.
std::shared_ptr<Mesh> Panel() {
    auto mesh = std::make_shared<Mesh>("Body");
    std::vector<Vector3> v;
    std::vector<uint32_t> tris;
    const int nx = 17, nz = 9;
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) v.push_back({-2.0f + 0.25f * float(x), 1.0f, -1.0f + 0.25f * float(z)});
    }
    for (int z = 0; z + 1 < nz; ++z) {
        for (int x = 0; x + 1 < nx; ++x) {
            const uint32_t a = uint32_t(z * nx + x), b = a + 1, c = a + uint32_t(nx), d = c + 1;
            tris.insert(tris.end(), {a, c, d, a, d, b});
        }
    }
    // One vertex well below, so the body's middle is under the roof.
    v.push_back({0, -1, 0});
    mesh->SetVertices(v);
    mesh->SetTriangles(tris);
    mesh->RecalculateNormals();
    return mesh;
}

class KitsMeshDamage : public EngineTest {
protected:
    KitsMeshDamage() {
        shared = Panel();
        original = shared->vertices();
        originalNormals = shared->normals();
        car = GameObject::Create("Car");
        car->transform()->SetPosition({10, 0, 5});
        car->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
        filter = car->AddComponent<MeshFilter>();
        filter->SetSharedMesh(shared);
        damage = car->AddComponent<MeshDamage>();
        other = GameObject::Create("OtherCar")->AddComponent<MeshFilter>();
        other->SetSharedMesh(shared);
    }
    // A roof vertex's world position.
    Vector3 World(std::size_t i) const { return car->transform()->TransformPoint(filter->sharedMesh()->vertices()[i]); }

    std::shared_ptr<Mesh> shared;
    std::vector<Vector3> original, originalNormals;
    GameObject* car = nullptr;
    MeshFilter* filter = nullptr;
    MeshDamage* damage = nullptr;
    MeshFilter* other = nullptr;
};

TEST_F(KitsMeshDamage, DentIsLocalInwardAndBounded) {
    const std::size_t centre = 4 * 17 + 8;   // the middle of the roof
    const Vector3 hit = World(centre);
    const uint64_t version = filter->mesh()->version();   // the car's own copy, as the renderer has it
    damage->ApplyImpact(hit, Vector3(0, -10, 0));   // pushed down into the body at 10 units
    ASSERT_TRUE(damage->damaged());
    const Mesh& m = *filter->sharedMesh();
    ASSERT_NE(&m, shared.get()) << "the car got its own copy";
    EXPECT_EQ(shared->vertices(), original) << "the other car sharing the asset is untouched";
    EXPECT_GT(m.version(), version);
    EXPECT_TRUE(m.dirty());

    const Transform* t = car->transform();
    for (std::size_t i = 0; i < original.size(); ++i) {
        const Vector3 was = t->TransformPoint(original[i]);
        const Vector3 now = t->TransformPoint(m.vertices()[i]);
        const float distance = (was - hit).magnitude();
        if (distance >= damage->radius) {
            EXPECT_EQ(m.vertices()[i], original[i]) << "vertex " << i << " is outside the radius";
        } else {
            EXPECT_LE(now.y, was.y) << "dents go in, never out";
            EXPECT_LE((now - was).magnitude(), damage->maxDent + 1e-5f);
        }
    }
    EXPECT_NEAR(World(centre).y, hit.y - 10 * damage->depthPerImpact, 1e-4f) << "deepest at the point";

    // Hit after hit, the dent never goes past the maximum.
    for (int i = 0; i < 50; ++i) damage->ApplyImpact(hit, 100.0f);
    for (std::size_t i = 0; i < original.size(); ++i) {
        const Vector3 was = t->TransformPoint(original[i]);
        EXPECT_LE((t->TransformPoint(m.vertices()[i]) - was).magnitude(), damage->maxDent + 1e-4f);
    }
    EXPECT_NEAR(World(centre).y, hit.y - damage->maxDent, 1e-4f);
}

TEST_F(KitsMeshDamage, RepairRestoresTheUndamagedMeshExactly) {
    damage->ApplyImpact(World(10), Vector3(0, -30, 0));
    damage->ApplyImpact(World(60), 15.0f);   // a size only: pushed toward the body's middle
    damage->ApplyImpact(World(100), Vector3(0, 40, 0));   // pointing out: still dents in
    ASSERT_TRUE(damage->damaged());
    const Mesh& m = *filter->sharedMesh();
    ASSERT_NE(m.vertices(), original);
    EXPECT_LT(World(100).y, 1.0f);
    const uint64_t version = m.version();

    damage->Repair();
    EXPECT_FALSE(damage->damaged());
    EXPECT_EQ(m.vertices(), original);
    EXPECT_EQ(m.normals(), originalNormals);
    EXPECT_GT(m.version(), version) << "re-uploaded";

    // Dented and repaired again, still exact; a repair of a whole car changes nothing.
    damage->ApplyImpact(World(10), Vector3(0, -30, 0));
    damage->Repair();
    damage->Repair();
    EXPECT_EQ(m.vertices(), original);
}

TEST_F(KitsMeshDamage, NonsenseImpactsChangeNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    damage->ApplyImpact({nan, 0, 0}, Vector3(0, -10, 0));
    damage->ApplyImpact(World(10), Vector3(0, nan, 0));
    damage->ApplyImpact(World(10), std::numeric_limits<float>::infinity());
    damage->ApplyImpact(World(10), 0.0f);
    damage->ApplyImpact({500, 500, 500}, 50.0f);   // nowhere near the body
    EXPECT_FALSE(damage->damaged());
    EXPECT_EQ(filter->sharedMesh()->vertices(), original);
    EXPECT_TRUE(Log::Contains("non-finite"));

    // No mesh at all: nothing to dent, no crash.
    auto* bare = GameObject::Create("Bare")->AddComponent<MeshDamage>();
    bare->ApplyImpact({0, 0, 0}, 10.0f);
    bare->Repair();
    EXPECT_FALSE(bare->damaged());
}

} // namespace
} // namespace rs::test
