/*
 * Keeps a Bullet world matched to the scene's colliders and bodies and tells behaviours when
 * contacts begin and end. Registering a component merely lists it and sets dirty_; EnsureBuilt
 * later creates or repairs the Bullet objects, before a step or a query. A step pushes Transform
 * poses in, simulates, pulls the poses of awake bodies out, and compares the contacts found with
 * pairs_ to make enter and exit events. Events wait in pending_ while busy_ is above zero and
 * reach game code when the outermost operation ends, so a handler can hide or destroy objects
 * without disturbing a loop in progress.
 */
#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace rs {

namespace {

// Broadphase groups. Static geometry never meets static geometry, kinematic bodies (moved by
// game code) only meet what can react to them, and a trigger needs a body on one side.
constexpr int groupStatic = 1;
constexpr int groupDynamic = 2;
constexpr int groupKinematic = 4;
constexpr int groupTriggerStatic = 8;
constexpr int groupTriggerBody = 16;
// The sum of the five bits above. A further group needs the next free bit and has to be added
// here, or dynamic bodies and triggers on bodies will ignore it.
constexpr int groupAll = 31;

// The filter wants both sides to accept each other. Static (1) accepts 2 and 16, so static against
// static fails, and so does kinematic (4) against static. A trigger riding on a body (16) takes
// the default and does meet static geometry.
int MaskOf(int group) {
    switch (group) {
    case groupStatic: return groupDynamic | groupTriggerBody;
    case groupKinematic: return groupDynamic | groupTriggerStatic | groupTriggerBody;
    case groupTriggerStatic: return groupDynamic | groupKinematic | groupTriggerBody;
    default: return groupAll;
    }
}

// The user pointer leads to the handle_ member of a Collider or Rigidbody. An object added
// directly through bullet() must leave it null or point it at a PhysicsHandle; with null, contacts
// and rays skip the object.
const PhysicsHandle* HandleOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsHandle*>(o->getUserPointer()) : nullptr;
}

// Contacts closer than this count as touching; Bullet keeps points a little past zero so a
// resting body does not flicker between touching and not.
constexpr float touchDistance = 0.02f;

// Compares squared lengths, so 1e-8 stands for a difference of 0.0001 units. It serves for scales
// as well as positions.
bool Near(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < 1e-8f; }
// A quaternion and its negative are the same rotation, hence the absolute value of the dot
// product.
bool Near(const Quaternion& a, const Quaternion& b) { return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-7f; }

Vector3 AbsScale(const Vector3& s) { return Vector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)); }

// An object's world position, rotation and lossy scale from one walk up the hierarchy, with the
// same arithmetic as Transform's position(), rotation() and lossyScale(), which walk once each.
void WorldPlacement(const Transform* t, Vector3& pos, Quaternion& rot, Vector3& scale) {
    // The chain lives on the stack, so posing each collider in each step allocates nothing.
    constexpr int deepest = 32;
    const Transform* chain[deepest];
    int n = 0;
    for (const Transform* a = t; a && n < deepest; a = a->parent()) chain[n++] = a;
    // The last entry still having a parent means the hierarchy is deeper than the array, and the
    // Transform's own walks take over. The pointer passed in must not be null, as chain[n - 1] is
    // read without a check.
    if (chain[n - 1]->parent()) {
        pos = t->position();
        rot = t->rotation();
        scale = t->lossyScale();
        return;
    }
    rot = chain[n - 1]->localRotation();
    scale = chain[n - 1]->localScale();
    // chain[0] is the object and chain[n - 1] the root, so rotation and scale are gathered from
    // the root downward.
    for (int i = n - 2; i >= 0; --i) {
        rot = rot * chain[i]->localRotation();
        scale = Vector3::Scale(scale, chain[i]->localScale());
    }
    pos = t->localPosition();
    // The position goes the other way, from the object up through each parent's scale, rotation
    // and offset. A local position of (1, 0, 0) under an unrotated parent at (5, 0, 0) with scale
    // 2 gives (7, 0, 0).
    for (int i = 1; i < n; ++i) {
        pos = chain[i]->localRotation() * Vector3::Scale(chain[i]->localScale(), pos) + chain[i]->localPosition();
    }
}

// A collider's pose in the world: its object's, moved by its centre; `scale` is the object's
// lossy scale.
void ColliderPose(const Collider& c, const Vector3& center, Vector3& pos, Quaternion& rot, Vector3& scale) {
    WorldPlacement(c.transform(), pos, rot, scale);
    // The centre is multiplied by the signed scale, so a mirrored object has its centre on the
    // mirrored side, while the shape itself is built with AbsScale.
    pos = pos + rot * Vector3::Scale(center, scale);
}

void ColliderPose(const Collider& c, const Vector3& center, Vector3& pos, Quaternion& rot) {
    Vector3 scale;
    ColliderPose(c, center, pos, rot, scale);
}

struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Installing a filter callback replaces Bullet's default group and mask test, so that test
        // is repeated here.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const PhysicsHandle* h0 = HandleOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsHandle* h1 = HandleOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        // A body's own triggers never report the body.
        return !(h0 && h1 && h0->body && h0->body == h1->body);
    }
};

} // namespace

namespace {
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, about 3.5 MB
// written at start; a level touches a few hundred. Past the pool Bullet allocates as it goes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
} // namespace

// The order of the members matters: world is built from references to those above it, and since
// members are destroyed in reverse it is gone before they are.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OverlapFilter filter;
    std::vector<btCollisionObject*> candidates;   // RaycastParallel's broadphase finds, kept for reuse
    // Replaced shapes of compound children, kept until their bodies' compounds are rebuilt.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
};

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    bt_->world.setGravity(ToBt(gravity_));
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    // Static geometry is re-boxed only when it moves.
    bt_->world.setForceUpdateAllAabbs(false);
    // The newest world becomes the current one. The destructor clears the pointer only if it still
    // names the world being destroyed, so an older world going away leaves a newer one in place.
    current_ = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive us (the engine tears the scene down later): leave them detached.
    for (Collider* c : colliders_) {
        // Bullet stores raw pointers, so an object leaves its world before it is freed. No pairs
        // are ended here, which means that destroying the world sends no exit notifications.
        if (c->object_) bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
        c->shape_.reset();
        c->bound_ = false;
        c->body_ = nullptr;
        c->world_ = nullptr;
    }
    for (Rigidbody* b : bodies_) {
        if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
        b->body_.reset();
        b->compound_.reset();
        b->children_.clear();
        b->inWorld_ = false;
        b->world_ = nullptr;
    }
    if (current_ == this) current_ = nullptr;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity_ = g;
    bt_->world.setGravity(ToBt(g));
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return bt_->world; }
void PhysicsWorld::AddAction(btActionInterface* action) { bt_->world.addAction(action); }
void PhysicsWorld::RemoveAction(btActionInterface* action) { bt_->world.removeAction(action); }

// --- membership -------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider* c) {
    if (c->world_ == this) return;
    c->world_ = this;
    colliders_.push_back(c);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Collider* c) {
    if (c->world_ != this) return;
    // While busy_ is raised, the exits that Unbind queues stay in pending_. They go out in
    // FlushPending, once the collider is off the list and its world_ is null.
    ++busy_;
    if (c->bound_) Unbind(c);
    std::erase(colliders_, c);
    c->world_ = nullptr;
    --busy_;
    FlushPending();
}

void PhysicsWorld::Register(Rigidbody* b) {
    if (b->world_ == this) return;
    b->world_ = this;
    bodies_.push_back(b);
    dirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody* b) {
    if (b->world_ != this) return;
    ++busy_;
    if (b->body_) {
        EndPairs(b->body_.get(), nullptr);
        // Bullet's velocities are saved before the body leaves, so that EnsureBuilt can give them
        // back when it returns. A kinematic body has its Bullet velocity set to zero on being
        // added, so there is nothing to save.
        if (!b->kinematic_ && b->inWorld_) {
            b->velocity_ = FromBt(b->body_->getLinearVelocity());
            b->angularVelocity_ = FromBt(b->body_->getAngularVelocity());
        }
        if (b->inWorld_) bt_->world.removeRigidBody(b->body_.get());
    }
    b->inWorld_ = false;
    // Its colliders stay where they are; the next build makes them static or hands them to a
    // body further up.
    const std::vector<Collider*> children = b->children_;
    // Runs over a copy because Unbind removes the collider from children_ as it goes.
    for (Collider* c : children) Unbind(c);
    b->children_.clear();
    b->compoundDirty_ = true;
    std::erase(bodies_, b);
    b->world_ = nullptr;
    // Triggers riding on it move to their new owner too.
    dirty_ = true;
    --busy_;
    FlushPending();
}

// The search starts at the collider's own object and takes the nearest body registered with this
// world. A body that is not registered is passed over, so its colliders join one further up or
// become static.
Rigidbody* PhysicsWorld::OwnerBody(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent()) {
        auto* b = t->gameObject()->GetComponent<Rigidbody>();
        if (b && b->world_ == this) return b;
    }
    return nullptr;
}

void PhysicsWorld::EnsureBuilt() {
    if (!dirty_) return;
    ++busy_;
    // Cleared before the work, not after it: Unbind sets it again when it removes a compound
    // child, and that request has to survive until the next call.
    dirty_ = false;
    // Bodies come before colliders, because Bind adds a collider to its owner's children_ and the
    // compounds are put together from those lists afterwards.
    for (Rigidbody* b : bodies_) {
        if (!b->body_) {
            CreateBody(b);
        } else if (!b->inWorld_) {
            AddToWorld(b);
            // Back from a hide: carry on with what it had (or what the game gave it meanwhile).
            if (!b->kinematic_) {
                b->body_->setLinearVelocity(ToBt(b->velocity_));
                b->body_->setAngularVelocity(ToBt(b->angularVelocity_));
            }
        }
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (c->bound_) {
            // A new owner or a switch between trigger and solid changes which Bullet object the
            // collider belongs to, so it is bound afresh. A change of key or scale is tried in
            // place first, which keeps its pairs.
            if (c->body_ != OwnerBody(c) || c->boundTrigger_ != c->isTrigger) {
                Unbind(c);
            } else if (const Vector3 scale = AbsScale(c->transform()->lossyScale());
                       c->boundKey_ != c->shapeKey() || !Near(c->boundScale_, scale)) {
                if (!Reshape(c, scale)) Unbind(c);
            }
        }
        if (!c->bound_) Bind(c);
    }
    // Compounds wait until the collider loop is done, so a body that gains five children is
    // rebuilt once and not five times.
    for (Rigidbody* b : bodies_) {
        if (b->compoundDirty_) RebuildCompound(b);
    }
    // Each compound that pointed at a replaced shape has been rebuilt by now, so the old shapes
    // can go.
    bt_->retired.clear();
    --busy_;
    FlushPending();
}

void PhysicsWorld::CreateBody(Rigidbody* b) {
    b->handle_ = PhysicsHandle{nullptr, b, false};
    b->compound_ = std::make_unique<btCompoundShape>();
    // Mass 1 and the inertia are starting values; AddToWorld calls ApplyMassProps before the body
    // enters the world. There is no motion state, as PushPoses and PullPoses carry the poses.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b->compound_.get(), btVector3(1, 1, 1));
    b->body_ = std::make_unique<btRigidBody>(info);
    b->body_->setUserPointer(&b->handle_);
    b->compoundDirty_ = true;
    RebuildCompound(b);
    if (!b->kinematic_) {
        b->body_->setLinearVelocity(ToBt(b->velocity_));
        b->body_->setAngularVelocity(ToBt(b->angularVelocity_));
    }
}

void PhysicsWorld::AddToWorld(Rigidbody* b) {
    btRigidBody* body = b->body_.get();
    b->ApplyMassProps();
    // Both flags are cleared first because a body may have been kinematic when it was last added,
    // and because Bullet marks a body static when its mass is set to zero.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b->kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    if (b->useGravity_) {
        // Set before addRigidBody, which gives the world's gravity to a dynamic body unless this
        // flag is present.
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    b->ApplyDamping();
    b->ApplyFactors();
    const int group = b->kinematic_ ? groupKinematic : groupDynamic;
    bt_->world.addRigidBody(body, group, MaskOf(group));
    // The flag keeps Bullet from assigning gravity but does not remove what an earlier stay in the
    // world left on the body.
    if (!b->useGravity_) body->setGravity(btVector3(0, 0, 0));
    if (b->kinematic_) {
        // Game code moves a kinematic body, so it must not fall asleep and be left out of the box
        // updates that Bullet makes for active objects.
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // forceActivationState is needed here: the ordinary setter leaves DISABLE_DEACTIVATION as
        // it is, and a body that used to be kinematic would then never sleep.
        body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    b->inWorld_ = true;
}

// The group, the flags and gravity are applied on entry, so a change to them takes effect by
// leaving and entering again. A body not in the world needs nothing, since AddToWorld reads the
// current values when it is added.
void PhysicsWorld::Readd(Rigidbody* b) {
    if (!b->body_ || !b->inWorld_) return;
    bt_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    AddToWorld(b);
}

void PhysicsWorld::RebuildCompound(Rigidbody* b) {
    Transform* t = b->transform();
    const Vector3 bodyPos = t->position();
    const Quaternion bodyRot = t->rotation();
    const Quaternion inv = Quaternion::Inverse(bodyRot);
    // Bullet puts a body's origin at its centre of mass, while the Transform's origin may be
    // elsewhere. This offset, in the body's unrotated frame, links the two wherever poses cross
    // over.
    b->comOffset_ = Vector3::Scale(b->centerOfMass_, t->lossyScale());
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : b->children_) {
        Vector3 p;
        Quaternion r;
        ColliderPose(*c, c->shapeCenter(), p, r);
        // With an offset of (0, -0.5, 0), a child at the body's own origin is stored at (0, 0.5,
        // 0). For an unrotated body at height 2, the Bullet pose below is at 1.5, and the child
        // comes out at 2 again.
        const Vector3 local = inv * (p - bodyPos) - b->comOffset_;
        // Children are added in the order of children_, so child k of the compound is
        // children_[k]. SideOf depends on that to turn an index from Bullet into a collider.
        compound->addChildShape(ToBt(local, inv * r), c->shape_.get());
    }
    const bool wasIn = b->inWorld_;
    // Leaving the world drops the contacts Bullet computed for the old compound. The entries in
    // pairs_ remain, so a touch that is found again in the next step carries on without an exit
    // and a second enter.
    if (wasIn) bt_->world.removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    // The body gets the new compound before the assignment below frees the old one.
    b->body_->setCollisionShape(compound.get());
    b->compound_ = std::move(compound);
    const btTransform pose = ToBt(bodyPos + bodyRot * b->comOffset_, bodyRot);
    b->body_->setWorldTransform(pose);
    b->body_->setInterpolationWorldTransform(pose);
    // Recorded as already known, so that PushPoses does not take the placement for a move by game
    // code.
    b->lastPosition_ = bodyPos;
    b->lastRotation_ = bodyRot;
    b->compoundDirty_ = false;
    AddToWorld(b);
}

void PhysicsWorld::Bind(Collider* c) {
    Rigidbody* owner = OwnerBody(c);
    const Vector3 scale = AbsScale(c->transform()->lossyScale());
    const bool onBody = owner && !c->isTrigger;
    // Marked as bound, with its key and scale, even if no shape comes out below. The build is then
    // not repeated each time; when the key changes, Reshape finds no shape to replace and the
    // collider is bound again.
    c->bound_ = true;
    c->body_ = owner;
    c->boundTrigger_ = c->isTrigger;
    c->boundKey_ = c->shapeKey();
    c->boundScale_ = scale;
    c->handle_ = PhysicsHandle{c, owner, c->isTrigger};
    c->shape_ = c->BuildShape(scale, onBody);
    if (!c->shape_) return;   // nothing to collide with yet (a mesh collider without a mesh)
    if (onBody) {
        // A solid collider on a body gets no Bullet object of its own; it begins to collide when
        // RebuildCompound adds its shape. A trigger keeps a separate object, because a whole
        // compound shares one response setting.
        owner->children_.push_back(c);
        owner->compoundDirty_ = true;
        return;
    }
    c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(&c->handle_);
    // A trigger riding on a body is moved by PushPoses, so Bullet is told it is kinematic.
    // CF_NO_CONTACT_RESPONSE lets contacts be found without pushing anything.
    int flags = owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setFriction(c->friction_);
    ColliderPose(*c, c->shapeCenter(), c->lastPosition_, c->lastRotation_);
    o->setWorldTransform(ToBt(c->lastPosition_, c->lastRotation_));
    const int group = c->isTrigger ? (owner ? groupTriggerBody : groupTriggerStatic) : groupStatic;
    bt_->world.addCollisionObject(o, group, MaskOf(group));
    // Static things sleep, so Bullet neither re-boxes them nor pairs them with sleeping bodies;
    // a trigger riding on a body stays awake with it.
    o->forceActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Swaps the shape while keeping the Bullet object, on which the keys of pairs_ rest. On false the
// old shape is still in place and the caller has to unbind the collider.
bool PhysicsWorld::Reshape(Collider* c, const Vector3& scale) {
    if (!c->shape_) return false;
    const bool onBody = !c->object_;   // a shape without an object of its own is part of its body's compound
    std::unique_ptr<btCollisionShape> shape = c->BuildShape(scale, onBody);
    if (!shape) return false;
    c->boundKey_ = c->shapeKey();
    c->boundScale_ = scale;
    if (onBody) {
        // The body's compound still points at the old shape until it is rebuilt.
        bt_->retired.push_back(std::move(c->shape_));
        c->shape_ = std::move(shape);
        c->body_->compoundDirty_ = true;
        return true;
    }
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(shape.get());
    if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        // Bullet's pair algorithms were made for the old shape and go; the pairs stay, so an
        // overlap carries on without an exit. Bodies touching it wake up to be tested again.
        btOverlappingPairCache* cache = bt_->world.getPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphaseProxy* other = pairs[i].m_pProxy0 == proxy ? pairs[i].m_pProxy1
                                       : pairs[i].m_pProxy1 == proxy ? pairs[i].m_pProxy0
                                                                     : nullptr;
            if (other) static_cast<btCollisionObject*>(other->m_clientObject)->activate();
        }
        cache->cleanProxyFromPairs(proxy, &bt_->dispatcher);
    }
    // The old shape is freed here, after the object has the new one and the pair algorithms made
    // for the old one have been cleared.
    c->shape_ = std::move(shape);
    ColliderPose(*c, c->shapeCenter(), c->lastPosition_, c->lastRotation_);
    o->setWorldTransform(ToBt(c->lastPosition_, c->lastRotation_));
    bt_->world.updateSingleAabb(o);
    return true;
}

void PhysicsWorld::Unbind(Collider* c) {
    // Done first, while the pairs can still be matched by object address and collider. A compound
    // child has no object, so its pairs are found through the collider alone.
    EndPairs(c->object_.get(), c);
    if (c->object_) {
        bt_->world.removeCollisionObject(c->object_.get());
        c->object_.reset();
    } else if (c->body_ && c->shape_) {
        Rigidbody* b = c->body_;
        auto it = std::find(b->children_.begin(), b->children_.end(), c);
        if (it != b->children_.end()) {
            const int index = int(it - b->children_.begin());
            // Same swap-with-last as Bullet's, so indexes keep matching until the rebuild.
            if (b->compound_ && index < b->compound_->getNumChildShapes()) b->compound_->removeChildShapeByIndex(index);
            std::swap(b->children_[std::size_t(index)], b->children_.back());
            b->children_.pop_back();
        }
        b->compoundDirty_ = true;
        dirty_ = true;
    }
    // Nothing in Bullet refers to the shape at this point: either its object has left the world or
    // the compound has dropped the child.
    c->shape_.reset();
    c->bound_ = false;
    c->body_ = nullptr;
}

// --- stepping ---------------------------------------------------------------------------------

void PhysicsWorld::NoteChanges() {
    for (Collider* c : colliders_) {
        if (!c->bound_ || c->boundTrigger_ != c->isTrigger || c->boundKey_ != c->shapeKey()) {
            dirty_ = true;
        } else if (c->shape_ && !c->object_ && !Near(c->boundScale_, AbsScale(c->transform()->lossyScale()))) {
            // A compound child; colliders with objects of their own are checked as they are posed.
            dirty_ = true;
        }
    }
}

// Brings the Bullet side up to date with the scene without simulating, for queries that must see
// objects where game code has just put them.
void PhysicsWorld::SyncTransforms() {
    ++busy_;
    NoteChanges();
    EnsureBuilt();
    PushPoses(lastStep_);
    --busy_;
    FlushPending();
}

void PhysicsWorld::PushPoses(float seconds) {
    for (Collider* c : colliders_) {
        if (!c->object_) continue;
        Vector3 p, scale;
        Quaternion r;
        ColliderPose(*c, c->shapeCenter(), p, r, scale);
        if (!Near(AbsScale(scale), c->boundScale_)) {
            // Rescaled: a new shape in the new pose.
            if (!Reshape(c, AbsScale(scale))) {
                Unbind(c);
                Bind(c);
            }
            continue;
        }
        if (Near(p, c->lastPosition_) && Near(r, c->lastRotation_)) continue;
        c->lastPosition_ = p;
        c->lastRotation_ = r;
        c->object_->setWorldTransform(ToBt(p, r));
        // Objects that sleep are left out of Bullet's own box update, so a moved one has its box
        // refreshed by hand. Otherwise the broadphase would go on finding it at its old place.
        bt_->world.updateSingleAabb(c->object_.get());
    }
    for (Rigidbody* b : bodies_) {
        if (!b->inWorld_) continue;
        btRigidBody* body = b->body_.get();
        Transform* t = b->transform();
        const Vector3 p = t->position();
        const Quaternion r = t->rotation();
        // The last known pose is what the previous push, pull or rebuild left behind, so a
        // difference means that something else moved the Transform.
        const bool moved = !Near(p, b->lastPosition_) || !Near(r, b->lastRotation_);
        if (b->kinematic_) {
            // Bullet is not asked for a kinematic body's speed; it comes from the distance
            // covered. A move of 0.5 units in a step of 0.02 seconds gives 25 units per second.
            b->preStepVelocity_ = moved ? (p - b->lastPosition_) / seconds : Vector3::zero();
            if (moved) {
                const btTransform pose = ToBt(p + r * b->comOffset_, r);
                body->setWorldTransform(pose);
                // A jump across the map is a placement, not a motion that should hit anything.
                if ((p - b->lastPosition_).magnitude() > 10.0f) {
                    // Bullet derives a kinematic body's velocity from the gap between the
                    // interpolation pose and the world pose. Making them equal brings it to zero,
                    // where a placement 50 units away would otherwise strike whatever it touches
                    // at enormous speed.
                    body->setInterpolationWorldTransform(pose);
                    b->preStepVelocity_ = Vector3::zero();
                }
            }
        } else {
            if (moved) {
                // Game code placed the body: take the new pose, keep the velocity.
                const btTransform pose = ToBt(p + r * b->comOffset_, r);
                body->setWorldTransform(pose);
                body->setInterpolationWorldTransform(pose);
                body->activate(true);
                bt_->world.updateSingleAabb(body);
            }
            // Kept from before the solver runs, since by the time contacts are gathered the impact
            // has already changed the body's velocity.
            b->preStepVelocity_ = FromBt(body->getLinearVelocity());
        }
        b->lastPosition_ = p;
        b->lastRotation_ = r;
    }
}

void PhysicsWorld::PullPoses() {
    for (Rigidbody* b : bodies_) {
        // Kinematic bodies follow their Transforms and not the reverse. A sleeping body has not
        // moved, so its Transform is left alone.
        if (!b->inWorld_ || b->kinematic_ || !b->body_->isActive()) continue;
        const btTransform& pose = b->body_->getWorldTransform();
        const Quaternion r = FromBt(pose.getRotation()).normalized();
        // Undoes the centre of mass offset that PushPoses adds, using the new rotation.
        const Vector3 p = FromBt(pose.getOrigin()) - r * b->comOffset_;
        b->transform()->SetPositionAndRotation(p, r);
        // Read back from the Transform instead of copied from p and r: under a parent the
        // conversion to local values can round, and the difference might pass for a move by game
        // code in the next step.
        b->lastPosition_ = b->transform()->position();
        b->lastRotation_ = b->transform()->rotation();
    }
}

void PhysicsWorld::Step(float seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    lastStep_ = seconds;
    ++busy_;
    NoteChanges();
    EnsureBuilt();
    PushPoses(seconds);
    // With zero substeps Bullet advances once by exactly this time, instead of dividing it into
    // fixed steps and carrying a remainder over.
    bt_->world.stepSimulation(seconds, 0);
    PullPoses();
    // Advanced before the pairs are gathered, so that those left from the previous step hold an
    // older number and can be told from the ones seen now.
    ++stepIndex_;
    std::vector<Event> events;
    GatherPairs(events);
    // Added behind any exits that EnsureBuilt or PushPoses queued, which keeps the notifications
    // in the order things happened.
    for (Event& e : events) pending_.push_back(std::move(e));
    --busy_;
    FlushPending();
}

// --- pairs and notifications ------------------------------------------------------------------

PhysicsWorld::Side PhysicsWorld::SideOf(const btCollisionObject* object, int childIndex) const {
    // Stays empty when the object has no handle or its body has no children; callers take a null
    // collider to mean nothing to report.
    Side side;
    const PhysicsHandle* h = HandleOf(object);
    if (!h) return side;
    if (h->collider) {
        side.collider = h->collider;
        side.body = h->body;
        return side;
    }
    Rigidbody* b = h->body;
    if (!b || b->children_.empty()) return side;
    // Bullet gives -1 when it has no child to name. The first child then stands in, so the contact
    // is still credited to the right body.
    if (childIndex < 0 || std::size_t(childIndex) >= b->children_.size()) childIndex = 0;
    side.collider = b->children_[std::size_t(childIndex)];
    side.body = b;
    return side;
}

void PhysicsWorld::GatherPairs(std::vector<Event>& events) {
    btCollisionDispatcher& dispatcher = bt_->dispatcher;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const PhysicsHandle* h0 = HandleOf(o0);
        const PhysicsHandle* h1 = HandleOf(o1);
        if (!h0 || !h1) continue;
        const bool trigger = h0->trigger || h1->trigger;
        // A trigger needs a real overlap, while solid shapes count as touching a little earlier.
        // At a distance of 0.01 a solid pair is in contact and a trigger pair is not.
        const float limit = trigger ? 0.0f : touchDistance;
        int deepest = -1;
        for (int k = 0; k < points; ++k) {
            const float d = m->getContactPoint(k).getDistance();
            if (d < limit && (deepest < 0 || d < m->getContactPoint(deepest).getDistance())) deepest = k;
        }
        if (deepest < 0) continue;
        // Ordered by address, so the pair is found again if Bullet lists the two objects the other
        // way round. The sides of the event keep the manifold's order, which the normals depend
        // on.
        const PairKey key = o0 < o1 ? PairKey{o0, o1} : PairKey{o1, o0};
        auto it = pairs_.find(key);
        if (it != pairs_.end()) {
            // Compounds can have several manifolds for the same two objects. The first one that
            // touches opens the pair and supplies its contacts; the others just confirm it.
            it->second.seen = stepIndex_;
            continue;
        }
        const btManifoldPoint& pt = m->getContactPoint(deepest);
        Pair pair;
        pair.a = o0;
        pair.b = o1;
        pair.trigger = trigger;
        pair.sideA = SideOf(o0, pt.m_index0);
        pair.sideB = SideOf(o1, pt.m_index1);
        pair.seen = stepIndex_;
        // Not entered in pairs_, so the contact is looked at afresh in the next step.
        if (!pair.sideA.collider || !pair.sideB.collider) continue;
        Event e{trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, key, pair.sideA, pair.sideB, {}, {}, {}};
        if (!trigger) {
            for (int k = 0; k < points; ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                if (p.getDistance() >= limit) continue;
                ContactPoint cp;
                // Halfway between the two surfaces, which differ by the separation.
                cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                cp.normal = FromBt(p.m_normalWorldOnB);   // from b toward a
                cp.separation = p.getDistance();
                e.contacts.push_back(cp);
            }
            if (Rigidbody* rb = pair.sideA.body.get()) e.velocityA = rb->preStepVelocity_;
            if (Rigidbody* rb = pair.sideB.body.get()) e.velocityB = rb->preStepVelocity_;
        }
        pairs_.emplace(key, std::move(pair));
        events.push_back(std::move(e));
    }
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen == stepIndex_) {
            ++it;
            continue;
        }
        // Not confirmed in this step, so the contact is over: a pair last seen in step 7 gets its
        // exit when step 8 has been gathered.
        const Pair& p = it->second;
        events.push_back(Event{p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, it->first, p.sideA,
                               p.sideB, {}, {}, {}});
        it = pairs_.erase(it);
    }
}

// Ends pairs at once, for something that is leaving, instead of waiting for a step to miss them. A
// pair remembers the child that first touched; if that child goes while another still touches, the
// next step reports a new enter.
void PhysicsWorld::EndPairs(const btCollisionObject* object, const Collider* collider) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        const Pair& p = it->second;
        const bool involved = (object && (p.a == object || p.b == object)) ||
                              (collider && (p.sideA.collider.get() == collider || p.sideB.collider.get() == collider));
        if (!involved) {
            ++it;
            continue;
        }
        pending_.push_back(Event{p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, it->first, p.sideA,
                                 p.sideB, {}, {}, {}});
        it = pairs_.erase(it);
    }
}

void PhysicsWorld::FlushPending() {
    if (busy_ > 0 || pending_.empty()) return;
    std::vector<Event> events;
    // Swapped into a local list because handlers may queue more events. If one of them unregisters
    // an object, busy_ is zero, so that object's exits are delivered inside the handler, ahead of
    // the rest of this list.
    events.swap(pending_);
    Deliver(events);
}

void PhysicsWorld::Deliver(std::vector<Event>& events) {
    for (const Event& e : events) {
        const bool enter = e.kind == EventKind::TriggerEnter || e.kind == EventKind::CollisionEnter;
        // An earlier notification may have ended this overlap already (it hid an object).
        if (enter && !pairs_.count(e.key)) continue;
        DeliverOne(e);
    }
}

void PhysicsWorld::Notify(const Side& receiver, const std::function<void(Behaviour&)>& call) {
    Collider* c = receiver.collider.get();
    if (!c) return;
    GameObject* objects[2] = {c->gameObject(), nullptr};
    // A collider on a child object notifies two objects, its own and the body's. When both are the
    // same object the second slot stays null, so no behaviour is called twice.
    if (Rigidbody* b = receiver.body.get(); b && b->gameObject() != objects[0]) objects[1] = b->gameObject();
    // The receivers are collected before the first call, because a handler may add or remove
    // components and change the list being walked. Each Ref is checked again before use, as an
    // earlier handler may have destroyed or disabled its target.
    std::vector<Ref<Behaviour>> targets;
    for (GameObject* o : objects) {
        if (!o || o->destroyRequested() || !o->activeInHierarchy()) continue;
        for (const auto& component : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(component.get());
            if (b && !dynamic_cast<Collider*>(b) && !dynamic_cast<Rigidbody*>(b)) targets.emplace_back(b);
        }
    }
    for (const Ref<Behaviour>& ref : targets) {
        Behaviour* b = ref.get();
        if (!b || b->destroyRequested() || !b->isActiveAndEnabled()) continue;
        // An exception from one behaviour is logged and goes no further, so the remaining
        // receivers and events are still served.
        try {
            call(*b);
        } catch (const std::exception& ex) {
            Log::Error(b->TypeName(), " physics notification on '", b->name(), "' failed: ", ex.what());
        } catch (...) {
            Log::Error(b->TypeName(), " physics notification on '", b->name(), "' failed");
        }
    }
}

void PhysicsWorld::DeliverOne(const Event& e) {
    const auto other = [](const Side& s) { return s.collider.get(); };
    switch (e.kind) {
    case EventKind::TriggerEnter:
    case EventKind::TriggerExit: {
        const bool enter = e.kind == EventKind::TriggerEnter;
        const auto send = [&](const Side& to, const Side& from) {
            Collider* o = other(from);
            if (!o) return;
            Notify(to, [&](Behaviour& b) {
                // Looked up again for each behaviour, since the one called before may have
                // destroyed the other collider.
                if (Collider* still = from.collider.get()) enter ? b.OnTriggerEnter(*still) : b.OnTriggerExit(*still);
            });
        };
        send(e.a, e.b);
        send(e.b, e.a);
        break;
    }
    case EventKind::CollisionEnter:
    case EventKind::CollisionExit: {
        const bool enter = e.kind == EventKind::CollisionEnter;
        const auto send = [&](const Side& to, const Side& from, float sign, const Vector3& vTo, const Vector3& vFrom) {
            Collider* o = other(from);
            if (!o) return;
            Collision col;
            col.collider = o;
            col.rigidbody = from.body.get();
            col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : o->gameObject();
            col.thisCollider = to.collider.get();
            // For a at 10 units per second toward a resting b, a is told -10 and b is told +10
            // along that direction. Exit events carry no velocities or contacts, so both this and
            // the impact speed are zero.
            col.relativeVelocity = vFrom - vTo;
            for (const ContactPoint& cp : e.contacts) {
                ContactPoint p = cp;
                p.normal = cp.normal * sign;
                p.thisCollider = col.thisCollider;
                p.otherCollider = o;
                col.contacts.push_back(p);
                // The largest value over all contact points, without sign, so both sides learn the
                // same impact speed.
                col.impactSpeed = std::max(col.impactSpeed, std::fabs(Vector3::Dot(col.relativeVelocity, p.normal)));
            }
            Notify(to, [&](Behaviour& b) {
                if (!from.collider.get()) return;
                enter ? b.OnCollisionEnter(col) : b.OnCollisionExit(col);
            });
        };
        send(e.a, e.b, 1.0f, e.velocityA, e.velocityB);
        // The stored normals point from b toward a. For b as the receiver the sign is turned, so
        // that they again point toward the side being told.
        send(e.b, e.a, -1.0f, e.velocityB, e.velocityA);
        break;
    }
    }
}

// --- queries ----------------------------------------------------------------------------------

namespace {

Collider* ColliderOfHit(const btCollisionObject* o) {
    const PhysicsHandle* h = HandleOf(o);
    if (!h) return nullptr;
    if (h->collider) return h->collider;
    return nullptr;   // a body's compound: resolved by the caller through its children
}

struct RayCollector final : btCollisionWorld::RayResultCallback {
    bool includeTriggers = false;
    const PhysicsWorld::HitFilter* filter = nullptr;
    bool all = false;
    btVector3 from, to;
    struct Hit {
        float fraction;
        Collider* collider;
        btVector3 normal;
    };
    std::vector<Hit> hits;   // every hit (all); unused for the nearest one, so a ray allocates nothing
    Hit nearest{};
    bool found = false;
    const PhysicsWorld* world = nullptr;

    // Replaces Bullet's group and mask test: a ray considers anything with a handle, triggers only
    // on request.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const PhysicsHandle* h = HandleOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!h) return false;
        return includeTriggers || !h->trigger;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet puts a compound's child index in this field, but a triangle index for a mesh. The
        // two are not confused, because a collider with an object of its own is found through its
        // handle before the number is used.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = ColliderOfHit(r.m_collisionObject);
        if (!c) c = world->ColliderOf(r.m_collisionObject, child);
        if (!c) return m_closestHitFraction;
        // Returning the fraction unchanged leaves the ray at its current length, so a rejected
        // collider does not hide what lies behind it.
        if (filter && *filter && !(*filter)(*c)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (all) {
            hits.push_back({float(r.m_hitFraction), c, n});
            m_collisionObject = r.m_collisionObject;
            // The ray is never shortened when all hits are wanted; otherwise Bullet would skip
            // whatever is farther than the first one found.
            return m_closestHitFraction;
        }
        if (!found || r.m_hitFraction < nearest.fraction) {
            nearest = Hit{float(r.m_hitFraction), c, n};
            found = true;
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
        }
        return m_closestHitFraction;
    }
};

// Everything whose box overlaps the query's.
struct BoxCollector final : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A ray against a box (Bullet's margin included, as its own ray test sees it), in closed form
// instead of Bullet's iterative convex cast: where it enters as a fraction of from..to, and the
// face's normal.
bool RayBox(const btTransform& pose, const btBoxShape& box, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btTransform toLocal = pose.inverse();
    // Moved into the box's own frame, where the faces line up with the axes and each axis can be
    // treated as a separate slab.
    const btVector3 a = toLocal(from), d = toLocal(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, exit = 1;
    int axis = -1;
    btScalar side = 0;
    for (int k = 0; k < 3; ++k) {
        // Parallel to this pair of faces: the ray either runs between them all the way or misses
        // the box. Leaving here also avoids dividing by almost zero.
        if (std::fabs(d[k]) < btScalar(1e-12)) {
            if (a[k] < -half[k] || a[k] > half[k]) return false;
            continue;
        }
        // The fractions at which the ray crosses the two faces. With half 1 and a ray from x = -3
        // to x = 3, they are 2/6 and 4/6, so the box is entered at a third of the way through the
        // face at -1.
        btScalar t0 = (-half[k] - a[k]) / d[k], t1 = (half[k] - a[k]) / d[k];
        btScalar s = -1;
        if (t0 > t1) std::swap(t0, t1), s = 1;
        // The last face crossed on the way in decides the entry point and the normal. For a ray
        // that starts inside, no t0 is above zero and axis stays at -1.
        if (t0 > enter) enter = t0, axis = k, side = s;
        exit = std::min(exit, t1);
        // The ray has left one slab before entering another, or the box lies behind its start or
        // beyond its end.
        if (enter > exit) return false;
    }
    // Starting inside: no hit, as with Bullet's own test (and a ray never sees what holds it).
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = pose.getBasis() * local;
    return true;
}

// One Bullet object against one ray as Bullet's ray test would see it; boxes and compounds of
// boxes (the cars) in closed form, anything else through Bullet.
void RayObject(btCollisionObject* o, const btTransform& fromPose, const btTransform& toPose, RayCollector& cb) {
    const btCollisionShape* shape = o->getCollisionShape();
    auto report = [&](const btTransform& pose, const btBoxShape& box, int child) {
        btScalar fraction = 0;
        btVector3 normal;
        // A box no nearer than the best hit is dropped here, before the filter is called for it.
        if (!RayBox(pose, box, cb.from, cb.to, fraction, normal) || fraction >= cb.m_closestHitFraction) return;
        // Filled the way Bullet does it for compounds, with the child in the triangle field, so
        // addSingleResult needs no case of its own.
        btCollisionWorld::LocalShapeInfo info{-1, child};
        btCollisionWorld::LocalRayResult result(o, child >= 0 ? &info : nullptr, normal, fraction);
        cb.addSingleResult(result, true);
    };
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        report(o->getWorldTransform(), *static_cast<const btBoxShape*>(shape), -1);
        return;
    }
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A scaled compound or one with any other child goes to Bullet as a whole, since the
        // closed form works with the child transforms and box sizes as they stand.
        bool boxes = compound->getLocalScaling() == btVector3(1, 1, 1);
        for (int k = 0; boxes && k < compound->getNumChildShapes(); ++k) {
            boxes = compound->getChildShape(k)->getShapeType() == BOX_SHAPE_PROXYTYPE;
        }
        if (boxes) {
            for (int k = 0; k < compound->getNumChildShapes(); ++k) {
                report(o->getWorldTransform() * compound->getChildTransform(k),
                       *static_cast<const btBoxShape*>(compound->getChildShape(k)), k);
            }
            return;
        }
    }
    btCollisionWorld::rayTestSingle(fromPose, toPose, o, shape, o->getWorldTransform(), cb);
}

// Expects dir to have unit length and length to be that of the ray cast, so a fraction of 0.25 on
// a ray of 40 gives a distance of 10.
void FillHit(RaycastHit& hit, const RayCollector::Hit& h, const Vector3& origin, const Vector3& dir, float length) {
    hit.distance = h.fraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(h.normal.normalized());
    hit.collider = h.collider;
    hit.rigidbody = h.collider->attachedRigidbody();
    hit.transform = hit.rigidbody ? hit.rigidbody->transform() : h.collider->transform();
}

// Bullet needs an end point, so an infinite maxDistance is cut to this length.
constexpr float farRay = 100000.0f;

} // namespace

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    return SideOf(object, childIndex).collider.get();
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           bool includeTriggers, const HitFilter& filter) {
    const Vector3 dir = direction.normalized();
    // A usable direction has squared length 1 after normalizing; a value below 0.5 means there was
    // no direction to cast along. The negated comparison refuses NaN as well.
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return false;
    // Builds what has been marked dirty but does not push poses, so an object moved since the last
    // step or SyncTransforms can still be hit at its old place. Outside a busy section it may also
    // deliver exit notifications before the ray is cast.
    EnsureBuilt();
    const float length = std::min(maxDistance, farRay);
    RayCollector cb;
    cb.includeTriggers = includeTriggers;
    cb.filter = &filter;
    cb.world = this;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    bt_->world.rayTest(cb.from, cb.to, cb);
    if (!cb.found) return false;
    FillHit(hit, cb.nearest, origin, dir, length);
    return true;
}

void PhysicsWorld::RaycastParallel(std::span<const Vector3> origins, const Vector3& direction, float maxDistance,
                                   std::span<RaycastHit> hits, std::span<bool> found, bool includeTriggers,
                                   const HitFilter& filter) {
    // The shortest span sets how many rays are cast. All of found is cleared, past that count too,
    // and an entry of hits is written only where found becomes true.
    const std::size_t count = std::min({origins.size(), hits.size(), found.size()});
    std::fill(found.begin(), found.end(), false);
    const Vector3 dir = direction.normalized();
    if (count == 0 || dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return;
    EnsureBuilt();
    const float length = std::min(maxDistance, farRay);
    // The rays share direction and length, so a single offset leads from each origin to its end.
    const btVector3 step = ToBt(dir * length);
    btVector3 lo = ToBt(origins[0]), hi = lo;
    for (std::size_t i = 0; i < count; ++i) {
        const btVector3 a = ToBt(origins[i]), b = a + step;
        // The box grows to hold both ends of each ray, so that one broadphase query serves them
        // all. Origins at x = 0 and x = 2 with y = 1, cast down by 3, give a box from 0 to 2 in x
        // and from -2 to 1 in y.
        lo.setMin(a), lo.setMin(b), hi.setMax(a), hi.setMax(b);
    }
    std::vector<btCollisionObject*>& candidates = bt_->candidates;
    candidates.clear();
    BoxCollector box;
    box.out = &candidates;
    bt_->broadphase.aabbTest(lo, hi, box);

    // The per-ray work Bullet's own ray test does for each broadphase box the ray crosses.
    const btVector3 unit = ToBt(dir);
    // A large number replaces the division by zero on an axis along which the ray does not move.
    const btVector3 inverse(unit.x() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit.x(),
                            unit.y() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit.y(),
                            unit.z() == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / unit.z());
    const unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
    for (std::size_t i = 0; i < count; ++i) {
        RayCollector cb;
        cb.includeTriggers = includeTriggers;
        cb.filter = &filter;
        cb.world = this;
        cb.from = ToBt(origins[i]);
        cb.to = cb.from + step;
        btTransform fromPose, toPose;
        fromPose.setIdentity(), toPose.setIdentity();
        fromPose.setOrigin(cb.from), toPose.setOrigin(cb.to);
        for (btCollisionObject* o : candidates) {
            // Nothing can be nearer than a hit at the very start, so the remaining candidates are
            // not tested.
            if (cb.m_closestHitFraction == btScalar(0)) break;
            btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            if (!proxy || !cb.needsCollision(proxy)) continue;
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar enter = 0;
            // The shared box also holds objects that this ray passes by, and they are dropped here
            // cheaply. The direction has unit length, so the limits 0 and length are world
            // distances and not fractions.
            if (!btRayAabb2(cb.from, inverse, signs, bounds, enter, 0, length)) continue;
            RayObject(o, fromPose, toPose, cb);
        }
        if (!cb.found) continue;
        found[i] = true;
        FillHit(hits[i], cb.nearest, origins[i], dir, length);
    }
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 bool includeTriggers) {
    std::vector<RaycastHit> out;
    const Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() < 0.5f || !(maxDistance > 0)) return out;
    EnsureBuilt();
    const float length = std::min(maxDistance, farRay);
    RayCollector cb;
    cb.all = true;
    cb.includeTriggers = includeTriggers;
    cb.world = this;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + dir * length);
    bt_->world.rayTest(cb.from, cb.to, cb);
    // Bullet reports hits in the order it visits objects, so they are sorted here from nearest to
    // farthest. Nothing merges them: a collider for which several hits are reported appears
    // several times.
    std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : cb.hits) {
        RaycastHit r;
        FillHit(r, h, origin, dir, length);
        out.push_back(r);
    }
    return out;
}

} // namespace rs
