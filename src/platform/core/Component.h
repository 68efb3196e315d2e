#pragma once

#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace rs {

class GameObject;
class Transform;
class FieldVisitor;

// Something attached to a game object. Lives exactly as long as its object, or less.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Lists the fields the inspector (automation, tools) can read and write, by their game names.
    virtual void Reflect(FieldVisitor& visitor);
    // The few fields that tell a tool at a glance what this component shows (a label's text,
    // an image's fill); merged into the automation's `find` answer. Most components have none.
    virtual void ReflectState(FieldVisitor& /*visitor*/) {}

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

} // namespace rs
