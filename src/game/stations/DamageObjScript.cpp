#include "game/stations/DamageObjScript.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace rs {

namespace {

void Fling(const Ref<Rigidbody>& part, float force, const char* field) {
    Rigidbody* body = part.get();
    if (!body) {
        Log::Warning("DamageObjScript: ", field, " is not set; that part stays put");
        return;
    }
    // Force, not an impulse: the physics step turns it into speed by the part's mass.
    body->AddForce(body->transform()->forward() * force, ForceMode::Force);
}

} // namespace

void DamageObjScript::Start() {
    // Start comes once per component: the burst is a one-off, whatever is shown again later.
    Fling(rb1, kFirstForce, "rb1");
    Fling(rb2, kOtherForce, "rb2");
    Fling(rb3, kOtherForce, "rb3");
}

void DamageObjScript::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("rb1", rb1);
    visitor.Field("rb2", rb2);
    visitor.Field("rb3", rb3);
}

} // namespace rs
