#pragma once

namespace rs {

// The ad test scenes, reached with --scene: "AdsTest" with a main-menu page, a selection page
// and a button for every advert of every network, and "GamePlay", a stand-in level whose pause,
// game-over and success panels try their interstitials when shown.
void BuildAdsTestScene();
void BuildGamePlayTestScene();

} // namespace rs
