// A scripted driver on the test track: keys in through automation, the car through the kerb,
// the gate and into the slow car ahead, the physics' notifications read back out.

#include <algorithm>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

float Z(const json& position) { return position.is_array() ? position[2].get<float>() : -1.0f; }

// Steps half a second at a time until `done` holds or `seconds` have passed.
template <class F> bool DriveUntil(Game& game, float seconds, F done) {
    for (float t = 0; t < seconds; t += 0.5f) {
        if (done()) return true;
        game.Ok({{"cmd", "advance"}, {"seconds", 0.5}});
    }
    return done();
}

TEST(DriveE2E, KeysDriveThroughTheGateAndIntoTraffic) {
    TempDir dir;
    Game game(dir.path(), {"--scene", "drivetest"});
    ASSERT_EQ(game.Ok({{"cmd", "scene"}})["name"], "drivetest");
    game.Ok({{"cmd", "step"}, {"frames", 60}});
    const float startZ = Z(game.Get("Player:Transform.position"));
    EXPECT_NEAR(startZ, 0.0f, 0.5f);
    EXPECT_LT(game.Get("VehicleController.speedKmh").get<float>(), 1.0f);   // settled on its wheels

    game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "down"}});
    game.Ok({{"cmd", "advance"}, {"seconds", 2}});
    EXPECT_GT(game.Get("VehicleController.speedKmh").get<float>(), 20.0f);

    // Over the kerb at 30 m and through the gate at 60 m: one enter, one exit, still upright.
    ASSERT_TRUE(DriveUntil(game, 10, [&] { return game.Get("DriveProbe.triggerExits") == 1; }));
    EXPECT_EQ(game.Get("DriveProbe.triggerEnters"), 1);
    EXPECT_EQ(game.Get("DriveProbe.lastTrigger"), "Gate");
    const json euler = game.Get("Player:Transform.eulerAngles");
    for (int axis : {0, 2}) {
        const float a = euler[axis].get<float>();
        EXPECT_LT(std::min(a, 360.0f - a), 20.0f) << "tipped over the kerb: " << euler.dump();
    }
    EXPECT_GT(Z(game.Get("Player:Transform.position")), 60.0f);

    // The slow car ahead is real traffic: the hit carries its tag.
    ASSERT_TRUE(DriveUntil(game, 15, [&] { return game.Get("DriveProbe.hits").get<int>() >= 1; }));
    EXPECT_EQ(game.Get("DriveProbe.lastHitTag"), "Vehicle");
    EXPECT_GT(game.Get("DriveProbe.lastImpactSpeed").get<float>(), 1.0f);
    EXPECT_EQ(game.Get("TrafficSystem.maxVehicles"), 1);

    // Off the throttle and on the brake, the car comes to a stand.
    game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "up"}});
    game.Ok({{"cmd", "key"}, {"key", "S"}, {"state", "down"}});
    ASSERT_TRUE(DriveUntil(game, 8, [&] { return game.Get("VehicleController.speedKmh").get<float>() < 1.0f; }));
    game.Ok({{"cmd", "key"}, {"key", "S"}, {"state", "up"}});
    EXPECT_EQ(game.QuitAndWait(), 0);
}

// Full throttle into the fuel shop's front at 40 degrees: the car scrapes along the wall and
// picks up speed, where a grippy wall would hold it at walking pace.
TEST(DriveE2E, ACarPushedAlongABuildingSlidesAlongIt) {
    TempDir dir;
    Game game(dir.path(), {});
    game.ChooseChallengeLevel(3);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 30}});
    game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
    EXPECT_EQ(game.Get("Complex/Stations/FuelShop:BoxCollider.friction"), 0.0);
    game.Ok({{"cmd", "set"}, {"target", "GameManager.vehicleTransform.eulerAngles"}, {"value", {0, 40, 0}}});
    game.Ok({{"cmd", "set"}, {"target", "GameManager.vehicleTransform.position"}, {"value", {41, 0.3, 55.5}}});
    game.Ok({{"cmd", "step"}, {"frames", 10}});
    game.Ok({{"cmd", "key"}, {"key", "W"}, {"state", "down"}});
    game.Ok({{"cmd", "advance"}, {"seconds", 4}});
    const json at = game.Get("GameManager.vehicleTransform.position");
    EXPECT_GT(at[0].get<float>(), 52.0f) << at.dump();
    EXPECT_GT(at[2].get<float>(), 56.5f) << "it went along the wall, not away from it: " << at.dump();
    EXPECT_GT(game.Get("VehicleController.speedKmh").get<float>(), 25.0f);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
