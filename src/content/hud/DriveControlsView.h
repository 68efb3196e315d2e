#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class GameObject;

// Shows the steering controls the chosen scheme reads: the left/right arrows for on-screen
// buttons, the wheel for the steering wheel, neither for tilt. The pedals stay in every mode.
// Without it a tilt player would see arrows that do nothing. The car takes driver input only
// while these controls are on screen, so a held key does nothing behind a dialog.
class DriveControlsView final : public Behaviour {
public:
    Ref<GameObject> arrows;
    Ref<GameObject> wheel;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
