#pragma once

namespace rs {

// The profile, the sound manager, the banner wrapper and the localisation manager: made by the start-up scene and kept
// for the whole run. A scene opened directly (a developer, a test) calls this too, so it runs
// the same way; what already exists is left alone.
void EnsureLongLivedObjects();

} // namespace rs
