// The makeover: parking hands the car over to a paintable copy under the orbit camera, the
// sticker offer opens for locked stickers only, and DONE wins the level three seconds later.

#include <string>

#include "game/audio/SoundManager.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/stations/CameraOrbit.h"
#include "platform/core/Log.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"

namespace rs::test {
namespace {

// Builds the makeover level for the tests below. Build must come first in a test, because it fills
// in the templates, buttons and panels they rely on; orbit stays null when Build is called with
// false.
class MakeoverTest : public GameplayTest {
protected:
    CameraOrbit* orbit = nullptr;

    void Build(bool withOrbit = true) {
        levels[0].type = LevelType::Makeover;
        StartLevel(1, 0);
        for (int i = 0; i < 2; ++i) {
            // Each template names its root after its own index, so a test can tell by name which
            // one was built. The index is captured by value because the callback outlives the loop
            // variable.
            gm->paintVehicleTemplates.emplace_back("Paint" + std::to_string(i), [i](GameObject& root) {
                root.SetName("PaintCopy" + std::to_string(i));
            });
        }
        // Three buttons make 0 to 2 the valid sticker indices.
        for (int i = 0; i < 3; ++i) gm->paintToolButtons.push_back(Panel("Sticker" + std::to_string(i)));
        if (withOrbit) {
            orbit = gm->followCamera->gameObject()->AddComponent<CameraOrbit>();
            // Starts disabled, so finding it enabled later shows that parking switched it on.
            orbit->SetEnabled(false);
        }
        // Both panels are hidden before play starts, so a later Shown check reflects the call
        // under test.
        gm->paintPanel->SetActive(false);
        gm->freeStickerPanel->SetActive(false);
        gm->StartGame();
        Frames(2);
    }
    std::size_t ErrorsContaining(std::string_view fragment) const {
        std::size_t n = 0;
        // Adds the condition as 0 or 1, counting only entries at Error level; a warning with the
        // same text does not count.
        for (const LogEntry& e : Log::Captured()) n += e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos;
        return n;
    }
};

// Vehicle 1 must yield PaintCopy1, standing in the exact pose of parkingEndPos and set as the
// orbit target.
TEST_F(MakeoverTest, ParkingShowsThePaintableCopyOfTheSameVehicleUnderTheOrbitCamera) {
    Build();
    gm->currentVehicle = 1;
    const int timeBefore = gm->timeLeft;
    gm->MakeoverParking();
    Frames(1);

    EXPECT_FALSE(Shown(gm->vehicleObj)) << "the driven car stays hidden";
    EXPECT_FALSE(Shown(gm->levelInfo->parkingPoint));
    EXPECT_FALSE(Shown(gm->gameplayPanel));
    EXPECT_TRUE(Shown(gm->paintPanel));
    GameObject* copy = GameObject::Find("PaintCopy1");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->position(), gm->levelInfo->parkingEndPos->position());
    EXPECT_EQ(copy->transform()->rotation(), gm->levelInfo->parkingEndPos->rotation());
    EXPECT_TRUE(orbit->enabled());
    EXPECT_EQ(orbit->target.get(), copy->transform());
    // Three seconds would be enough for a running clock to change timeLeft, and equals the delay
    // DONE needs, so parking alone is shown not to win.
    Seconds(3);
    EXPECT_EQ(gm->timeLeft, timeBefore) << "the clock is stopped";
    EXPECT_FALSE(gm->isGameOver) << "only DONE ends a makeover";
}

TEST_F(MakeoverTest, AVehicleIndexWithoutAPaintTemplateFallsBackToTheFirst) {
    Build();
    // Only templates 0 and 1 exist, so 9 is out of range. No frame runs after parking: the
    // fallback copy and the single error must be there when the call returns.
    gm->currentVehicle = 9;
    gm->MakeoverParking();
    EXPECT_NE(GameObject::Find("PaintCopy0"), nullptr);
    EXPECT_EQ(ErrorsContaining("no paint vehicle template 9"), 1u);
}

TEST_F(MakeoverTest, WithoutAnOrbitCameraTheMakeoverStillOpens) {
    // Leaves the follow camera without the component. Parking must log one error yet still show
    // the panel and build the copy for the default vehicle.
    Build(false);
    gm->MakeoverParking();
    EXPECT_EQ(ErrorsContaining("no CameraOrbit"), 1u);
    EXPECT_TRUE(Shown(gm->paintPanel));
    EXPECT_NE(GameObject::Find("PaintCopy0"), nullptr);
}

TEST_F(MakeoverTest, DoneWinsTheLevelThreeSecondsLaterWithTheCheerAtTwo) {
    Build();
    {
        BuildScope build;
        GameObject* root = GameObject::Create("SoundManager");
        auto* sound = root->AddComponent<SoundManager>();
        sound->soundsAudioSource = GameObject::Create("Effects", root->transform())->AddComponent<AudioSource>();
        // The clip's name is what the recorded sound entries are matched on below.
        sound->brilliant = AudioClip::Generate("Brilliant", 0.5, 8000, [](double) { return 0.1f; });
    }
    gm->MakeoverParking();
    Frames(1);
    // Discards sounds recorded up to now, so the cheer check sees only what follows DONE.
    Recorder::Drain("sounds");
    gm->DoneMakeover();
    EXPECT_FALSE(Shown(gm->paintPanel));

    auto cheered = [] {
        // Peek leaves the entries in place, which lets the check run both before and after the two
        // second mark.
        for (const auto& e : Recorder::Peek("sounds")) {
            if (e.value("clip", std::string()) == "Brilliant") return true;
        }
        return false;
    };
    // The waits add up from DONE: 1.95 s and 2.05 s bracket the cheer, 2.95 s and 3.05 s bracket
    // the win.
    Seconds(1.95f);
    EXPECT_FALSE(cheered());
    Seconds(0.1f);
    EXPECT_TRUE(cheered());
    Seconds(0.9f);   // 2.95 s
    EXPECT_FALSE(gm->isGameOver);
    Seconds(0.1f);
    EXPECT_TRUE(gm->isGameOver) << "MissionComplete has run";
    EXPECT_EQ(Coins(), levels[0].reward);
}

TEST_F(MakeoverTest, StickerOfferOpensForAToolButtonAndCloses) {
    Build();
    // Index 2 is the last valid button.
    gm->OpenStickerPanel(2);
    EXPECT_EQ(gm->currentSticker, 2);
    EXPECT_TRUE(Shown(gm->freeStickerPanel));
    gm->CloseStickerPanel();
    EXPECT_FALSE(Shown(gm->freeStickerPanel));

    // An index naming no tool button is refused: the later grant would have nothing to unlock.
    for (int bad : {-1, 3}) {
        gm->OpenStickerPanel(bad);
        // Still 2 from the successful opening above: closing does not reset it, and neither -1 nor
        // 3, the values just outside the range, may overwrite it.
        EXPECT_EQ(gm->currentSticker, 2);
        EXPECT_FALSE(Shown(gm->freeStickerPanel));
    }
}

TEST_F(MakeoverTest, WithoutALevelParkingDoesNothing) {
    Build();
    // Cleared only after Build has started the level, so the parking call itself meets the null.
    // It must leave the car visible and the paint panel closed, and log one error.
    gm->levelInfo = nullptr;
    gm->MakeoverParking();
    EXPECT_TRUE(Shown(gm->vehicleObj));
    EXPECT_FALSE(Shown(gm->paintPanel));
    EXPECT_EQ(ErrorsContaining("MakeoverParking without a level"), 1u);
}

} // namespace
} // namespace rs::test
