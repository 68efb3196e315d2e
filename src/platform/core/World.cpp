/*
 * Keeps the list of game objects and a creation-order list of their behaviours, and calls the
 * behaviours' hooks as objects are built, shown, updated, hidden and destroyed. Adding a
 * component, closing a build, showing an object and enabling a behaviour lead to Activate, which
 * runs Awake and OnEnable and queues Start for RunStarts. Destruction is normally requested first
 * and carried out in ProcessDestroys; scene unload and shutdown destroy directly. A destroyed
 * entry leaves a null slot, which ProcessDestroys later closes, renumbering the rest. Hooks may
 * call back into the world, so flags are set before hooks run and loops use indices or Refs.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_set>

#include "platform/core/Behaviour.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rs {

namespace {
// Rethrows the error to find its type. The text lives in the caller's `storage`, so the returned
// pointer is good only while that string exists unchanged.
const char* ErrorText(std::exception_ptr error, std::string& storage) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        storage = e.what();
    } catch (...) {
        storage = "unknown exception";
    }
    return storage.c_str();
}
} // namespace

// One failing behaviour must not take the frame down: log it with its object and go on.
template <class F> void World::Guarded(Behaviour* b, const char* hook, F&& f) {
    try {
        f();
    } catch (...) {
        std::string text;
        Log::Error(b->TypeName(), ".", hook, " on '", b->name(), "' failed: ", ErrorText(std::current_exception(), text));
    }
}

World::World() {
    // The counter is shared by all worlds, so a search result kept from an earlier world goes
    // stale here too.
    ++changes_;
    current_ = this;
    behaviours_.reserve(1024);
    objects_.reserve(1024);
}

World::~World() {
    // Runs while current_ still points here, so OnDestroy hooks can reach this world through
    // Current().
    DestroyAll();
    ++changes_;
    // A world created later may have taken over current_; that one must stay.
    if (current_ == this) current_ = nullptr;
}

GameObject* World::CreateObject(std::string_view name, Transform* parent) {
    ++changes_;
    auto object = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* raw = object.get();
    // Taken before the push, so it equals the object's slot in objects_. DestroyObjectNow frees
    // the object through this index.
    raw->worldIndex_ = objects_.size();
    raw->sceneHandle_ = activeScene_;
    objects_.push_back(std::move(object));
    // The Transform is put in directly, without OnComponentAdded, and is always the first
    // component. Teardown pops from the back and counts on that to free it last.
    auto transform = std::make_unique<Transform>();
    raw->transform_ = transform.get();
    transform->gameObject_ = raw;
    raw->components_.push_back(std::move(transform));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        // A child made under a hidden parent starts hidden, so behaviours added to it get no Awake
        // until the object is shown.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy();
    }
    return raw;
}

void World::OnComponentAdded(Component* component) {
    ++changes_;
    auto* b = dynamic_cast<Behaviour*>(component);
    if (!b) return;
    b->worldIndex_ = behaviours_.size();
    behaviours_.push_back(b);
    // The flag makes Activate ignore the behaviour, even if its object is shown or it is enabled,
    // until EndBuild reaches it.
    if (buildDepth_ > 0) {
        b->pendingBuild_ = true;
        pendingBuild_.push_back(b);
        return;
    }
    if (b->gameObject()->activeInHierarchy()) Activate(b);
}

void World::BeginBuild() { ++buildDepth_; }

void World::EndBuild() {
    // Only the outermost close goes on: depth 2 drops to 1 and returns, depth 1 drops to 0 and
    // activates. A close with no open build does nothing.
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Awake and enable what the build made, in creation order, now that every field is set.
    std::vector<Ref<Component>> pending;
    // Hooks run below may open builds of their own and fill pendingBuild_ again; the swap keeps
    // that list apart from the one being walked.
    pending.swap(pendingBuild_);
    for (const Ref<Component>& ref : pending) {
        auto* b = static_cast<Behaviour*>(ref.get());
        // Cleared for hidden objects too, otherwise Activate would still turn the behaviour away
        // when the object is shown later.
        if (b) b->pendingBuild_ = false;
        if (b && !b->destroyRequested() && b->gameObject()->activeInHierarchy()) Activate(b);
    }
}

// Can be called repeatedly: Awake runs once in a lifetime, even for a disabled behaviour on an
// active object, and OnEnable once per change from off to on.
void World::Activate(Behaviour* b) {
    if (b->pendingBuild_) return;
    if (!b->awoken_) {
        b->awoken_ = true;
        Guarded(b, "Awake", [&] { b->Awake(); });
    }
    // Tested after Awake, which may have disabled, hidden or destroyed the behaviour, or already
    // enabled it through a nested call.
    if (b->enabled_ && !b->enabledCalled_ && !b->destroyRequested() && b->gameObject()->activeInHierarchy()) {
        b->enabledCalled_ = true;
        Guarded(b, "OnEnable", [&] { b->OnEnable(); });
        // On, off and on again before RunStarts gives two OnEnable calls but a single Start entry.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            pendingStarts_.push_back(b);
        }
    }
}

void World::Deactivate(Behaviour* b) {
    // OnDisable runs only to match an earlier OnEnable, so a behaviour that was never enabled gets
    // neither.
    if (b->enabledCalled_) {
        b->enabledCalled_ = false;
        Guarded(b, "OnDisable", [&] { b->OnDisable(); });
    }
}

// Lists each parent before its children. The flag update in OnHierarchyActiveChanged needs that
// order, and DestroyObjectNow walks it backwards to free children first.
void World::CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const {
    out.push_back(object);
    for (Transform* child : object->transform()->children()) CollectSubtree(child->gameObject(), out);
}

void World::OnHierarchyActiveChanged(GameObject* object) {
    ++changes_;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // Flags first, so that hooks see the final state of the whole subtree.
    for (GameObject* o : subtree) {
        Transform* parent = o->transform()->parent();
        const bool parentActive = !parent || parent->gameObject()->activeInHierarchy_;
        // The parent's flag is already final here. An object with activeSelf_ true under a hidden
        // parent still comes out hidden.
        o->activeInHierarchy_ = o->activeSelf_ && parentActive;
    }
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (const Ref<GameObject>& ref : refs) {
        GameObject* o = ref.get();
        if (!o) continue;
        // Hooks may add components; walk by index.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->components_[i].get());
            if (!b) continue;
            // Read anew for each component, since a hook may have shown or hidden the object again
            // in the meantime.
            if (o->activeInHierarchy_) {
                Activate(b);
            } else {
                Deactivate(b);
                // Hiding an object ends its routines; disabling a behaviour alone does not.
                b->StopAllCoroutines();
            }
        }
    }
}

void World::OnEnabledChanged(Behaviour* b) {
    // On a hidden object only enabled_ matters for now; OnHierarchyActiveChanged acts on it when
    // the object is shown.
    if (!b->gameObject()->activeInHierarchy()) return;
    if (b->enabled_) {
        Activate(b);
    } else {
        Deactivate(b);
    }
}

void World::RequestDestroy(Object* object, float delay) {
    if (!object || object->destroyRequested_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("A Transform cannot be destroyed on its own; destroy its game object instead");
        return;
    }
    // The object stays unmarked and fully alive until its time comes, so an immediate request can
    // still overtake this one. Time is scaled: a delay of 2.5 asked for at 10.0 falls due at 12.5
    // and does not count down while the game is paused.
    if (delay > 0) {
        timedDestroys_.push_back({object, Time::timeAsDouble() + delay});
        return;
    }
    object->destroyRequested_ = true;
    ++changes_;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // The whole subtree is marked at once so that no Start or OnEnable reaches it any more.
        // Only the top object is queued, because destroying it takes the rest along.
        std::vector<GameObject*> subtree;
        CollectSubtree(go, subtree);
        for (GameObject* o : subtree) {
            o->destroyRequested_ = true;
            for (auto& c : o->components_) c->destroyRequested_ = true;
        }
    }
    destroyQueue_.push_back(object);
}

void World::MarkPersistent(GameObject* object) {
    // Scene unload looks at the handles of root objects only, so the mark goes on the root and
    // keeps the entire tree, not just `object`.
    GameObject* root = object->transform()->root()->gameObject();
    root->sceneHandle_ = persistentScene;
}

void World::RunStarts() {
    if (pendingStarts_.empty()) return;
    // Starts may enable more behaviours; those are started in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Behaviour* b = pendingStarts_[i].get();
        if (!b) continue;
        // Cleared even when the behaviour is skipped below: if it is disabled or hidden now, its
        // next OnEnable can queue it again.
        b->startQueued_ = false;
        if (b->started_ || b->destroyRequested() || !b->isActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not retried and the behaviour still gets
        // its updates.
        b->started_ = true;
        Guarded(b, "Start", [&] { b->Start(); });
    }
    pendingStarts_.clear();
}

void World::RunFixedUpdate() {
    // The count is fixed up front, so behaviours added by a hook wait for the next pass. Indexing
    // stays valid if behaviours_ grows meanwhile.
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) {
            Guarded(b, "FixedUpdate", [&] { b->FixedUpdate(); });
        }
    }
}

void World::RunUpdate() {
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // The flags are read at each turn, so a behaviour hidden or disabled by an earlier Update
        // is skipped in this same pass. One enabled during the pass but not yet started waits for
        // RunStarts.
        if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) {
            Guarded(b, "Update", [&] { b->Update(); });
        }
    }
}

void World::RunLateUpdate() {
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->enabled_ && b->gameObject_->activeInHierarchy_) {
            Guarded(b, "LateUpdate", [&] { b->LateUpdate(); });
        }
    }
}

// Belongs between the update passes, not inside a hook: closing the holes shortens and renumbers
// the lists those passes walk by index.
void World::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        const double now = Time::timeAsDouble();
        std::vector<Ref<Object>> due;
        std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
            if (!t.object) return true;
            // The small margin absorbs rounding in the summed clock: something due at 12.5 goes
            // when the clock reads 12.4999995.
            if (now + 1e-6 < t.due) return false;
            due.push_back(t.object);
            return true;
        });
        for (const Ref<Object>& o : due) {
            if (o) RequestDestroy(o.get(), 0);
        }
    }
    // OnDestroy may destroy more; keep going until the queue is empty.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> queue;
        // Hooks add to destroyQueue_ while this batch is walked; the swap leaves those additions
        // for the next round.
        queue.swap(destroyQueue_);
        for (const Ref<Object>& ref : queue) {
            if (Object* o = ref.get()) DestroyNow(o);
        }
    }
    if (behaviourHoles_) {
        std::erase(behaviours_, nullptr);
        // With slots [a, null, c], c moves from index 2 to 1, and its stored index must follow or
        // RemoveBehaviour would look in the wrong slot.
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->worldIndex_ = i;
        behaviourHoles_ = false;
    }
    if (objectHoles_) {
        std::erase(objects_, nullptr);
        for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->worldIndex_ = i;
        objectHoles_ = false;
    }
}

void World::DestroyNow(Object* object) {
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void World::RemoveBehaviour(Behaviour* b) {
    // Comparing the slot makes a second call harmless, which DestroyObjectNow relies on when it
    // removes a behaviour both after the hooks and while freeing components.
    if (b->worldIndex_ < behaviours_.size() && behaviours_[b->worldIndex_] == b) {
        behaviours_[b->worldIndex_] = nullptr;
        behaviourHoles_ = true;
    }
}

void World::DestroyComponentNow(Component* component) {
    ++changes_;
    GameObject* owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        Deactivate(b);
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
        b->StopAllCoroutines();
        b->CancelInvoke();
        RemoveBehaviour(b);
    }
    auto& list = owner->components_;
    // Looked up only after the hooks, which may have changed the component list. The erase frees
    // the component.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
    if (it != list.end()) list.erase(it);
    ++changes_;   // a search run by a hook above may have kept it
}

void World::DestroyObjectNow(GameObject* object) {
    ++changes_;
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    std::vector<Behaviour*> behaviours;
    for (GameObject* o : subtree) {
        // Set again because DestroyScene and DestroyAll come here without RequestDestroy.
        o->destroyRequested_ = true;
        for (auto& c : o->components_) {
            c->destroyRequested_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behaviours.push_back(b);
        }
    }
    // Every OnDisable runs before the first OnDestroy, and nothing in the subtree is freed here
    // until both loops are done, so hooks can still read their neighbours.
    for (Behaviour* b : behaviours) Deactivate(b);
    for (Behaviour* b : behaviours) {
        if (b->awoken_) Guarded(b, "OnDestroy", [&] { b->OnDestroy(); });
    }
    for (Behaviour* b : behaviours) {
        b->StopAllCoroutines();
        b->CancelInvoke();
        RemoveBehaviour(b);
    }
    // The hooks may have hung other objects under the dying ones. Those are cut loose (as roots)
    // and destroyed through the queue, with their own hooks, instead of keeping a freed parent.
    std::unordered_set<const Transform*> dying;
    for (GameObject* o : subtree) dying.insert(o->transform());
    for (GameObject* o : subtree) {
        // A copy, because the loop erases from the original list.
        const std::vector<Transform*> children = o->transform()->children_;
        for (Transform* child : children) {
            if (dying.count(child)) continue;
            std::erase(o->transform()->children_, child);
            child->parent_ = nullptr;
            RequestDestroy(child->gameObject(), 0);
        }
    }
    if (Transform* parent = object->transform()->parent()) {
        std::erase(parent->children_, object->transform());
        object->transform()->parent_ = nullptr;
    }
    // Children first, so no object outlives its parent's memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        Transform* t = o->transform();
        // A hook may have moved it under a living object: leave that parent no stale child. (A
        // dying parent may be freed already; it is only compared, never read.)
        if (t->parent_ && !dying.count(t->parent_)) std::erase(t->parent_->children_, t);
        t->parent_ = nullptr;
        t->children_.clear();
        // Components go in reverse order of addition; the Transform (first) goes last. Behaviours
        // a hook added are unlisted here too.
        while (!o->components_.empty()) {
            if (auto* b = dynamic_cast<Behaviour*>(o->components_.back().get())) RemoveBehaviour(b);
            o->components_.pop_back();
        }
        // Frees the object but keeps its slot, so the indices stored in other objects stay right
        // until ProcessDestroys closes the hole.
        objects_[o->worldIndex_].reset();
        objectHoles_ = true;
    }
    ++changes_;   // a search run by a hook above may have kept them
}

void World::DestroyScene(int sceneHandle) {
    // OnDestroy may spawn objects (debris, a sound) into the dying scene; they go with it rather
    // than linger under a handle no later load will ever clear. Bounded against endless spawns.
    for (int round = 0; round < 8; ++round) {
        // Roots are gathered before anything is destroyed, since hooks may add to objects_. The
        // Refs skip a root that went away along with an earlier one.
        std::vector<Ref<GameObject>> roots;
        for (const auto& o : objects_) {
            if (o && !o->transform()->parent() && o->sceneHandle_ == sceneHandle) roots.push_back(o.get());
        }
        if (roots.empty()) return;
        for (const Ref<GameObject>& r : roots) {
            if (GameObject* o = r.get()) DestroyObjectNow(o);
        }
        // Carries out what the hooks requested before the next round searches for roots again.
        ProcessDestroys();
    }
    Log::Warning("Objects kept spawning while scene ", sceneHandle, " was unloaded; some are left");
}

void World::DestroyAll() {
    ProcessDestroys();
    // Scene handles are ignored here, so persistent objects go as well.
    std::vector<Ref<GameObject>> roots;
    for (const auto& o : objects_) {
        if (o && !o->transform()->parent()) roots.push_back(o.get());
    }
    for (const Ref<GameObject>& r : roots) {
        if (GameObject* o = r.get()) DestroyObjectNow(o);
    }
    destroyQueue_.clear();
    timedDestroys_.clear();
    pendingStarts_.clear();
    pendingBuild_.clear();
    // With the queues empty, this call only closes the holes left above.
    ProcessDestroys();
}

std::vector<GameObject*> World::RootObjects(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_) {
        if (o && !o->transform()->parent() && o->sceneHandle_ == sceneHandle) out.push_back(o.get());
    }
    return out;
}

std::size_t World::objectCount() const {
    // Destroyed objects leave null slots until ProcessDestroys, so the size of the list could be
    // too high.
    return std::size_t(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

BuildScope::BuildScope() {
    // Without a current world the scope does nothing. Both ends look the world up afresh, so the
    // same world must stay current for the whole scope.
    if (World* w = World::Current()) w->BeginBuild();
}

BuildScope::~BuildScope() {
    // Closing the outermost scope runs the waiting Awake and OnEnable hooks right here, so every
    // field must be set before the scope ends.
    if (World* w = World::Current()) w->EndBuild();
}

} // namespace rs
