#pragma once

namespace rs {

class SceneManager;

// Registers every scene of the game with its name and build index.
void RegisterGameScenes(SceneManager& scenes);

} // namespace rs
