/*
 * Turns physics callbacks into running totals and a record of the latest contact, logging each one
 * that counts. Reflect then hands the same fields to a visitor, so the values can be read without
 * a link to the physics.
 */
#include "content/drivetest/DriveProbe.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace rs {

void DriveProbe::OnTriggerEnter(Collider& other) {
    triggerEnters = Mathf::SaturatingAdd(triggerEnters, 1);
    lastTrigger = other.gameObject()->name();
    Log::Info("Drive test: entered ", lastTrigger);
}

void DriveProbe::OnTriggerExit(Collider& other) {
    triggerExits = Mathf::SaturatingAdd(triggerExits, 1);
    Log::Info("Drive test: left ", other.gameObject()->name());
}

// A collision without an object, or with one tagged Ground, leaves total, tag and speed as they
// were. The test track's kerb carries that tag, so crossing it is no hit.
void DriveProbe::OnCollisionEnter(const Collision& collision) {
    // The road under the wheels touches the body too; only count what stands on the road.
    if (!collision.gameObject || collision.gameObject->CompareTag("Ground")) return;
    hits = Mathf::SaturatingAdd(hits, 1);
    lastHitTag = collision.gameObject->tag();
    lastImpactSpeed = collision.impactSpeed;
    Log::Info("Drive test: hit ", collision.gameObject->name(), " (", lastHitTag, ") at ", lastImpactSpeed, " m/s");
}

void DriveProbe::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("triggerEnters", triggerEnters, 0, counterLimit);
    visitor.Field("triggerExits", triggerExits, 0, counterLimit);
    visitor.Field("lastTrigger", lastTrigger);
    visitor.Field("hits", hits, 0, counterLimit);
    visitor.Field("lastHitTag", lastHitTag);
    visitor.Field("lastImpactSpeed", lastImpactSpeed);
}

} // namespace rs
