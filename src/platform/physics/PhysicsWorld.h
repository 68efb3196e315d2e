#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/RaycastHit.h"

class btActionInterface;
class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace rs {

class Behaviour;
class Collider;
class Rigidbody;
struct Collision;

// The physics of the running game: one Bullet world that colliders and bodies join while they
// are enabled, stepped by the engine every fixed step (0.02 s of scaled time, so nothing moves
// while the game is paused). After each step it writes the moved bodies back to their
// transforms and then tells behaviours about new and ended trigger overlaps and contacts.
// Notifications never run inside Bullet, so a behaviour may hide or destroy objects in them.
class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current() { return current_; }

    void FixedStep(float seconds) override { Step(seconds); }
    void Step(float seconds);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);

    using HitFilter = std::function<bool(const Collider&)>;
    // The nearest hit along the ray; `filter`, when given, may refuse colliders.
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(), bool includeTriggers = false,
                 const HitFilter& filter = {});
    // Parallel rays of one direction and length (a car's look-ahead fan), found through one
    // broadphase query for all of them: found[i] says whether ray i hit, hits[i] its nearest
    // hit. Same results as one Raycast per origin.
    void RaycastParallel(std::span<const Vector3> origins, const Vector3& direction, float maxDistance,
                         std::span<RaycastHit> hits, std::span<bool> found, bool includeTriggers = false,
                         const HitFilter& filter = {});
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                       bool includeTriggers = false);

    // The collider a hit on that Bullet object (and compound child) belongs to, if any.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

    // Builds what joined since the last step and pushes transform changes to Bullet now.
    void SyncTransforms();

    btDiscreteDynamicsWorld& bullet();
    void AddAction(btActionInterface* action);
    void RemoveAction(btActionInterface* action);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t touchingPairCount() const { return pairs_.size(); }
    uint64_t stepCount() const { return stepIndex_; }

    // Called by the components.
    void Register(Collider* c);
    void Unregister(Collider* c);
    void Register(Rigidbody* b);
    void Unregister(Rigidbody* b);
    void MarkDirty() { dirty_ = true; }
    void EnsureBuilt();
    // Takes a body out of Bullet and puts it back (after its groups or shape changed).
    void Readd(Rigidbody* b);

private:
    struct Bullet;
    struct Side {
        Ref<Collider> collider;
        Ref<Rigidbody> body;
    };
    struct Pair {
        const btCollisionObject* a = nullptr;
        const btCollisionObject* b = nullptr;
        Side sideA, sideB;
        bool trigger = false;
        uint64_t seen = 0;
    };
    struct PairKey {
        const void* a;
        const void* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairKeyHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
        }
    };
    enum class EventKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        EventKind kind;
        PairKey key;
        Side a, b;
        std::vector<ContactPoint> contacts;   // seen from a
        Vector3 velocityA, velocityB;
    };

    void Bind(Collider* c);
    void Unbind(Collider* c);
    // A new shape for a bound collider whose size or scale changed, in place so its overlaps
    // carry on; false when it cannot be (it has no shape, or gets none) and needs a rebind.
    bool Reshape(Collider* c, const Vector3& scale);
    // Marks the world for a rebuild when a collider's fields, or a compound child's scale, changed.
    void NoteChanges();
    void RebuildCompound(Rigidbody* b);
    void CreateBody(Rigidbody* b);
    Rigidbody* OwnerBody(const Collider* c) const;
    void PushPoses(float seconds);
    void PullPoses();
    void GatherPairs(std::vector<Event>& events);
    void EndPairs(const btCollisionObject* object, const Collider* collider);
    void AddToWorld(Rigidbody* b);
    void FlushPending();
    void Deliver(std::vector<Event>& events);
    void DeliverOne(const Event& e);
    Side SideOf(const btCollisionObject* object, int childIndex) const;
    static void Notify(const Side& receiver, const std::function<void(Behaviour&)>& call);

    static inline PhysicsWorld* current_ = nullptr;
    std::unique_ptr<Bullet> bt_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    bool dirty_ = false;
    std::unordered_map<PairKey, Pair, PairKeyHash> pairs_;
    uint64_t stepIndex_ = 0;
    float lastStep_ = 0.02f;
    int busy_ = 0;   // inside our own bookkeeping: notifications wait
    std::vector<Event> pending_;
};

} // namespace rs
