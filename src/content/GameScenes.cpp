#include "content/GameScenes.h"

#include "platform/core/SceneManager.h"

namespace rs {

void RegisterGameScenes(SceneManager& scenes) {
    (void)scenes;
}

} // namespace rs
