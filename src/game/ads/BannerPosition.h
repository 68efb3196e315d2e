#pragma once

namespace rs {

// Where the game wants its banner. The SDK numbers its positions differently (its top comes
// first), so AdMob_QV maps them by name.
enum class BannerPosition { Bottom = 0, Top = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };

} // namespace rs
