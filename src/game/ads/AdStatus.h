#pragma once

namespace rs {

// Where a native-ad request stands.
enum class AdStatus { FirstCall = 0, Loaded = 1, Progress = 2, Failed = 3 };

} // namespace rs
