/*
 * Lists a light's settings by name for a field visitor, after those of its base class, and
 * computes no lighting.
 */
#include "platform/media/Light.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void Light::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("type", type);
    visitor.Field("color", color);
    visitor.Field("intensity", intensity);
    visitor.Field("range", range);
    visitor.Field("shadows", shadows);
}

} // namespace rs
