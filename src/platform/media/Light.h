#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

namespace rs {

enum class LightType { Directional, Point };

// A directional light shines along its transform's forward; a point light from its position
// out to `range`.
class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    bool shadows = false;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace rs
