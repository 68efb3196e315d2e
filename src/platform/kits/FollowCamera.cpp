/*
 * Keeps a camera behind and above a target and sets its field of view. Each LateUpdate eases yaw_
 * toward the target's flattened heading, builds the wanted point from that eased heading, then
 * eases the position and aims through Place(). SetTarget() forgets the old heading, measures the
 * target if asked, and can snap into place without easing. The heading state is shared: haveYaw_
 * says whether yaw_ holds a usable start value.
 */
#include "platform/kits/FollowCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/media/Bounds.h"
#include "platform/media/Camera.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"

namespace rs {

namespace {

// Share of the remaining gap closed in dt with a damping rate per second.
float Blend(float damping, float dt) {
    // Zero, negative, NaN or infinite damping closes the whole gap at once. Otherwise a rate of 6
    // over a 1/60 s frame closes 1 - exp(-0.1), about 9.5 %.
    if (!(damping > 0.0f) || !std::isfinite(damping)) return 1.0f;
    return 1.0f - std::exp(-damping * dt);
}

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

} // namespace

// Degrees about the up axis: 0 faces +Z, 90 faces +X. Dereferences target, so callers check it
// first.
float FollowCamera::TargetYaw() const {
    const Vector3 f = target->forward();
    // Pointing straight up or down it has no heading; keep the one we had.
    if (f.x * f.x + f.z * f.z < 1e-8f) return yaw_;
    return Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
}

// Uses the target's actual heading, not the eased yaw_, so it gives the end point of the easing.
// Without a target it returns the camera's own position.
Vector3 FollowCamera::DesiredPosition() const {
    Transform* t = target.get();
    if (!t) return transform()->position();
    const Vector3 f = t->forward();
    float yaw = yaw_;
    if (f.x * f.x + f.z * f.z >= 1e-8f) yaw = Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg;
    const float r = yaw * Mathf::Deg2Rad;
    // Flat forward for a yaw is (sin, 0, cos), negated here. A target at the origin facing +X,
    // with distance 6 and height 2.5, gives (-6, 2.5, 0).
    const Vector3 back(-Mathf::Sin(r), 0.0f, -Mathf::Cos(r));
    return t->position() + back * Finite(distance, 6.0f) + Vector3(0.0f, Finite(height, 2.5f), 0.0f);
}

void FollowCamera::SetTarget(Transform* newTarget, bool snap) {
    target = newTarget;
    // Unless the snap below sets a heading, the next LateUpdate takes its start from the camera.
    haveYaw_ = false;
    // Must come before the snap, which reads the distance and height set here.
    if (fitToTarget) FitToTarget();
    if (snap) SnapToTarget();
}

void FollowCamera::FitToTarget() {
    Transform* t = target.get();
    if (!t) return;
    // Measured in the target's own frame, so its heading does not inflate the box.
    const Matrix4x4 toTarget = t->worldToLocalMatrix();
    bool any = false;
    Bounds box;
    for (MeshRenderer* r : t->gameObject()->GetComponentsInChildren<MeshRenderer>()) {
        auto* filter = r->gameObject()->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0) continue;
        const Bounds b = filter->sharedMesh()->bounds().Transformed(toTarget * r->transform()->localToWorldMatrix());
        // The first box replaces the default one, which would otherwise be merged into the
        // measurement.
        if (any) box.Encapsulate(b);
        else box = b, any = true;
    }
    if (!any) return;
    // The box is in the target's local units; its scale turns the size into world units, and fabs
    // keeps a mirrored axis positive.
    const Vector3 scale = t->lossyScale();
    const Vector3 size(box.size().x * std::fabs(scale.x), box.size().y * std::fabs(scale.y), box.size().z * std::fabs(scale.z));
    const float radius = size.magnitude() * 0.5f;
    // A tiny or non-finite size keeps the previous framing.
    if (!(radius > 0.1f) || !std::isfinite(radius)) return;
    // With the default shares, a radius of 2.4 gives distance 6.96 and height 2.88.
    distance = radius * distancePerRadius;
    height = radius * heightPerRadius;
    const float top = box.max().y * std::fabs(scale.y);
    lookAtOffset = {0.0f, std::max(0.3f, top * lookAtHeightShare), 0.0f};
}

float FollowCamera::FieldOfViewFor(float aspect) const {
    if (!(fieldOfView > 0.0f)) return 0.0f;
    const float vertical = std::clamp(fieldOfView, 10.0f, 120.0f);
    if (!(aspect > 0.0f) || !std::isfinite(aspect) || !(maxHorizontalFieldOfView > 0.0f)) return vertical;
    // Keep the vertical view until the horizontal one would pass the cap, then narrow it.
    const float capHalf = std::clamp(maxHorizontalFieldOfView, 10.0f, 170.0f) * 0.5f * Mathf::Deg2Rad;
    // Half-angle tangents of the two views differ by the factor aspect. A cap of 80 degrees at
    // 16:9 allows about 50.5 vertical, so 60 is narrowed; at 1:1 it allows 80 and 60 stays.
    const float verticalForCap = 2.0f * std::atan(std::tan(capHalf) / aspect) * Mathf::Rad2Deg;
    return std::min(vertical, verticalForCap);
}

void FollowCamera::SnapToTarget() {
    if (!target) return;
    yaw_ = TargetYaw();
    haveYaw_ = true;
    const float r = yaw_ * Mathf::Deg2Rad;
    const Vector3 back(-Mathf::Sin(r), 0.0f, -Mathf::Cos(r));
    Place(target->position() + back * Finite(distance, 6.0f) + Vector3(0.0f, Finite(height, 2.5f), 0.0f));
}

// Aims from the new position, so the move comes first. When the camera sits on the look point
// there is no direction, and the rotation is kept.
void FollowCamera::Place(const Vector3& position) {
    Transform* self = transform();
    self->SetPosition(position);
    const Vector3 look = target->position() + lookAtOffset - position;
    if (look.sqrMagnitude() > 1e-10f) self->LookAt(target->position() + lookAtOffset);
}

void FollowCamera::LateUpdate() {
    // Done before the target check, so the view follows the screen's aspect even with nothing to
    // chase.
    if (fieldOfView > 0.0f) {
        if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = FieldOfViewFor(camera->aspect());
    }
    if (!target) return;
    const float dt = Time::deltaTime();
    if (!haveYaw_) {
        // The first frame starts from the camera's own heading, so it swings round smoothly.
        const Vector3 f = transform()->forward();
        yaw_ = f.x * f.x + f.z * f.z >= 1e-8f ? Mathf::Atan2(f.x, f.z) * Mathf::Rad2Deg : TargetYaw();
        haveYaw_ = true;
    }
    yaw_ = Mathf::LerpAngle(yaw_, TargetYaw(), Blend(rotationDamping, dt));
    const float r = yaw_ * Mathf::Deg2Rad;
    const Vector3 back(-Mathf::Sin(r), 0.0f, -Mathf::Cos(r));
    // Built from the eased heading and then eased again, so a moving target pulls ahead: at a
    // steady 12 units/s with damping 6 the camera trails by roughly 2 extra units.
    const Vector3 desired =
        target->position() + back * Finite(distance, 6.0f) + Vector3(0.0f, Finite(height, 2.5f), 0.0f);
    const Vector3 current = transform()->position();
    Place(Vector3::Lerp(current, desired, Blend(positionDamping, dt)));
}

// Setting fitToTarget here measures nothing by itself; SetTarget() is what reads it.
void FollowCamera::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v.Field("target", target);
    v.Field("distance", distance);
    v.Field("height", height);
    v.Field("positionDamping", positionDamping);
    v.Field("rotationDamping", rotationDamping);
    v.Field("lookAtOffset", lookAtOffset);
    v.Field("fitToTarget", fitToTarget);
    v.Field("distancePerRadius", distancePerRadius);
    v.Field("heightPerRadius", heightPerRadius);
    v.Field("lookAtHeightShare", lookAtHeightShare);
    v.Field("fieldOfView", fieldOfView);
    v.Field("maxHorizontalFieldOfView", maxHorizontalFieldOfView);
}

} // namespace rs
