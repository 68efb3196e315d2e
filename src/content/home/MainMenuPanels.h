#pragma once

namespace rs {

struct HomeScreen;

// The main menu's own screens, each on the home canvas.
void BuildMainPage(HomeScreen& h);
void BuildModePage(HomeScreen& h);
void BuildQuitDialog(HomeScreen& h);
void BuildPolicyDialog(HomeScreen& h);

// The languages the chooser on the main page offers, in its order.
inline constexpr const char* kLanguageNames[] = {"English", "Français", "Español", "Italiano", "Deutsch"};

} // namespace rs
