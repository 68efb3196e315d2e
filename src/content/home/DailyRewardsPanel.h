#pragma once

namespace rs {

class GameObject;
struct HomeScreen;

// The daily reward calendar with its panel, popup, debug buttons and turning prizes. It is made
// the first time the home screen is built and kept for the run on a canvas of its own above the
// home screen's; later home screens reuse it. Wires the main page's daily rewards button and
// returns the calendar panel.
GameObject* BuildDailyRewardsPanel(const HomeScreen& h);

} // namespace rs
