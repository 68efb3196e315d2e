#pragma once

#include "platform/core/Behaviour.h"

namespace rs {

// Moves on from the start-up scene: `time` seconds after it is created, the scene at build
// index 1 (the home scene) loads.
class SceneSwitch_QV final : public Behaviour {
public:
    int time = 0;

    void Awake() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void LoadNextScene();
};

} // namespace rs
