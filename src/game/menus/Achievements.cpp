/*
 * Exposes the three settings of an achievements entry to a field visitor by name.
 */
#include "game/menus/Achievements.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void Achievements::Reflect(FieldVisitor& visitor) {
    visitor.Field("claimButton", claimButton);
    visitor.Field("claimedImage", claimedImage);
    visitor.Field("reward", reward);
}

} // namespace rs
