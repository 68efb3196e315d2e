/*
 * Looks components up by type, on one object, along its parents, down its children or across the
 * whole world. Each lookup comes down to a dynamic_cast over an object's component list, so a base
 * class or interface works as T as well as the exact type. The tree searches walk Transform links,
 * while the world searches go through World::ForEachObject and skip objects already marked for
 * destruction. Returned pointers are borrowed, as the objects keep ownership of their components.
 */
#pragma once

// Template members of GameObject and Component; included at the end of GameObject.h.

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace rs {

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move, which leaves `component` empty.
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

// Appends without clearing; the subtree and world searches rely on this to gather many objects
// into one vector.
template <class T> void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

// Depth first, starting with this object. An inactive object ends the search of its whole branch
// unless includeInactive is set.
template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children()) {
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Go(const GameObject& o, bool inactive, std::vector<T*>& out) {
            if (!inactive && !o.activeInHierarchy()) return;
            o.GetComponents<T>(out);
            for (Transform* child : o.transform()->children()) Go(*child->gameObject(), inactive, out);
        }
    };
    Walk::Go(*this, includeInactive, out);
    return out;
}

// Starts at this object itself and ignores active flags.
template <class T> T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent()) {
        if (T* found = t->gameObject()->template GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    World* world = World::Current();
    if (!world) return nullptr;
    T* found = nullptr;
    world->ForEachObject([&](const GameObject& o) {
        // The walk isn't stopped at the first match; `found` turns the remaining visits into
        // no-ops.
        if (found || o.destroyRequested() || (!includeInactive && !o.activeInHierarchy())) return;
        found = o.GetComponent<T>();
    });
    return found;
}

template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    out.clear();
    World* world = World::Current();
    if (!world) return;
    // The same search runs several times a frame (the renderer, the picture's signature, input,
    // sound): its answer is kept until an object or component comes, goes, or is shown or hidden.
    struct Kept {
        const World* world = nullptr;
        uint64_t changes = 0;
        std::vector<T*> found;
    };
    // One pair per T and per thread, indexed by includeInactive, so the two kinds of search don't
    // evict each other.
    thread_local Kept kept[2];
    Kept& k = kept[includeInactive ? 1 : 0];
    // The kept pointers are raw, so they are reused only while both world and counter match.
    // Filled at count 7, the list is copied again at 7 and rebuilt at 8.
    if (k.world != world || k.changes != World::changes()) {
        k.found.clear();
        world->ForEachObject([&](const GameObject& o) {
            if (o.destroyRequested() || (!includeInactive && !o.activeInHierarchy())) return;
            o.GetComponents<T>(k.found);
        });
        k.world = world;
        k.changes = World::changes();
    }
    // The caller gets a copy, so editing `out` leaves the kept list intact.
    out.assign(k.found.begin(), k.found.end());
}

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    FindObjectsOfType(out, includeInactive);
    return out;
}

} // namespace rs
