/*
 * Presents a row's key and texts to a field visitor by name.
 */
#include "game/localisation/LocalizationItem.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void LocalizationItem::Reflect(FieldVisitor& visitor) {
    visitor.Field("key", key);
    visitor.Field("values", values);
}

} // namespace rs
