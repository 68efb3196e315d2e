#pragma once

#include <memory>
#include <string_view>

#include "content/models/ComplexLayout.h"
#include "platform/core/Color.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace rs {

class GameObject;
class Material;
class Mesh;
class Transform;

// Building blocks of the service complex: one shared vertex-coloured material for everything
// solid, static box colliders, and the bright low-poly palette.
namespace world {

namespace palette {
inline const Color grass{0.45f, 0.72f, 0.36f, 1.0f};
inline const Color asphalt{0.26f, 0.27f, 0.3f, 1.0f};
inline const Color lot{0.32f, 0.33f, 0.36f, 1.0f};
inline const Color paving{0.72f, 0.7f, 0.64f, 1.0f};
inline const Color paint{0.96f, 0.96f, 0.92f, 1.0f};
inline const Color lineYellow{1.0f, 0.82f, 0.18f, 1.0f};
inline const Color kerb{0.86f, 0.86f, 0.82f, 1.0f};
inline const Color kerbRed{0.86f, 0.24f, 0.2f, 1.0f};
inline const Color wall{0.95f, 0.92f, 0.84f, 1.0f};
inline const Color roof{0.22f, 0.4f, 0.7f, 1.0f};
inline const Color fuelRed{0.9f, 0.2f, 0.16f, 1.0f};
inline const Color washBlue{0.2f, 0.6f, 0.95f, 1.0f};
inline const Color tyreOrange{0.98f, 0.55f, 0.12f, 1.0f};
inline const Color repairGreen{0.25f, 0.68f, 0.35f, 1.0f};
inline const Color makeoverPink{0.92f, 0.35f, 0.7f, 1.0f};
inline const Color steel{0.62f, 0.66f, 0.72f, 1.0f};
inline const Color dark{0.12f, 0.12f, 0.14f, 1.0f};
inline const Color glass{0.6f, 0.82f, 0.95f, 1.0f};
inline const Color trunk{0.5f, 0.33f, 0.2f, 1.0f};
inline const Color leaves{0.25f, 0.58f, 0.28f, 1.0f};
} // namespace palette

// Meshes no taller than this lie on the ground and cast no shadow.
inline constexpr float kFlatHeight = 0.1f;

const std::shared_ptr<Material>& SharedMaterial();
// Draws `mesh` on `object` with the shared material (or `material` when given). The mesh is
// scenery, never read on the CPU again: it is marked no longer readable, so its arrays are freed
// once uploaded. Not for meshes something dents, paints, clones or collides with.
void Show(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
Quaternion Yaw(float degrees);
Vector3 Ground(const ComplexLayout::Spot& spot);

// A painted or paved surface lying on the ground: seen, not collided with (the ground's own
// collider carries the car, so there are no seams to catch a wheel on).
GameObject* Surface(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color,
                    float yawDegrees = 0.0f);
// A Surface where a driver is meant to drive (roads, car parks, forecourts, aprons); tagged
// "Paved" so the autopilot keeps to them rather than cutting across the grass.
GameObject* PavedSurface(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color,
                         float yawDegrees = 0.0f);
// A solid box: drawn, with a static collider. Drivable ones get the tag "Ground" so running
// over them never counts as a hit; walls stay untagged.
GameObject* Solid(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color,
                  bool drivable = false, float yawDegrees = 0.0f);
// A static collider of its own on an object that draws something else.
void AddBoxCollider(GameObject* object, Vector3 centre, Vector3 size, bool drivable);

} // namespace world

} // namespace rs
