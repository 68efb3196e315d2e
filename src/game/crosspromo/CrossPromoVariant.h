#pragma once

#include <string_view>

namespace rs {

// What tells the promo handlers apart: their files in the data folder and their log prefix.
struct CrossPromoVariant {
    std::string_view cacheFile;    // the descriptor as downloaded
    std::string_view iconPrefix;   // icon i is <iconPrefix><i>.png
    std::string_view logPrefix;
};

} // namespace rs
