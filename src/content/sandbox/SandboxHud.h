#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class Image;
class SandboxCounter;
class Text;

// The sandbox's heads-up display: shows the counter's label and fills a bar towards the moment
// the counter reveals its panel.
class SandboxHud final : public Behaviour {
public:
    Ref<SandboxCounter> counter;
    Ref<Text> label;
    Ref<Image> fill;

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
