/*
 * Builds a frustum from a camera's combined projection and view matrix, then asks it about boxes
 * placed relative to the eye. The camera is moved off the origin and turned, so a wrong matrix
 * order or plane sign shows up as a wrong answer. One table serves both projections because its
 * offsets are chosen to give the same result in each.
 */
#include "platform/media/Frustum.h"

#include <gtest/gtest.h>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/media/Camera.h"

namespace rs::test {
namespace {

class FrustumTest : public EngineTest {
protected:
    // The screen size is static state, so it is put back for tests that run later.
    ~FrustumTest() override { Screen::SetSize(1280, 720); }
};

TEST_F(FrustumTest, KeepsWhatTheCameraSeesAndDropsTheRest) {
    Screen::SetSize(800, 600);
    Camera* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->farClipPlane = 100.0f;
    cam->transform()->SetPosition({10, 2, 0});
    cam->transform()->SetEulerAngles({0, 90, 0});   // looking down +X
    const Vector3 eye = cam->transform()->position();
    struct Case {
        const char* what;
        Vector3 offset;   // from the eye, world axes
        float size;
        bool seen;
    };
    // At depth 10 the 60-degree, 4:3 view reaches about 7.7 sideways, so the left-edge box,
    // centred at 8, is seen through its extent alone.
    const Case cases[] = {
        {"straight ahead", {20, 0, 0}, 1, true},
        {"behind", {-20, 0, 0}, 1, false},
        {"beyond the far plane", {120, 0, 0}, 1, false},
        {"straddling the far plane", {100, 0, 0}, 4, true},
        {"far off to the side", {10, 0, 40}, 1, false},
        {"just inside the left edge", {10, 0, 8}, 1, true},
        {"nearer than the near plane", {0.1f, 0, 0}, 0.05f, false},
        {"a huge box around the eye", {0, 0, 0}, 500, true},
        {"below, out of the view cone", {10, -30, 0}, 1, false},
    };
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        cam->orthographicSize = 10.0f;
        const Frustum frustum(cam->projectionMatrix() * cam->worldToCameraMatrix());
        for (const Case& c : cases) {
            EXPECT_EQ(frustum.Intersects(Bounds(eye + c.offset, Vector3::one() * c.size)), c.seen)
                << c.what << (ortho ? " (orthographic)" : " (perspective)");
        }
    }
}

} // namespace
} // namespace rs::test
