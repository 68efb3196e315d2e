#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector3.h"
#include "platform/media/Ray.h"
#include "platform/media/Rect.h"

namespace rs {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the scene. Camera space is left-handed and looks down +Z (x right, y up), the
// way the transform faces. Screen points are pixels from the bottom-left corner of the screen
// (Screen::width() x Screen::height()); viewport points are 0..1 over this camera's rect. The
// z of a screen or viewport point is the distance in front of the camera, in world units.
class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;   // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = 0.0f;          // lower draws first
    bool orthographic = false;
    float orthographicSize = 5.0f;   // half the view height, world units
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
    static Camera* main();

    Color clearColor() const { return backgroundColor; }
    void SetClearColor(const Color& c) { backgroundColor = c; }

    // The viewport rect in screen pixels (clamped to the screen).
    Rect pixelRect() const;
    float aspect() const;

    // Camera space to clip space, OpenGL depth range (-1 at near, +1 at far), w = camera z.
    Matrix4x4 projectionMatrix() const;
    // World to camera space (scale of the transform ignored).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the pixel (z ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    void Reflect(FieldVisitor& visitor) override;

private:
    // The fields as the maths can use them: a field set to nonsense (a zero field of view, a
    // far plane in front of the near one) must not turn every projection into NaN.
    struct Lens {
        float fovY, nearPlane, farPlane, orthoSize, aspect;
    };
    Lens lens() const;
    Rect viewport() const;
};

} // namespace rs
