#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rs {

// The widgets of one more-apps entry, found by the list when it fills the entry.
class ItemView final : public Behaviour {
public:
    Ref<Image> icon;
    Ref<Text> appName;
    Ref<Button> btn;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
