// The gameplay scene's small moving decorations and the keyboard mirror of the driving
// buttons, as the scene builders place them.

#include "content/ContentTestSupport.h"
#include "content/GameScenes.h"
#include "game/stations/Blades.h"
#include "game/stations/CoinsRotator.h"
#include "game/stations/FuelStationHandler.h"
#include "game/stations/KeyboardDriveInput.h"
#include "platform/core/Recorder.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"

namespace rs::test {
namespace {

class WorldBehavioursScene : public GameSceneContentTest {
protected:
    // The settings are stored before the load, so the scene comes up in this mode, level and
    // vehicle. A failed load is only recorded here, as a constructor can't use the ASSERT macros;
    // the null checks in the tests then stop them.
    WorldBehavioursScene() {
        Prefs::SetInt("Mode", 0);
        Prefs::SetInt("CurrentLevel", 0);
        Prefs::SetInt("CurrentVehicle", 0);
        EXPECT_TRUE(SceneManager::LoadScene("game"));
        Frames(3);
    }
};

TEST_F(WorldBehavioursScene, CoinRingsAndSpinnersTurnInTheComplex) {
    const auto rings = FindObjectsOfType<CoinsRotator>();
    ASSERT_GE(rings.size(), 2u);
    for (CoinsRotator* r : rings) {
        EXPECT_EQ(r->coins.size(), 8u);
        EXPECT_TRUE(r->isActiveAndEnabled());
    }
    GameObject* tyre = GameObject::Find("Complex/Stations/TyreShop0/SpinningTyre");
    ASSERT_NE(tyre, nullptr);
    Blades* spinner = tyre->GetComponent<Blades>();
    ASSERT_NE(spinner, nullptr);
    const Quaternion before = tyre->transform()->rotation();
    Frames(1);
    // One frame turns the tyre by ten degrees. The angle between two rotations has no sign, so the
    // direction of the turn is not checked.
    EXPECT_NEAR(Quaternion::Angle(before, tyre->transform()->rotation()), 10.0f, 0.1f);

    // The fuel bay's handler holds its attendant and is never switched on.
    auto* fuel = FindObjectOfType<FuelStationHandler>(true);
    ASSERT_NE(fuel, nullptr);
    EXPECT_FALSE(fuel->enabled());
    EXPECT_TRUE(fuel->worker);
}

TEST_F(WorldBehavioursScene, KeyboardMirrorIsWiredToTheFiveDrivingButtonsInOrder) {
    auto* keys = FindObjectOfType<KeyboardDriveInput>(true);
    ASSERT_NE(keys, nullptr);
    // The two arrays run in parallel: the button at index i must carry the role at index i. Left
    // and right swapped would fail at both 2 and 3. A sixth button needs an entry in each array
    // and a higher loop bound.
    const Ref<DriveButton>* wired[] = {&keys->raceButton, &keys->brakeButton, &keys->leftButton, &keys->rightButton,
                                       &keys->nitroButton};
    const DriveButtonRole roles[] = {DriveButtonRole::Race, DriveButtonRole::Brake, DriveButtonRole::Left,
                                     DriveButtonRole::Right, DriveButtonRole::Nitro};
    for (int i = 0; i < 5; ++i) {
        // Checked first, because the next line reads through the reference.
        ASSERT_TRUE(*wired[i]) << i;
        EXPECT_EQ((*wired[i])->role, roles[i]) << i;
    }
}

} // namespace
} // namespace rs::test
