#pragma once

#include <memory>

namespace rs {

struct HomeScreen;
class AnimatorController;

// The level row in its scroll area with the objective lines and the play button, and the
// loading screen shown while the level loads.
void BuildLevelSelectionPanel(HomeScreen& h);
void BuildLoadingPanel(HomeScreen& h);

// The controller on the level panel, wired to its buttons; after the showroom and the loading
// screen exist, which it leads back and on to.
void WireLevelSelection(HomeScreen& h);

// The chosen level's highlight: a slow pulse of the ring around its button.
std::shared_ptr<AnimatorController> LevelHighlightController();

} // namespace rs
