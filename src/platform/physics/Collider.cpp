/*
 * Ties a collider to the physics world and answers questions about it. Enabling registers it with
 * the current world; disabling or destroying it unregisters it from the one in world_. Without a
 * world the queries return null, zero-size bounds or no hit. attachedRigidbody and bounds call
 * EnsureBuilt before they read what the world has built.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->Unregister(this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->Register(this);
    } else {
        // Static, so the warning appears once for the whole program and not once per collider.
        static bool warned = false;
        if (!warned) Log::Warning("A collider was enabled with no physics world running; it will not collide");
        warned = true;
    }
}

void Collider::OnDisable() {
    if (world_) world_->Unregister(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!world_) return nullptr;
    world_->EnsureBuilt();
    return body_;
}

Bounds Collider::bounds() const {
    if (!world_) return Bounds(transform()->position(), Vector3::zero());
    world_->EnsureBuilt();
    if (!shape_) return Bounds(transform()->position(), Vector3::zero());
    btTransform pose;
    if (object_) {
        pose = object_->getWorldTransform();
    } else if (body_ && body_->body_) {
        const auto& children = body_->children_;
        const auto it = std::find(children.begin(), children.end(), this);
        if (it == children.end() || !body_->compound_) return Bounds(transform()->position(), Vector3::zero());
        // The position in children_ doubles as the compound's child index, so both lists must keep
        // the same order. The body's pose times the child's local pose gives the world pose.
        pose = body_->body_->getWorldTransform() * body_->compound_->getChildTransform(int(it - children.begin()));
    } else {
        return Bounds(transform()->position(), Vector3::zero());
    }
    btVector3 lo, hi;
    shape_->getAabb(pose, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!world_) return false;
    // The ray goes through the world's cast with a filter that accepts this collider alone.
    return world_->Raycast(ray.origin, ray.direction, hit, maxDistance, true,
                           [this](const Collider& c) { return &c == this; });
}

void Collider::SetFriction(float friction) {
    // Clamping would let NaN through, so non-finite input becomes 0.5 first; 3 becomes 2 and -1
    // becomes 0.
    friction_ = std::isfinite(friction) ? std::clamp(friction, 0.0f, 2.0f) : 0.5f;
    if (object_) object_->setFriction(friction_);
}

void Collider::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("isTrigger", isTrigger);
    // Going through SetFriction applies the same limits to visited values and updates an existing
    // object_.
    visitor.Property("friction", [this] { return friction_; }, [this](float f) { SetFriction(f); });
}

} // namespace rs
