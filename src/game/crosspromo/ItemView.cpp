/*
 * Passes one entry's widget references to a field visitor, after the base class's fields.
 */
#include "game/crosspromo/ItemView.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void ItemView::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("icon", icon);
    visitor.Field("appName", appName);
    visitor.Field("btn", btn);
}

} // namespace rs
