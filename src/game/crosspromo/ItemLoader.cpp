/*
 * Reports the built-in app list to a field visitor as a read-only count.
 */
#include "game/crosspromo/ItemLoader.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void ItemLoader::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    const int count = int(AndroidApps.size());
    visitor.ReadOnly("AndroidAppsCount", count);
}

} // namespace rs
