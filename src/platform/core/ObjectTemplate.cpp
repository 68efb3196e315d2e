/*
 * Both overloads build a named root under the parent, run the stored recipe on it and return it,
 * or log an error and return null when there is no recipe.
 */
#include "platform/core/ObjectTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace rs {

GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    if (!build_) {
        Log::Error("Instantiate of an empty template '", name_, "'");
        return nullptr;
    }
    BuildScope scope;
    GameObject* root = GameObject::Create(name_, parent);
    build_(*root);
    return root;
}

GameObject* ObjectTemplate::Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent) const {
    if (!build_) {
        Log::Error("Instantiate of an empty template '", name_, "'");
        return nullptr;
    }
    // Opened before Create and held until return, so behaviours wake after the pose below is
    // applied.
    BuildScope scope;
    GameObject* root = GameObject::Create(name_, parent);
    build_(*root);
    // The given pose replaces whatever pose the recipe gave its root.
    root->transform()->SetPosition(position);
    root->transform()->SetRotation(rotation);
    return root;
}

} // namespace rs
