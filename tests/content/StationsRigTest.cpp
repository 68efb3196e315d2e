// The tyre shop and repair rigs in the gameplay scene: a repair level's debris dents the car
// in its first second and the mechanic's repair gives the body back its exact shape; a tyre
// level's station carries a wired, waiting TyreShop.

#include <vector>

#include "content/ContentTestSupport.h"
#include "content/GameScenes.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelInfo.h"
#include "game/stations/DamageObjScript.h"
#include "game/stations/TyreShop.h"
#include "game/stations/WorkerRepair.h"
#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/kits/MeshDamage.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

// Starts a chosen level with vehicle 0, so that the tests differ only in the level number.
class StationsRigTest : public GameSceneContentTest {
protected:
    // Runs just one frame after the load, so a test can still watch the debris during its first
    // second. Failures here are EXPECTs, since a gtest ASSERT cannot be used in a function that
    // returns a value; callers must therefore check the pointer for null.
    GameManager* Load(int level) {
        Prefs::SetInt("Mode", 1);
        Prefs::SetInt("CurrentLevel", level);
        Prefs::SetInt("CurrentVehicle", 0);
        EXPECT_TRUE(SceneManager::LoadScene("game"));
        engine.Frame(1.0f / 60);
        return GameManager::instance;
    }

};

TEST_F(StationsRigTest, RepairLevelDebrisDentsTheCarAndTheMechanicMendsIt) {
    GameManager* gm = Load(5);
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->levelInfo->levelType, LevelType::Repair);
    auto* script = gm->damageObj->GetComponent<DamageObjScript>();
    ASSERT_NE(script, nullptr);
    ASSERT_TRUE(script->rb1 && script->rb2 && script->rb3);
    MeshDamage* damage = gm->vehicleObj->GetComponentInChildren<MeshDamage>(true);
    ASSERT_NE(damage, nullptr);
    // A copy by value, taken before the debris lands, so later changes to the mesh cannot alter
    // the reference shape.
    const std::vector<Vector3> whole = damage->GetComponent<MeshFilter>()->sharedMesh()->vertices();

    Frames(70);   // the damage second, then EnableCar
    EXPECT_FALSE(gm->damageObj->activeSelf());
    EXPECT_FALSE(gm->vehicleObj->GetComponent<VehicleController>()->useDamage);
    // Without a real dent the comparison after the repair would prove nothing, so the test stops
    // here.
    ASSERT_TRUE(damage->damaged()) << "the debris never reached the car";
    const std::vector<Vector3> dented = damage->GetComponent<MeshFilter>()->sharedMesh()->vertices();
    EXPECT_NE(dented, whole);

    gm->RepairParking();
    // 35.4 s at 60 frames a second is 2124 frames; three more give the end of the repair time to
    // register, 2127 in all.
    Frames(int(35.4f * 60.0f) + 3);
    EXPECT_TRUE(gm->isGameOver);
    EXPECT_FALSE(damage->damaged());
    // Compared exactly, with no tolerance: a shape that is merely close to the original fails.
    EXPECT_EQ(damage->GetComponent<MeshFilter>()->sharedMesh()->vertices(), whole);
    auto* worker = gm->levelInfo->worker->GetComponent<WorkerRepair>();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(worker->progress(), 2);
}

// Debris mass decides the speed: equal forces on one step, lighter parts go faster.
TEST_F(StationsRigTest, DebrisFliesByItsMass) {
    GameManager* gm = Load(5);
    ASSERT_NE(gm, nullptr);
    auto* script = gm->damageObj->GetComponent<DamageObjScript>();
    ASSERT_NE(script, nullptr);
    // The speeds are read early, before falling and collisions can drown out the initial push.
    Frames(2);
    const float v2 = script->rb2->velocity().magnitude(), v3 = script->rb3->velocity().magnitude();
    // Speed gained is force times step time over mass, with a step of 0.02 s, so a part of half
    // the mass should fly twice as fast. The margin of 1.5 absorbs other influences such as
    // gravity.
    EXPECT_NEAR(v2, DamageObjScript::kOtherForce * 0.02f / script->rb2->mass(), 1.5f);
    EXPECT_NEAR(v3, DamageObjScript::kOtherForce * 0.02f / script->rb3->mass(), 1.5f);
}

TEST_F(StationsRigTest, TyreLevelsFindAWiredShopAtTheirStation) {
    for (int level : {4, 10}) {
        GameManager* gm = Load(level);
        ASSERT_NE(gm, nullptr);
        const int n = gm->levelInfo->serviceStationNumber;
        // The level's station number is the index into the station list. Passing true includes
        // inactive objects in the search.
        auto* shop = gm->serviceStations[std::size_t(n)]->GetComponentInChildren<TyreShop>(true);
        ASSERT_NE(shop, nullptr) << level;
        EXPECT_FALSE(shop->enabled());
        EXPECT_TRUE(shop->frontLeftObj && shop->rearRightObj && shop->frontRightPipe && shop->tyresAnimator);
        EXPECT_FALSE(shop->frontLeftObj->GetChild(0)->GetChild(0)->gameObject()->activeSelf());
        // Clears the first level before the second loads. Pointers from this round must not be
        // used past here; the next one fetches its own.
        engine.world().DestroyAll();
    }
}

} // namespace
} // namespace rs::test
