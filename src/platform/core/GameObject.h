#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rs {

class Transform;
class FieldVisitor;

// A scene object: a name, a tag, an active flag and an ordered list of components, the first of
// which is always its Transform. Created through GameObject::Create or a template; owned by the
// world and destroyed only through Destroy().
class GameObject final : public Object {
public:
    // Creates the object in the scene being built or, outside a build, in the active scene.
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string_view tag) { tag_ = tag; }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    // The scene this object belongs to (its root's); persistent objects report -1.
    int sceneHandle() const;

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> void GetComponents(std::vector<T*>& out) const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // An active object by name, or by a path from a root ("Canvas/HUD/Timer").
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // The path from the root, "Canvas/HUD/Timer"; what the inspector prints for a reference.
    std::string Path() const;

    void Reflect(FieldVisitor& visitor);

private:
    friend class World;
    explicit GameObject(std::string_view name);
    Component* Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    int sceneHandle_ = 0;    // meaningful on roots
    std::size_t worldIndex_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys an object or a component at the end of the frame (or after `delay` scaled seconds).
void Destroy(Object* object, float delay = 0.0f);
// Keeps an object (its whole root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T> T* FindObjectOfType(bool includeInactive = false);
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
// The same into a vector kept by the caller, so a per-frame search allocates nothing.
template <class T> void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);

} // namespace rs

#include "platform/core/GameObjectImpl.h"
