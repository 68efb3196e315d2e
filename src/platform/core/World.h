#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"

namespace rs {

class Behaviour;
class Component;
class GameObject;
class Transform;

// Owns every game object and drives the life cycle of their behaviours: awake and enable when
// created or shown, start before the first update, updates in creation order, and the deferred
// destruction at the end of the frame.
class World {
public:
    static constexpr int persistentScene = -1;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    // Moves on whenever an object or component comes or goes, or is shown or hidden, in any
    // world: a search over the objects may keep its answer while this holds.
    static uint64_t changes() { return changes_; }

    GameObject* CreateObject(std::string_view name, Transform* parent);
    void OnComponentAdded(Component* component);

    // While a build is open, new components wait with Awake/OnEnable until it closes, so a
    // scene or template can set every field first. Builds nest.
    void BeginBuild();
    void EndBuild();
    bool building() const { return buildDepth_ > 0; }

    // Hooks of SetActive and SetEnabled.
    void OnHierarchyActiveChanged(GameObject* object);
    void OnEnabledChanged(Behaviour* behaviour);

    void RequestDestroy(Object* object, float delay);
    void MarkPersistent(GameObject* object);

    // Frame phases.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();

    // Destroys every object of a scene at once (scene unload) or every object (shutdown).
    void DestroyScene(int sceneHandle);
    void DestroyAll();

    int activeScene() const { return activeScene_; }
    void SetActiveScene(int handle) { activeScene_ = handle; }

    // Objects in creation order (holes skipped).
    template <class F> void ForEachObject(F&& f) const {
        for (const auto& o : objects_) {
            if (o) f(*o);
        }
    }
    // The first object `pred` accepts, in creation order; the scan stops there.
    template <class F> GameObject* FindObject(F&& pred) const {
        for (const auto& o : objects_) {
            if (o && pred(*o)) return o.get();
        }
        return nullptr;
    }
    std::vector<GameObject*> RootObjects(int sceneHandle) const;
    std::size_t objectCount() const;
    std::size_t behaviourCount() const { return behaviours_.size(); }

private:
    void Activate(Behaviour* b);
    void Deactivate(Behaviour* b);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out) const;
    void DestroyNow(Object* object);
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void RemoveBehaviour(Behaviour* b);
    template <class F> void Guarded(Behaviour* b, const char* hook, F&& f);

    static inline World* current_ = nullptr;
    static inline uint64_t changes_ = 0;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Behaviour*> behaviours_;    // creation order; null where destroyed
    bool behaviourHoles_ = false;
    bool objectHoles_ = false;
    std::vector<Ref<Behaviour>> pendingStarts_;
    std::vector<Ref<Component>> pendingBuild_;
    int buildDepth_ = 0;
    std::vector<Ref<Object>> destroyQueue_;
    struct TimedDestroy {
        Ref<Object> object;
        double due;
    };
    std::vector<TimedDestroy> timedDestroys_;
    int activeScene_ = 0;
};

// Opens a build for the life of the scope.
class BuildScope {
public:
    BuildScope();
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};

} // namespace rs
