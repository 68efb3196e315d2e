#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/core/EngineTestSupport.h"
#include "platform/core/Recorder.h"
#include "platform/kits/CameraShake.h"
#include "platform/kits/FollowCamera.h"
#include "platform/kits/Haptics.h"
#include "platform/core/Mathf.h"
#include "platform/core/Screen.h"
#include "platform/media/Camera.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"

namespace rs::test {
namespace {

constexpr float dt = 1.0f / 60;

class KitsCamera : public EngineTest {
protected:
    KitsCamera() {
        car = GameObject::Create("Car")->transform();
        cam = GameObject::Create("Camera")->transform();
        follow = cam->gameObject()->AddComponent<FollowCamera>();
    }
    // Behind and above the car along its heading.
    Vector3 Behind() const {
        const Vector3 f = car->forward();
        return car->position() - Vector3(f.x, 0, f.z).normalized() * follow->distance + Vector3(0, follow->height, 0);
    }
    Transform* car = nullptr;
    Transform* cam = nullptr;
    FollowCamera* follow = nullptr;
};

TEST_F(KitsCamera, FollowCameraSettlesBehindAndLooksAtTheCar) {
    follow->SetTarget(car);
    EXPECT_NEAR((cam->position() - Behind()).magnitude(), 0.0f, 1e-4f) << "a new target snaps";

    // The car turns right and drives off; the camera lags, then settles behind it again.
    car->SetPositionAndRotation({30, 0, 40}, Quaternion::Euler(0, 90, 0));
    Frames(1, dt);
    EXPECT_GT((cam->position() - Behind()).magnitude(), 5.0f) << "damped, not rigid";
    Frames(300, dt);
    EXPECT_NEAR((cam->position() - Behind()).magnitude(), 0.0f, 1e-2f);
    EXPECT_NEAR(cam->position().x, 30.0f - follow->distance, 1e-2f);
    const Vector3 toLook = (car->position() + follow->lookAtOffset - cam->position()).normalized();
    EXPECT_NEAR(Vector3::Dot(cam->forward(), toLook), 1.0f, 1e-4f);

    // Pitched nose-up over a ramp it stays at the same height behind: the heading is flattened.
    car->SetRotation(Quaternion::Euler(-30, 90, 0));
    Frames(300, dt);
    EXPECT_NEAR(cam->position().y, car->position().y + follow->height, 1e-2f);

    // Disabled, it leaves the camera where it is (the makeover takes it over).
    follow->SetEnabled(false);
    const Vector3 parked{1, 2, 3};
    cam->SetPosition(parked);
    car->SetPosition({-50, 0, 0});
    Frames(30, dt);
    EXPECT_EQ(cam->position(), parked);
    follow->SetEnabled(true);
    Frames(600, dt);
    EXPECT_NEAR((cam->position() - Behind()).magnitude(), 0.0f, 1e-2f);

    // The target destroyed: no throw, the camera just stays.
    Destroy(car->gameObject());
    Frames(2, dt);
    EXPECT_FALSE(follow->target);
}

// A body of the given size on a pivot at its floor, as the vehicle templates are built.
Transform* Body(const char* name, Vector3 size, float yaw) {
    GameObject* root = GameObject::Create(name);
    root->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0, size.y * 0.5f, 0});
    body->AddComponent<MeshFilter>()->SetSharedMesh(MeshBuilder::Box(size, Color::white()));
    body->AddComponent<MeshRenderer>();
    return root->transform();
}

TEST_F(KitsCamera, FittedFollowCameraFramesABusLikeAHatchback) {
    follow->fitToTarget = true;
    auto* camera = cam->gameObject()->AddComponent<Camera>();
    follow->SetTarget(Body("Hatch", {1.8f, 1.5f, 4.2f}, 90));
    const float hatchDistance = follow->distance, hatchHeight = follow->height;
    EXPECT_NEAR(hatchDistance, 7.0f, 0.3f);
    EXPECT_NEAR(follow->lookAtOffset.y, 1.0f, 0.05f);
    // The same share of the screen: every distance grows with the body, the heading changes nothing.
    Transform* bus = Body("Bus", {3.6f, 3.0f, 8.4f}, 37);
    follow->SetTarget(bus);
    EXPECT_NEAR(follow->distance, hatchDistance * 2.0f, 0.05f);
    EXPECT_NEAR(follow->height, hatchHeight * 2.0f, 0.05f);
    const Vector3 f = bus->forward();
    const Vector3 behindBus = bus->position() - Vector3(f.x, 0, f.z).normalized() * follow->distance + Vector3(0, follow->height, 0);
    EXPECT_NEAR((cam->position() - behindBus).magnitude(), 0.0f, 1e-3f);
    // Nothing to measure: the set distances stay.
    follow->SetTarget(car);
    EXPECT_NEAR(follow->distance, hatchDistance * 2.0f, 0.05f);

    // The vertical view holds until the horizontal one would pass its cap.
    follow->fieldOfView = 52;
    follow->maxHorizontalFieldOfView = 80;
    for (float aspect : {4.0f / 3.0f, 16.0f / 9.0f, 21.0f / 9.0f, 0.0f}) {
        const float v = follow->FieldOfViewFor(aspect);
        EXPECT_LE(v, 52.0f);
        if (aspect <= 0) continue;
        const float horizontal = 2 * std::atan(std::tan(v * 0.5f * Mathf::Deg2Rad) * aspect) * Mathf::Rad2Deg;
        EXPECT_LE(horizontal, 80.01f) << aspect;
        if (aspect < 1.5f) {
            EXPECT_FLOAT_EQ(v, 52.0f);
        }
    }
    Screen::SetSize(2560, 1080);
    Frames(1, dt);
    EXPECT_FLOAT_EQ(camera->fieldOfView, follow->FieldOfViewFor(2560.0f / 1080.0f));
    Screen::SetSize(1280, 720);
}

TEST_F(KitsCamera, ShakeFadesOutAndLeavesTheBasePoseExactly) {
    follow->SetEnabled(false);
    auto* shake = cam->gameObject()->AddComponent<CameraShake>();
    const Vector3 base{5, 3, -7};
    const Quaternion baseRotation = Quaternion::Euler(10, 20, 0);
    cam->SetPositionAndRotation(base, baseRotation);
    Frames(1, dt);

    shake->Shake(1.0f, 0.5f);
    std::vector<float> sizes;
    float biggest = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1, dt);
        const float off = (cam->position() - base).magnitude();
        biggest = std::max(biggest, off);
        sizes.push_back(shake->currentStrength());
        EXPECT_LE(off, shake->positionAmount * 1.5f);
    }
    EXPECT_GT(biggest, 0.01f) << "it did shake";
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_LE(sizes[i], sizes[i - 1]);
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(shake->currentStrength(), 0.0f);
    Frames(1, dt);
    EXPECT_EQ(cam->position(), base) << "no drift";
    EXPECT_EQ(cam->rotation(), baseRotation);

    // A weaker shake on a running one keeps the stronger.
    shake->Shake(1.0f);
    Frames(3, dt);
    const float before = shake->currentStrength();
    shake->Shake(0.1f);
    EXPECT_GE(shake->currentStrength(), before);
    // Nonsense is ignored.
    shake->Stop();
    shake->Shake(-1.0f);
    shake->Shake(std::numeric_limits<float>::quiet_NaN(), 1.0f);
    EXPECT_FALSE(shake->shaking());
}

TEST_F(KitsCamera, ShakeRidesOnTheFollowCameraWithoutDisturbingIt) {
    follow->SetTarget(car);
    auto* shake = cam->gameObject()->AddComponent<CameraShake>();
    car->SetPosition({0, 0, 20});
    Frames(5, dt);

    // The same camera without a shake, side by side: the follow must trace the same path.
    Transform* twinCar = GameObject::Create("TwinCar")->transform();
    Transform* twinCam = GameObject::Create("TwinCam")->transform();
    twinCar->SetPosition(car->position());
    twinCam->SetPositionAndRotation(cam->position(), cam->rotation());
    auto* twin = twinCam->gameObject()->AddComponent<FollowCamera>();
    twin->SetTarget(twinCar, false);
    Frames(1, dt);   // both start from the same state
    twinCam->SetPositionAndRotation(cam->position(), cam->rotation());

    shake->Shake(2.0f, 1.0f);
    for (int i = 0; i < 120; ++i) {
        const Vector3 step(0, 0, 0.2f);
        car->SetPosition(car->position() + step);
        twinCar->SetPosition(twinCar->position() + step);
        Frames(1, dt);
        // Under the jitter the follow camera is exactly where its twin is.
        ASSERT_NEAR((cam->position() - shake->appliedOffset() - twinCam->position()).magnitude(), 0.0f, 1e-4f) << "frame " << i;
    }
    EXPECT_FALSE(shake->shaking());
    Frames(1, dt);
    EXPECT_NEAR((cam->position() - twinCam->position()).magnitude(), 0.0f, 1e-4f);
}

TEST_F(KitsCamera, SameSeedShakesTheSameWay) {
    follow->SetEnabled(false);
    std::vector<Vector3> runs[2];
    for (auto& run : runs) {
        auto* shake = GameObject::Create("Cam")->AddComponent<CameraShake>();
        shake->seed = 1234;
        Frames(1, dt);
        shake->Shake(1.0f, 0.2f);
        for (int i = 0; i < 10; ++i) {
            Frames(1, dt);
            run.push_back(shake->appliedOffset());
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(KitsCamera, HapticsAreRecordedAndReachTheRumble) {
    Recorder::Clear();
    std::vector<std::pair<float, float>> rumbles;
    Haptics::SetRumbleSink([&](float s, float secs) { rumbles.push_back({s, secs}); });
    Haptics::HeavyImpact();
    Haptics::LightImpact();
    Haptics::MediumImpact();
    const auto entries = Recorder::Drain("haptics");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0], (nlohmann::json{{"type", "heavy"}}));
    EXPECT_EQ(entries[1]["type"], "light");
    EXPECT_EQ(entries[2]["type"], "medium");
    ASSERT_EQ(rumbles.size(), 3u);
    EXPECT_EQ(rumbles[0], std::make_pair(Haptics::heavyStrength, Haptics::heavySeconds));
    EXPECT_GT(rumbles[0].first, rumbles[2].first);
    EXPECT_GT(rumbles[2].first, rumbles[1].first);

    // A broken rumble is logged; the hit is still recorded. No sink: recorded only.
    Haptics::SetRumbleSink([](float, float) { throw std::runtime_error("pad gone"); });
    Haptics::HeavyImpact();
    EXPECT_TRUE(Log::Contains("pad gone"));
    Haptics::SetRumbleSink(nullptr);
    EXPECT_FALSE(Haptics::hasRumbleSink());
    Haptics::HeavyImpact();
    EXPECT_EQ(Recorder::Drain("haptics").size(), 2u);
}

} // namespace
} // namespace rs::test
