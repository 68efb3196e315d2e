// A makeover level played through the real binary: parked on the spot, the car is handed over
// to its paintable copy; paint goes on with the pointer, a locked sticker opens its offer, and
// DONE wins the level three seconds later.

#include <string>

#include "e2e/E2ESupport.h"

namespace rs::test {
namespace {

constexpr int kMakeoverLevel = 6;   // the first makeover of data/levels.json

TEST(MakeoverE2E, PaintStickerAndDoneWinTheLevelThreeSecondsLater) {
    TempDir dir;
    Game game(dir.path(), {"--dev"});
    game.ChooseChallengeLevel(kMakeoverLevel);
    ASSERT_EQ(game.Ok({{"cmd", "load"}, {"scene", "game"}})["name"], "game");
    game.Ok({{"cmd", "step"}, {"frames", 120}});
    ASSERT_EQ(game.Get("GameManager.levelInfo.levelType"), 6);
    game.Ok({{"cmd", "click"}, {"path", "Canvas/ObjectivePanel/Card/StartButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 2}});

    // Onto the spot; the parking bar fills and the makeover opens.
    game.Ok({{"cmd", "key"}, {"key", "P"}, {"state", "tap"}});
    bool opened = false;
    for (int i = 0; i < 40 && !opened; ++i) {
        game.Ok({{"cmd", "advance"}, {"seconds", 0.25}});
        opened = game.Get("GameManager.paintPanel.activeSelf") == true;
    }
    ASSERT_TRUE(opened) << "the makeover did not open within 10 s of parking";
    EXPECT_EQ(game.Get("GameManager.vehicleObj.activeSelf"), false);
    EXPECT_EQ(game.Get("CameraOrbit.enabled"), true);
    EXPECT_NE(game.Get("CameraOrbit.target"), nullptr);
    const std::string timer = game.Get("GameManager.timerText.text");

    // A brush stroke across the middle of the view, where the orbit camera holds the car.
    const int before = game.Get("PaintCanvas.textureVersion");
    game.Ok({{"cmd", "pointer"}, {"x", 600}, {"y", 360}, {"state", "down"}, {"button", 0}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(game.Get("PaintTools/Brush:PaintBrush.strokeInProgress"), true);
    for (int x = 610; x <= 680; x += 10) {
        game.Ok({{"cmd", "pointer"}, {"x", x}, {"y", 360}, {"state", "move"}, {"button", 0}});
        game.Ok({{"cmd", "step"}, {"frames", 1}});
    }
    game.Ok({{"cmd", "pointer"}, {"x", 680}, {"y", 360}, {"state", "up"}, {"button", 0}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(game.Get("PaintTools/Brush:PaintBrush.strokeInProgress"), false);
    const int painted = game.Get("PaintCanvas.textureVersion");
    EXPECT_GT(painted, before) << "the stroke changed the copy's texture";

    // A free sticker, stamped with one tap.
    game.Ok({{"cmd", "click"}, {"path", "Canvas/PaintPanel/ToolBar/Tools/Sticker0"}});
    game.Ok({{"cmd", "pointer"}, {"x", 640}, {"y", 380}, {"state", "down"}, {"button", 0}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    game.Ok({{"cmd", "pointer"}, {"x", 640}, {"y", 380}, {"state", "up"}, {"button", 0}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_GT(game.Get("PaintCanvas.textureVersion").get<int>(), painted) << "the sticker landed";

    // A locked sticker opens the offer instead; its lock mark is its first child.
    EXPECT_EQ(game.Get("Canvas/PaintPanel/ToolBar/Tools/Sticker3/Lock:activeSelf"), true);
    game.Ok({{"cmd", "click"}, {"path", "Canvas/PaintPanel/ToolBar/Tools/Sticker3"}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(game.Get("GameManager.freeStickerPanel.activeSelf"), true);
    EXPECT_EQ(game.Get("GameManager.currentSticker"), 3);
    game.Ok({{"cmd", "click"}, {"path", "Canvas/FreeStickerPanel/Card/CloseButton"}});
    game.Ok({{"cmd", "step"}, {"frames", 1}});
    EXPECT_EQ(game.Get("GameManager.freeStickerPanel.activeSelf"), false);
    EXPECT_EQ(game.Get("GameManager.timerText.text"), timer) << "the clock stays stopped";

    // DONE: the win comes three seconds later.
    game.Ok({{"cmd", "click"}, {"path", "Canvas/PaintPanel/ToolBar/DoneButton"}});
    EXPECT_EQ(game.Get("GameManager.paintPanel.activeSelf"), false);
    game.Ok({{"cmd", "advance"}, {"seconds", 2.9}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), false);
    game.Ok({{"cmd", "advance"}, {"seconds", 0.2}});
    EXPECT_EQ(game.Get("GameManager.isGameOver"), true);
    game.Ok({{"cmd", "advance"}, {"seconds", 3}});
    EXPECT_TRUE(game.Get("GameManager.missionCompletePanel.activeSelf") == true ||
                game.Get("GameManager.rateUsPanel.activeSelf") == true);
    EXPECT_EQ(game.Ok({{"cmd", "pref"}, {"op", "get"}, {"key", "LevelsUnlocked"}})["value"], kMakeoverLevel + 1);
    EXPECT_EQ(game.QuitAndWait(), 0);
}

} // namespace
} // namespace rs::test
