#pragma once

namespace rs {

// The languages of the interface; the value is also the column of the text table.
enum class Languages : int { English = 0, French = 1, Spanish = 2, Italian = 3, German = 4 };

inline constexpr int languageCount = 5;

} // namespace rs
