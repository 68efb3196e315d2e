/*
 * Holds an object's pose relative to its parent together with its links in the scene tree. World
 * values are not cached: they are computed from the local fields and the ancestors when asked for,
 * so moving a parent carries its descendants along with no update step, at a cost that grows with
 * depth. World setters do the reverse and end up writing the same local fields. The tree is
 * changed through SetParent and the sibling setters, which keep both ends of each link matched.
 */
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace rs {

// Self means the object's own rotated axes, World the fixed scene axes.
enum class Space { Self, World };

// Position, rotation and scale relative to the parent, and the place in the hierarchy.
class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    // Normalised on entry, since the inverse conversions and direction vectors expect a unit
    // rotation.
    void SetLocalRotation(const Quaternion& r) { localRotation_ = r.normalized(); }
    Vector3 localScale() const { return localScale_; }
    // Zero and negative scales are stored as given; the inverse conversions map a zero axis to 0.
    void SetLocalScale(const Vector3& s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { localRotation_ = Quaternion::Euler(e); }

    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& r);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r);

    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }

    Matrix4x4 localToWorldMatrix() const;
    // Builds the full matrix and inverts it on each call; keep the result when converting many
    // points.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    // Rotation only, so the length is kept. TransformVector also applies scale, and TransformPoint
    // applies scale and position.
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Null for a root.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose by default, as moving an object under another should.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const;   // nullptr (and a warning) when out of range
    // The live list in sibling order. SetParent and the sibling setters edit it, so copy it before
    // a loop that moves children.
    const std::vector<Transform*>& children() const { return children_; }
    // A descendant by name or relative path ("Panel/Button").
    Transform* Find(std::string_view path) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    // These two can reach the links directly; any such change must update parent_ and children_
    // together.
    friend class GameObject;
    friend class World;

    // Relative to the parent, or to the world when there is none.
    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    // Plain pointers in sibling order. A transform appears once in its parent's list, and its
    // parent_ points back to that parent.
    std::vector<Transform*> children_;
};

} // namespace rs
