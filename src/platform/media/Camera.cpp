/*
 * Converts points between world, camera, viewport and screen space, and builds the matrices for
 * drawing. The public fields may hold any value; viewport() and lens() turn them into usable
 * numbers on each call, so nothing is cached and a changed field takes effect at once. World to
 * screen runs through the viewport step, and the way back undoes the same steps in reverse, with z
 * carried along as camera-space depth.
 */
#include "platform/media/Camera.h"

#include <cmath>

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"

namespace rs {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
} // namespace

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

Rect Camera::viewport() const {
    const float x0 = Mathf::Clamp01(Finite(rect.x, 0.0f));
    const float y0 = Mathf::Clamp01(Finite(rect.y, 0.0f));
    // Clamps the edges rather than the size, so the part off the screen is cut away: x -0.5 with
    // width 1 gives x 0 and width 0.5. The lower bound x0 keeps the width from going negative.
    const float x1 = Mathf::Clamp(Finite(rect.x + rect.width, 1.0f), x0, 1.0f);
    const float y1 = Mathf::Clamp(Finite(rect.y + rect.height, 1.0f), y0, 1.0f);
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Camera::pixelRect() const {
    const Rect v = viewport();
    const float w = float(Screen::width()), h = float(Screen::height());
    return {v.x * w, v.y * h, v.width * w, v.height * h};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    // An empty rect yields 1 because projectionMatrix divides by the aspect.
    return p.width > 0.0f && p.height > 0.0f ? p.width / p.height : 1.0f;
}

Camera::Lens Camera::lens() const {
    Lens l;
    l.fovY = Mathf::Clamp(Finite(fieldOfView, 60.0f), 0.01f, 179.0f);
    l.nearPlane = Finite(nearClipPlane, 0.3f);
    // Perspective needs a near plane in front of the eye, since depth is divided by z. An
    // orthographic view has no such divide and may start behind the camera.
    if (l.nearPlane < 1e-4f) l.nearPlane = orthographic ? Mathf::Max(l.nearPlane, -1e6f) : 1e-4f;
    l.farPlane = Finite(farClipPlane, 1000.0f);
    // Near 0.3 with far 0.1 gives far 0.301, which leaves projectionMatrix a small positive depth
    // range to divide by.
    if (l.farPlane < l.nearPlane + 1e-3f) l.farPlane = l.nearPlane + 1e-3f;
    l.orthoSize = Finite(orthographicSize, 5.0f);
    // Only sizes close to zero are replaced; a clearly negative one keeps its sign and flips the
    // picture.
    if (Mathf::Abs(l.orthoSize) < 1e-5f) l.orthoSize = 1e-5f;
    l.aspect = aspect();
    return l;
}

Matrix4x4 Camera::projectionMatrix() const {
    const Lens l = lens();
    Matrix4x4 p = Matrix4x4::zero();
    const float depthRange = l.farPlane - l.nearPlane;
    if (orthographic) {
        p(0, 0) = 1.0f / (l.orthoSize * l.aspect);
        p(1, 1) = 1.0f / l.orthoSize;
        p(2, 2) = 2.0f / depthRange;
        p(2, 3) = -(l.farPlane + l.nearPlane) / depthRange;
        p(3, 3) = 1.0f;
    } else {
        const float f = 1.0f / std::tan(l.fovY * Mathf::Deg2Rad * 0.5f);
        p(0, 0) = f / l.aspect;
        p(1, 1) = f;
        p(2, 2) = (l.farPlane + l.nearPlane) / depthRange;
        // Together with the term above, this puts z = near at -near and z = far at +far, which the
        // divide by w = z turns into -1 and +1.
        p(2, 3) = -2.0f * l.farPlane * l.nearPlane / depthRange;
        p(3, 2) = 1.0f;
    }
    return p;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Moves the camera to the origin first, then undoes its rotation. Leaving out scale here and
    // in cameraToWorldMatrix keeps the two inverse to each other.
    return Matrix4x4::Rotate(Quaternion::Inverse(transform()->rotation().normalized())) *
           Matrix4x4::Translate(-transform()->position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(local, 1.0f);
    float w = clip.w;
    // A point on the camera plane has no projection; nudge it instead of dividing by zero.
    if (Mathf::Abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // Returns camera-space z rather than clip depth, so ViewportToWorldPoint can undo the result.
    // Behind a perspective camera w is negative and x and y come out mirrored, so check that z is
    // positive before using them.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Lens l = lens();
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    Vector3 local;
    if (orthographic) {
        local = {nx * l.orthoSize * l.aspect, ny * l.orthoSize, viewport.z};
    } else {
        const float t = std::tan(l.fovY * Mathf::Deg2Rad * 0.5f);
        // The visible half height grows with depth: at 90 degrees t is 1, so viewport y 0.75 at
        // depth 10 lies 5 units above the axis.
        local = {nx * t * l.aspect * viewport.z, ny * t * viewport.z, viewport.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(local);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect p = pixelRect();
    return {p.width > 0.0f ? (s.x - p.x) / p.width : 0.0f, p.height > 0.0f ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Lens l = lens();
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, l.nearPlane});
    // Orthographic rays all run parallel to the view direction; perspective rays fan out from the
    // camera's position through the near-plane point.
    if (orthographic) return Ray(onNear, transform()->forward());
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

void Camera::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("fieldOfView", fieldOfView);
    visitor.Field("nearClipPlane", nearClipPlane);
    visitor.Field("farClipPlane", farClipPlane);
    visitor.Field("backgroundColor", backgroundColor);
    // A second name for the same field, so a write through either one changes both.
    visitor.Field("clearColor", backgroundColor);
    visitor.Field("clearFlags", clearFlags);
    visitor.Field("depth", depth);
    visitor.Field("orthographic", orthographic);
    visitor.Field("orthographicSize", orthographicSize);
    // Passes the rect as x, y, width, height and stores it unclamped; viewport() limits it when it
    // is read.
    visitor.Property(
        "rect", [this] { return Vector4(rect.x, rect.y, rect.width, rect.height); },
        [this](const Vector4& v) { rect = Rect(v.x, v.y, v.z, v.w); });
}

} // namespace rs
