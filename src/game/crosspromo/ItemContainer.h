#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rs {

class Sprite;

// What one entry of the more-apps page shows and does.
struct ItemContainer {
    std::shared_ptr<Sprite> sprite;
    std::string appName;
    std::function<void()> btnAction;
};

} // namespace rs
