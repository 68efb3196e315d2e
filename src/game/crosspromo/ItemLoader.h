#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace rs {

class Sprite;

// The more-apps page's built-in list, shown until the downloaded one arrives.
class ItemLoader final : public Behaviour {
public:
    struct ItemElement {
        std::shared_ptr<Sprite> AppIcon;
        std::string AppName;
        std::string AppId;   // store package id
    };

    std::vector<ItemElement> AndroidApps;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
