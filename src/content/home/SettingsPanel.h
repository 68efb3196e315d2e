#pragma once

namespace rs {

struct HomeScreen;

// The settings dialog: quality, volume and control scheme.
void BuildSettingsPanel(HomeScreen& h);

} // namespace rs
