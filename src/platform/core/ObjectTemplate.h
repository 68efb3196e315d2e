#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace rs {

class GameObject;
class Transform;

// A stored recipe for an object hierarchy (a vehicle, a level, a coin). Instantiating it builds
// the objects in the current scene; their behaviours wake once the whole hierarchy is built and
// configured, before Instantiate returns.
class ObjectTemplate {
public:
    using Builder = std::function<void(GameObject& root)>;

    ObjectTemplate() = default;
    ObjectTemplate(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return bool(build_); }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder build_;
};

} // namespace rs
