#include "content/GameScenes.h"

#include "content/GameScene.h"
#include "content/drivetest/DriveTestScene.h"
#include "content/sandbox/SandboxScene.h"
#include "platform/core/SceneManager.h"

namespace rs {

void RegisterGameScenes(SceneManager& scenes) {
    // The game's own scenes join here as they are built; until then the engine sandbox is the
    // scene at build index 0.
    scenes.Register("sandbox", 0, BuildSandboxScene);
    // Build index 1 is kept for the home scene.
    scenes.Register("game", 2, BuildGameScene);
    // Developer scenes sit far past the game's own build indices.
    scenes.Register("drivetest", 90, BuildDriveTestScene);
}

} // namespace rs
