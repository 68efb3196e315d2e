#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class Text;
class VehicleController;
class DriveProbe;

// The test track's readout: speed, gates and hits.
class DriveHud final : public Behaviour {
public:
    Ref<VehicleController> vehicle;
    Ref<DriveProbe> probe;
    Ref<Text> label;

    void Update() override;
};

} // namespace rs
