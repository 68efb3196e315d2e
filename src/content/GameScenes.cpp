/*
 * Gives the scene manager each scene's name, build index and builder function; the game's own
 * scenes run from 0 to 2 and the developer scenes from 90 to 93.
 */
#include "content/GameScenes.h"

#include "content/GameScene.h"
#include "content/adtest/AdTestScenes.h"
#include "content/drivetest/DriveTestScene.h"
#include "content/home/HomeScene.h"
#include "content/sandbox/SandboxScene.h"
#include "content/startup/StartupScene.h"
#include "platform/core/SceneManager.h"

namespace rs {

void RegisterGameScenes(SceneManager& scenes) {
    // The builders are passed as functions, not called here.
    scenes.Register("startup", 0, BuildStartupScene);
    scenes.Register("home", 1, BuildHomeScene);
    scenes.Register("game", 2, BuildGameScene);
    // Developer scenes sit far past the game's own build indices.
    scenes.Register("drivetest", 90, BuildDriveTestScene);
    scenes.Register("sandbox", 91, BuildSandboxScene);
    scenes.Register("AdsTest", 92, BuildAdsTestScene);
    scenes.Register("GamePlay", 93, BuildGamePlayTestScene);
}

} // namespace rs
