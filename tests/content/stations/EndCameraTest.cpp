// Every level's end camera, where the player watches the station do its work: the vehicle on
// its end pose lies wholly in the picture at 16:9 and 4:3, and rays from the lens to the
// vehicle's corners meet nothing drawn (wall, pillar, roof, sign) before the vehicle. The
// station's moving parts (under its "Rig") may stand in front of the car: they are the work.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/ContentTestSupport.h"
#include "content/data/LevelData.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "platform/core/Transform.h"
#include "game/stations/LiftSaddles.h"
#include "game/stations/TyreShop.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Camera.h"
#include "platform/media/Material.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"

namespace rs::test {
namespace {

bool Under(GameObject* o, GameObject* root) {
    for (Transform* t = o->transform(); t; t = t->parent()) {
        if (t->gameObject() == root) return true;
    }
    return false;
}

bool InRig(GameObject* o) {
    for (Transform* t = o->transform(); t; t = t->parent()) {
        if (t->gameObject()->name() == "Rig") return true;
    }
    return false;
}

// Möller-Trumbore: the distance along the unit `dir` to the triangle, or a negative number.
float RayTriangle(const Vector3& origin, const Vector3& dir, const Vector3& a, const Vector3& b, const Vector3& c) {
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vector3::Cross(dir, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-9f) return -1.0f;
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0.0f || u > 1.0f) return -1.0f;
    const Vector3 q = Vector3::Cross(s, e1);
    const float v = Vector3::Dot(dir, q) * inv;
    if (v < 0.0f || u + v > 1.0f) return -1.0f;
    return Vector3::Dot(e2, q) * inv;
}

bool SegmentHitsBox(const Vector3& from, const Vector3& to, const Bounds& box) {
    float t0 = 0.0f, t1 = 1.0f;
    const Vector3 d = to - from, lo = box.min(), hi = box.max();
    const float o[3] = {from.x, from.y, from.z}, dd[3] = {d.x, d.y, d.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(dd[k]) < 1e-9f) {
            if (o[k] < l[k] || o[k] > h[k]) return false;
            continue;
        }
        float a = (l[k] - o[k]) / dd[k], b = (h[k] - o[k]) / dd[k];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct Hit {
    std::string what;   // empty: nothing before `maxDistance`
    float distance = 0.0f;
    Vector3 normal;
    bool station = false;   // the vehicle or the station's moving parts
};

// The first drawn, solid thing along a ray; `skip` (the vehicle) and the stations' rigs count
// as "station" hits when `withStation`, else they are looked through.
Hit FirstHit(const Vector3& from, const Vector3& dir, float maxDistance, GameObject* skip, bool withStation) {
    Hit hit;
    float nearest = maxDistance;
    const Vector3 to = from + dir * maxDistance;
    for (MeshRenderer* r : FindObjectsOfType<MeshRenderer>()) {
        GameObject* o = r->gameObject();
        if (!r->enabled() || !o->activeInHierarchy()) continue;
        const bool station = Under(o, skip) || InRig(o);
        if (station && !withStation) continue;
        const auto& material = r->sharedMaterial();
        if (material && material->shader != ShaderKind::Opaque) continue;   // overlays, glass, cut-outs
        auto* filter = o->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        if (!SegmentHitsBox(from, to, r->bounds())) continue;
        const Mesh& mesh = *filter->sharedMesh();
        const Matrix4x4 m = o->transform()->localToWorldMatrix();
        const auto& v = mesh.vertices();
        const auto& tri = mesh.triangles();
        for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
            const Vector3 a = m.MultiplyPoint(v[tri[i]]), b = m.MultiplyPoint(v[tri[i + 1]]), c = m.MultiplyPoint(v[tri[i + 2]]);
            const float t = RayTriangle(from, dir, a, b, c);
            if (t > 0.01f && t < nearest) {
                nearest = t;
                hit.what = o->name();
                if (Transform* p = o->transform()->parent()) hit.what = p->gameObject()->name() + "/" + hit.what;
                hit.distance = t;
                hit.normal = Vector3::Cross(b - a, c - a).normalized();
                hit.station = station;
            }
        }
    }
    return hit;
}

// The first drawn, solid thing other than the vehicle and the station's rig on the way from
// `from` to `to`; empty when the way is clear.
std::string FirstBlocker(const Vector3& from, const Vector3& to, GameObject* vehicle) {
    const Vector3 d = to - from;
    return FirstHit(from, d.normalized(), d.magnitude() - 0.05f, vehicle, false).what;
}

// Share of the picture taken by near upright surfaces (walls, pillars), sampled on a grid.
float WallShare(Camera& camera, GameObject* vehicle) {
    int walls = 0, samples = 0;
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Ray ray = camera.ViewportPointToRay({(float(x) + 0.5f) / 16.0f, (float(y) + 0.5f) / 9.0f, 0.0f});
            const Hit h = FirstHit(ray.origin, ray.direction, 25.0f, vehicle, true);
            ++samples;
            walls += !h.what.empty() && !h.station && std::fabs(h.normal.y) < 0.3f;
        }
    }
    return float(walls) / float(samples);
}

// The vehicle's box in its own frame.
Bounds LocalBox(Transform* vehicle) {
    const Matrix4x4 toLocal = vehicle->worldToLocalMatrix();
    Bounds box;
    bool any = false;
    for (MeshRenderer* r : vehicle->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh()) continue;
        const Bounds b = filter->sharedMesh()->bounds().Transformed(toLocal * r->transform()->localToWorldMatrix());
        if (any) box.Encapsulate(b);
        else box = b, any = true;
    }
    return box;
}

class EndCamera : public GameSceneContentTest {
protected:
    // Loads a challenge level with vehicle 0; null when the scene or its manager is missing.
    GameManager* LoadLevel(int level) {
        Prefs::SetInt("Mode", 1);
        Prefs::SetInt("LevelsUnlocked", 34);
        Prefs::SetInt("CurrentLevel", level);
        Prefs::SetInt("CurrentVehicle", 0);
        if (!SceneManager::LoadScene("game")) return nullptr;
        Frames(2);
        return GameManager::instance;
    }

    // The car on its end pose and the follow camera, stopped, on the end camera's: the picture
    // a player sees while the station works. Returns that camera's lens.
    static Transform* PoseAtTheEnd(GameManager& manager) {
        manager.vehicleTransform->SetPositionAndRotation(manager.levelInfo->parkingEndPos->position(),
                                                         manager.levelInfo->parkingEndPos->rotation());
        Transform* lens = manager.followCamera->transform();
        manager.followCamera->SetEnabled(false);
        lens->SetPositionAndRotation(manager.levelInfo->cameraEndPos->position(),
                                     manager.levelInfo->cameraEndPos->rotation());
        return lens;
    }
};

TEST_F(EndCamera, EveryLevelsEndCameraSeesTheWholeVehicleWithNothingInBetween) {
    for (int level = 0; level < LevelData::kCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        GameManager* manager = LoadLevel(level);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->levelInfo && manager->levelInfo->cameraEndPos && manager->levelInfo->parkingEndPos);
        Transform* vehicle = manager->vehicleTransform.get();
        ASSERT_NE(vehicle, nullptr);
        Transform* lens = PoseAtTheEnd(*manager);
        auto* camera = lens->gameObject()->GetComponent<Camera>();
        ASSERT_NE(camera, nullptr);

        const Bounds box = LocalBox(vehicle);
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            Screen::SetSize(w, h);
            camera->fieldOfView = manager->followCamera->FieldOfViewFor(float(w) / float(h));
            const float walls = WallShare(*camera, vehicle->gameObject());
            EXPECT_LT(walls, 0.3f) << w << "x" << h << ": " << int(walls * 100) << "% of the picture is wall";
            for (int k = 0; k < 8; ++k) {
                const Vector3 lo = box.min(), hi = box.max();
                const Vector3 corner(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z);
                const Vector3 p = camera->WorldToViewportPoint(vehicle->TransformPoint(corner));
                EXPECT_TRUE(p.z > 0 && p.x > 0.02f && p.x < 0.98f && p.y > 0.02f && p.y < 0.98f)
                    << w << "x" << h << ": corner " << k << " is off the picture at " << p.x << ", " << p.y;
            }
        }
        // Corners drawn in a little, from a quarter of the body's height up, so a ray that only
        // grazes the ground beside the wheels does not count.
        const Vector3 c = box.center, e = box.extents;
        for (int k = 0; k < 8; ++k) {
            const Vector3 local(c.x + e.x * (k & 1 ? 0.8f : -0.8f), box.min().y + box.size().y * (k & 2 ? 0.9f : 0.3f),
                                c.z + e.z * (k & 4 ? 0.85f : -0.85f));
            const std::string blocker = FirstBlocker(lens->position(), vehicle->TransformPoint(local), vehicle->gameObject());
            EXPECT_EQ(blocker, "") << "corner " << k << " is hidden behind " << blocker;
        }
    }
    Screen::SetSize(1280, 720);
}

// The tyre shop's show from its end camera: the tyres the tools lift stay in the picture at
// 16:9 and 4:3 (under the shed's roof, not up into it), and the car parked on the lift rests on
// the lift's saddles, which reach up to its hubs.
TEST_F(EndCamera, TheTyreShopsLiftedTyresStayInViewAndTheCarRestsOnTheLift) {
    int tyreLevels = 0;
    for (int level = 0; level < LevelData::kCount; ++level) {
        GameManager* manager = LoadLevel(level);
        ASSERT_NE(manager, nullptr);
        if (manager->levelInfo->levelType != LevelType::Tyre) continue;
        ++tyreLevels;
        SCOPED_TRACE("level " + std::to_string(level));
        auto* shop = manager->serviceStations[std::size_t(manager->levelInfo->serviceStationNumber)]
                         ->GetComponentInChildren<TyreShop>(true);
        ASSERT_NE(shop, nullptr);
        Transform* vehicle = manager->vehicleTransform.get();
        Transform* lens = PoseAtTheEnd(*manager);
        auto* kit = vehicle->GetComponent<VehicleController>();
        ASSERT_NE(kit, nullptr);
        auto* camera = lens->gameObject()->GetComponent<Camera>();
        for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}}) {
            Screen::SetSize(w, h);
            camera->fieldOfView = manager->followCamera->FieldOfViewFor(float(w) / float(h));
            for (const Ref<GameObject>* wheel : {&kit->frontLeft, &kit->frontRight, &kit->rearLeft, &kit->rearRight}) {
                const Vector3 lifted = (*wheel)->transform()->position() + Vector3(0.0f, shop->liftHeight, 0.0f);
                // The tyre's top, with its radius.
                const Vector3 p = camera->WorldToViewportPoint(lifted + Vector3(0.0f, 0.36f, 0.0f));
                EXPECT_TRUE(p.z > 0 && p.x > 0.0f && p.x < 1.0f && p.y > 0.0f && p.y < 1.0f)
                    << w << "x" << h << ": a lifted tyre's top is off the picture at " << p.x << ", " << p.y;
            }
        }
        auto* lift = shop->tyresAnimator->GetComponent<LiftSaddles>();
        ASSERT_NE(lift, nullptr);
        ASSERT_EQ(lift->saddles.size(), 4u);
        // Its frame's step, without one of physics that would take the car back to its start.
        lift->LateUpdate();
        const float hub = kit->frontLeft->transform()->position().y;
        for (const Ref<Transform>& saddle : lift->saddles) {
            const float top = saddle->position().y + saddle->localScale().y;
            EXPECT_NEAR(top, hub, 0.06f) << "a saddle does not reach the car";
        }
        // Off the lift, the saddles sink back onto the arms.
        vehicle->SetPosition(vehicle->position() + Vector3(0.0f, 0.0f, 8.0f));
        lift->LateUpdate();
        for (const Ref<Transform>& saddle : lift->saddles) EXPECT_LT(saddle->localScale().y, 0.1f);
    }
    EXPECT_GT(tyreLevels, 0);
    Screen::SetSize(1280, 720);
}

} // namespace
} // namespace rs::test
