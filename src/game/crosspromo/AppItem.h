#pragma once

#include <string>

namespace rs {

// One promoted app as the feed lists it. Every field is downloaded text: the id is encoded before
// it joins an address and none of it ever names a file.
struct AppItem {
    std::string AppTitle;
    std::string IconUrl;
    std::string Id;
};

} // namespace rs
