#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/kits/DriveButton.h"

namespace rs {

// Lets a desktop player drive with the keys through the on-screen buttons: a key going down
// presses its button, one of its keys going up releases it.
class KeyboardDriveInput final : public Behaviour {
public:
    Ref<DriveButton> raceButton;
    Ref<DriveButton> brakeButton;
    Ref<DriveButton> leftButton;
    Ref<DriveButton> rightButton;
    Ref<DriveButton> nitroButton;

    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
