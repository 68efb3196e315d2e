// The makeover's content: a paintable copy for every shipped vehicle, and the gameplay scene's
// paint panel and orbit camera wired to the painting kit.

#include "content/ContentTestSupport.h"
#include "content/GameScenes.h"
#include "content/data/VehicleData.h"
#include "content/models/PaintVehicleTemplates.h"
#include "game/gameplay/GameManager.h"
#include "game/stations/CameraOrbit.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/kits/PaintBrush.h"
#include "platform/kits/PaintCanvas.h"
#include "platform/kits/PaintSticker.h"
#include "platform/kits/PaintToolButton.h"
#include "platform/media/MeshFilter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/MemorySettingsStore.h"
#include "platform/store/Prefs.h"
#include "platform/ui/ClickAsPlayer.h"

namespace rs::test {
namespace {

using MakeoverContent = ContentTest;

// Two copies are made of each template: the first is painted, the second is the untouched control.
// Templates and vehicles are matched by index, so both lists must keep the same order.
TEST_F(MakeoverContent, EveryVehicleHasAPaintableCopyWithItsOwnTexture) {
    const auto templates = PaintVehicleTemplates();
    // This must stop the test on failure, because the loop uses the template index on the vehicle
    // list as well.
    ASSERT_EQ(templates.size(), ShippedVehicles().size());
    ASSERT_EQ(templates.size(), 15u);
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(ShippedVehicles()[i].name);
        GameObject* a = templates[i].Instantiate();
        GameObject* b = templates[i].Instantiate();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->name(), ShippedVehicles()[i].name);
        const auto canvases = a->GetComponentsInChildren<PaintCanvas>();
        ASSERT_EQ(canvases.size(), a->GetComponentsInChildren<MeshFilter>().size()) << "body and wheels all paintable";
        // Needed beside the count check, which would also hold for 0 == 0; front() below requires
        // at least one canvas.
        ASSERT_FALSE(canvases.empty());
        // Painting one copy leaves the next one clean.
        PaintCanvas* other = b->GetComponentInChildren<PaintCanvas>();
        EXPECT_NE(canvases.front()->texture(), other->texture());
        // The version is read before the first copy is painted. Were the texture shared, the disc
        // would show up here as a changed version.
        const uint64_t before = other->texture()->version();
        canvases.front()->PaintDisc({0.5f, 0.5f}, -1, 4, Color32(255, 0, 0, 255));
        EXPECT_EQ(other->texture()->version(), before);
    }
    EXPECT_EQ(ErrorsContaining("Paint"), 0u);
}

using MakeoverScene = GameSceneContentTest;

// Follows the makeover from the loaded scene, where the orbit camera is off, to the parked state,
// where it is on with both tools ready. Mode and level are stored before the load so that the
// scene starts on the makeover level.
TEST_F(MakeoverScene, PaintPanelAndOrbitCameraAreWiredToTheKit) {
    Prefs::SetInt("Mode", 1);
    Prefs::SetInt("CurrentLevel", 6);
    ASSERT_TRUE(SceneManager::LoadScene("game"));
    Frames(3);
    GameManager* manager = GameManager::instance;
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->paintVehicleTemplates.size(), 15u);

    CameraOrbit* orbit = manager->followCamera->gameObject()->GetComponent<CameraOrbit>();
    ASSERT_NE(orbit, nullptr);
    EXPECT_FALSE(orbit->enabled()) << "off until a makeover parks";
    // The order counts as well as the number: index 0 has to be the brush and index 1 the sticker.
    ASSERT_EQ(orbit->paintTools.size(), 2u);
    EXPECT_NE(dynamic_cast<PaintBrush*>(orbit->paintTools[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<PaintSticker*>(orbit->paintTools[1].get()), nullptr);
    EXPECT_TRUE(orbit->tutorialHand);

    // Five stickers; the last three start locked behind the offer, lock mark first.
    ASSERT_EQ(manager->paintToolButtons.size(), 5u);
    // Called directly, so no car has to be driven to the parking spot. The frames after it let the
    // panel and the orbit camera come up.
    manager->MakeoverParking();
    Frames(2);
    ASSERT_TRUE(manager->paintPanel->activeSelf());
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(orbit->screenPainters.size(), 2u) << "each tool's screen painter joins the paint lock";
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        GameObject* button = manager->paintToolButtons[i].get();
        auto* tool = button->GetComponent<PaintToolButton>();
        ASSERT_NE(tool, nullptr);
        // Buttons 0 and 1 are open, 2 to 4 locked. The one flag then predicts the lock mark, the
        // offer panel and whether the sticker index is recorded.
        const bool locked = i >= 2;
        EXPECT_EQ(tool->locked(), locked);
        EXPECT_EQ(tool->lockMark()->name(), "Lock");
        EXPECT_EQ(tool->lockMark()->activeSelf(), locked);
        EXPECT_EQ(ClickAsPlayer(*button), "");
        EXPECT_EQ(manager->freeStickerPanel->activeSelf(), locked);
        if (locked) {
            EXPECT_EQ(manager->currentSticker, int(i));
        }
        // Closed on each round, because an offer left open by button 2 would let the checks for 3
        // and 4 pass without their own clicks opening it.
        manager->CloseStickerPanel();
    }
}

} // namespace
} // namespace rs::test
