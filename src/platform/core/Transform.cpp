/*
 * Converts poses between local and world space by walking the parent chain at call time. Forward
 * conversions apply this object's local values and then go up to the root; inverse ones recurse to
 * the root first and undo one level at a time on the way back. World setters convert through the
 * current parent and store local values, which is why SetParent relinks before it restores the
 * world pose. Hierarchy edits keep parent_ and the parent's children_ in step.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace rs {

namespace {
// Dividing by a zero scale would put NaNs into the scene; a flattened axis maps to 0 instead.
float SafeInverse(float s) { return Mathf::Abs(s) < 1e-12f ? 0.0f : 1.0f / s; }
// Undoes Vector3::Scale axis by axis: (6, 5, 8) by scale (2, 0, 4) gives (3, 0, 2).
Vector3 InverseScale(const Vector3& v, const Vector3& s) {
    return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)};
}
} // namespace

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

// World rotation is parent * local, so the parent's inverse goes on the left to isolate the local
// part. Normalising stops rounding errors from building up over repeated turns.
void Transform::SetRotation(const Quaternion& r) {
    localRotation_ = (parent_ ? Quaternion::Inverse(parent_->rotation()) * r : r).normalized();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
    SetPosition(p);
    SetRotation(r);
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Scale, then rotate, then move: with scale 2, no rotation and localPosition (10, 0, 0), the point
// (1, 0, 0) becomes (12, 0, 0) in the parent's space.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, p) + localPosition_;
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Reverses TransformPoint's steps in the opposite order: (12 - 10) / 2 gives back 1.
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

// Like TransformPoint without the translation, so offsets are scaled and turned but not moved.
Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 local = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 inParent = parent_ ? parent_->InverseTransformVector(v) : v;
    return InverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

// Self turns delta by the world rotation but does not scale it, so the distance moved is in world
// units even under a scaled parent.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the parent's rotation
        // cancels out, so the local value can be changed directly.
        SetLocalRotation(localRotation_ * q);
    } else {
        // Multiplying on the left turns about the world axes, which needs the full world rotation.
        SetRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * q);
    } else {
        SetRotation(q * rotation());
    }
}

// Swings the offset from point and turns the object by the same angle, so it keeps the same side
// towards the point as it orbits.
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction; the rotation stays as it
    // was.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// The walk starts at this object, so a transform counts as a child of itself. SetParent relies on
// that to refuse making an object its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Attaching to itself or a descendant would form a loop, and the walks up the parent chain
    // would never end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '", name(), "' under its own descendant '", parent->name(), "'");
        return;
    }
    // The world pose and active state must be read before relinking, as they depend on the old
    // parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = gameObject()->activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    // The object joins as the last sibling; a null parent makes it a root.
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 2 under a parent of scale 4 becomes local scale 0.5. An axis the parent
        // flattens to 0 gets local scale 0.
        localScale_ = InverseScale(worldScale, parentScale);
    }
    const bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
    // Reports only a real change: an active object moved under an inactive parent goes from true
    // to false and is reported, while one whose own flag is off was inactive before and stays so.
    if (wasActive != (gameObject()->activeSelf() && parentActive)) {
        if (World* world = World::Current()) world->OnHierarchyActiveChanged(gameObject());
    }
}

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= children_.size()) {
        Log::Warning("Transform child ", index, " out of range on '", name(), "' (", children_.size(), " children)");
        return nullptr;
    }
    return children_[index];
}

// Matches one path segment per level, so a name without a slash finds direct children only.
// "Panel/Button" looks for "Panel" here, then for "Button" among that child's children. An empty
// path, or one ending in a slash, finds nothing.
Transform* Transform::Find(std::string_view path) const {
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : children_) {
        if (child->name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Names repeat; keep looking through siblings of the same name.
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// A root has no sibling list here and reports 0.
std::size_t Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return std::size_t(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    std::erase(s, const_cast<Transform*>(this));
    // Clamped after the removal, when the list is one shorter. With [A, B, C], moving A to 2
    // leaves [B, C] and inserts at the end: [B, C, A].
    index = std::min(index, s.size());
    s.insert(s.begin() + std::ptrdiff_t(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size());
}

// Writes go through the setters, so world values are converted to local ones and rotations are
// normalised. The lambdas hold this, so they are valid only while the transform exists.
void Transform::Reflect(FieldVisitor& visitor) {
    Component::Reflect(visitor);
    visitor.Property(
        "position", [this] { return position(); }, [this](const Vector3& v) { SetPosition(v); });
    visitor.Property(
        "localPosition", [this] { return localPosition_; }, [this](const Vector3& v) { SetLocalPosition(v); });
    visitor.Property(
        "eulerAngles", [this] { return eulerAngles(); }, [this](const Vector3& v) { SetEulerAngles(v); });
    visitor.Property(
        "localEulerAngles", [this] { return localEulerAngles(); },
        [this](const Vector3& v) { SetLocalEulerAngles(v); });
    visitor.Property(
        "rotation", [this] { return rotation(); }, [this](const Quaternion& v) { SetRotation(v); });
    visitor.Property(
        "localScale", [this] { return localScale_; }, [this](const Vector3& v) { SetLocalScale(v); });
    // Read-only, because changing the parent has to go through SetParent to keep both sides of the
    // link consistent.
    visitor.ReadOnly("parent", Ref<Transform>(parent_));
    visitor.ReadOnly("childCount", int(children_.size()));
}

} // namespace rs
