#pragma once

namespace rs {

struct HomeScreen;

// Puts the home screens' fixed captions on the text table. The game's name, figures, level
// numbers and the objective lines from the level data keep their own texts.
void LocaliseHomeScreen(const HomeScreen& h);

} // namespace rs
