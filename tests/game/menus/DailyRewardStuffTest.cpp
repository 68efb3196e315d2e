/*
 * Checks that the reward screen puts its prize models at fixed points of the camera's view, turns
 * them over time and shows or hides their container along with itself. The prizes hang under a
 * separate object, so their visibility has to be passed on by the component and does not follow
 * from the hierarchy. References are filled in while the screen is inactive, then the screen is
 * shown and a frame runs before positions are read.
 */
#include <cmath>

#include "game/GameTestSupport.h"
#include "game/menus/DailyRewardStuff.h"
#include "platform/core/Time.h"

namespace rs::test {
namespace {

class DailyRewardStuffTest : public GameTest {};

TEST_F(DailyRewardStuffTest, PrizesSitOnTheirPointsOfTheViewTurnAndShowWithTheScreen) {
    Camera* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    // A camera away from the origin exposes placement that ignores where the camera stands.
    cam->transform()->SetPosition({1.0f, 2.0f, -3.0f});
    GameObject* prizes = GameObject::Create("Prizes");
    prizes->SetActive(false);   // as built, under a screen not shown yet
    GameObject* screen = GameObject::Create("Screen");
    screen->SetActive(false);
    DailyRewardStuff* stuff = nullptr;
    {
        BuildScope build;
        stuff = screen->AddComponent<DailyRewardStuff>();
        stuff->cam = cam;
        stuff->dailyRewardObj = prizes;
        for (int i = 0; i < 3; ++i) {
            Transform* t = GameObject::Create("Prize", prizes->transform())->transform();
            // The depths 4, 5 and 6 differ, so the check below can tell that x and y are moved
            // while z is kept.
            t->SetLocalPosition({0.0f, 0.0f, 4.0f + float(i)});
            stuff->objects.push_back(t);
        }
    }
    screen->SetActive(true);
    Frames(1);
    EXPECT_TRUE(prizes->activeSelf());
    const Vector2 points[] = {{0.54f, 0.66f}, {0.33f, 0.28f}, {0.82f, 0.47f}};
    for (int i = 0; i < 3; ++i) {
        Transform* t = stuff->objects[std::size_t(i)].get();
        const Vector3 v = cam->WorldToViewportPoint(t->position());
        EXPECT_NEAR(v.x, points[i].x, 1e-3f) << i;
        EXPECT_NEAR(v.y, points[i].y, 1e-3f) << i;
        EXPECT_NEAR(t->localPosition().z, 4.0f + float(i), 1e-4f) << i << ": keeps its depth";
    }

    // 25 degrees a second about the upright axis, paused with the game.
    const float before = stuff->objects[0]->localEulerAngles().y;
    Frames(60);
    // Adding 360 before the remainder handles a wrap: from 350 to 15 degrees is -335, which
    // becomes 25.
    EXPECT_NEAR(std::fmod(stuff->objects[0]->localEulerAngles().y - before + 360.0f, 360.0f), 25.0f, 0.5f);
    Time::SetTimeScale(0.0f);
    const float paused = stuff->objects[0]->localEulerAngles().y;
    Frames(30);
    EXPECT_NEAR(stuff->objects[0]->localEulerAngles().y, paused, 1e-4f);
    Time::SetTimeScale(1.0f);

    screen->SetActive(false);
    EXPECT_FALSE(prizes->activeSelf());
}

} // namespace
} // namespace rs::test
