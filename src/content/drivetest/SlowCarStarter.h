#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace rs {

class TrafficSystem;

// Puts the test track's one slow car at the start of its lane, in plain view: traffic on its
// own only appears where the camera isn't looking.
class SlowCarStarter final : public Behaviour {
public:
    Ref<TrafficSystem> traffic;

    void Start() override;
};

} // namespace rs
