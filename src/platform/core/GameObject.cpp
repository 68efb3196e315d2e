/*
 * Gives scene objects their behaviour on top of the current World: creation, lookup, destruction
 * and persistence are handed to it, while name, tag, active flags and components live in the
 * object. With no current world, creation throws, lookups come back empty and the other calls skip
 * their world step. SetActive, sceneHandle and Path read through transform_ unchecked, so it must
 * be set before they run.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace rs {

GameObject::GameObject(std::string_view name) : name_(name) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    World* world = World::Current();
    if (!world) throw std::logic_error("GameObject::Create with no world");
    return world->CreateObject(name, parent);
}

// Stores the object's own flag, but tells the world only when the effective state would differ
// from activeInHierarchy_. Under an inactive parent, SetActive(true) sets activeSelf_ while now
// stays false, so nothing is announced. activeInHierarchy_ itself is not written here.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy_;
    const bool now = active && parentActive;
    if (now == activeInHierarchy_) return;
    if (World* world = World::Current()) world->OnHierarchyActiveChanged(this);
}

int GameObject::sceneHandle() const {
    const GameObject* root = this;
    while (root->transform_->parent()) root = root->transform_->parent()->gameObject();
    return root->sceneHandle_;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The back pointer is set before the world is told, so OnComponentAdded receives a component
    // that already knows its object.
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (World* world = World::Current()) world->OnComponentAdded(raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    World* world = World::Current();
    if (!world || nameOrPath.empty()) return nullptr;
    const auto slash = nameOrPath.find('/');
    // A name without a slash matches at any depth, not just among roots.
    if (slash == std::string_view::npos) {
        return world->FindObject([&](const GameObject& o) {
            return o.name() == nameOrPath && o.activeInHierarchy() && !o.destroyRequested();
        });
    }
    const std::string_view rootName = nameOrPath.substr(0, slash);
    // Carries the result out of the lambda, because FindObject hands back the object the predicate
    // accepted, here the root, not the one at the end of the path.
    GameObject* found = nullptr;
    world->FindObject([&](const GameObject& o) {
        // Only roots are candidates. For "Canvas/HUD/Timer" the root name is "Canvas" and
        // "HUD/Timer" goes to Transform::Find.
        if (o.transform()->parent() || o.destroyRequested() || o.name() != rootName) return false;
        Transform* t = o.transform()->Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
        // False when the path fails under this root, so the search can go on to another root of
        // the same name.
        return found != nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    World* world = World::Current();
    if (!world) return nullptr;
    return world->FindObject(
        [&](const GameObject& o) { return o.tag() == tag && o.activeInHierarchy() && !o.destroyRequested(); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (World* world = World::Current()) {
        world->ForEachObject([&](GameObject& o) {
            if (o.activeInHierarchy() && !o.destroyRequested() && o.tag() == tag) out.push_back(&o);
        });
    }
    return out;
}

std::string GameObject::Path() const {
    std::string path = name_;
    // Ancestors are put in front one by one: "Timer", "HUD/Timer", "Canvas/HUD/Timer".
    for (Transform* t = transform_->parent(); t; t = t->parent()) path = t->name() + "/" + path;
    return path;
}

// Edits go through the setters, so changing activeSelf here has the same effect on the world as
// calling SetActive.
void GameObject::Reflect(FieldVisitor& visitor) {
    visitor.Property(
        "name", [this] { return name_; }, [this](const std::string& v) { SetName(v); });
    visitor.Property(
        "tag", [this] { return tag_; }, [this](const std::string& v) { SetTag(v); });
    visitor.Property(
        "activeSelf", [this] { return activeSelf_; }, [this](bool v) { SetActive(v); });
    visitor.ReadOnly("activeInHierarchy", activeInHierarchy_);
    visitor.Property(
        "layer", [this] { return layer_; }, [this](int v) { SetLayer(v); });
    visitor.ReadOnly("transform", Ref<Transform>(transform_));
}

// Only files a request with the world, so the pointer is not deleted inside this function.
void Destroy(Object* object, float delay) {
    if (!object) return;
    if (World* world = World::Current()) world->RequestDestroy(object, delay);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    if (World* world = World::Current()) world->MarkPersistent(object);
}

} // namespace rs
