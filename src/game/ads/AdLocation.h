#pragma once

namespace rs {

// The kinds of place an interstitial caller serves.
enum class AdLocation { MainMenu = 0, Selection = 1, Pause = 2, GameEnd = 3 };

} // namespace rs
