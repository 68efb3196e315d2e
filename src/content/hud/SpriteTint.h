#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"

namespace rs {

class Image;

// Until the interface draws real sprites, a sprite swap (a lit star, the chosen control
// scheme) shows as a colour: each image takes the colour listed for its current sprite name.
class SpriteTint final : public Behaviour {
public:
    struct Look {
        std::string spriteName;
        Color color;
    };
    std::vector<Ref<Image>> images;
    std::vector<Look> looks;

    void LateUpdate() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
