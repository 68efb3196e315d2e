#pragma once

namespace rs {

// Build index 0: makes the long-lived objects, shows the title card and moves on to the home
// scene through SceneSwitch_QV.
void BuildStartupScene();

} // namespace rs
