/*
 * Passes the ticket machine's references to a field visitor, after the base class's fields.
 */
#include "game/gameplay/ATMPay.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

void ATMPay::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("cameraPos", cameraPos);
    visitor.Field("animator", animator);
    visitor.Field("textMesh", textMesh);
}

} // namespace rs
