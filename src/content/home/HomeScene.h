#pragma once

namespace rs {

// Build index 1, "home": the main menu and every screen a player passes on the way to a level.
void BuildHomeScene();

} // namespace rs
