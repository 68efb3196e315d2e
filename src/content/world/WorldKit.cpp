/*
 * Builds scene objects in layers: Surface places a coloured box and draws it through Show,
 * PavedSurface adds a tag to that, and Solid adds a collider. Objects given no material of their
 * own share one instance, so changing it changes them all. Colour must therefore be in the mesh
 * before Show gets it.
 */
#include "content/world/WorldKit.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/media/Material.h"
#include "platform/media/Mesh.h"
#include "platform/media/MeshBuilder.h"
#include "platform/media/MeshFilter.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"

namespace rs::world {

const std::shared_ptr<Material>& SharedMaterial() {
    // Colours live in the vertices, so one material serves the whole complex.
    static const std::shared_ptr<Material> material = Material::Create("Complex");
    return material;
}

// Flatness is the mesh's own Y extent, before the object's rotation: 0.01 road paint casts no
// shadow, a 0.15 kerb does. A null mesh counts as not flat.
void Show(GameObject* object, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
    // Paint, paving and planes lying on the ground throw no shadow worth the shadow map's time.
    const bool flat = mesh && mesh->bounds().size().y <= kFlatHeight;
    // Scenery is only ever drawn: its arrays go once the renderer has its copy.
    if (mesh) mesh->MarkNoLongerReadable();
    // The move empties `mesh`, so its bounds must be read and its arrays marked before this.
    object->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(material ? std::move(material) : SharedMaterial());
    if (flat) renderer->castShadows = false;
}

Quaternion Yaw(float degrees) { return Quaternion::Euler(0.0f, degrees, 0.0f); }

Vector3 Ground(const ComplexLayout::Spot& spot) { return spot.position; }

GameObject* Surface(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color,
                    float yawDegrees) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform()->SetPosition(centre);
    object->transform()->SetRotation(Yaw(yawDegrees));
    Show(object, MeshBuilder::Box(size, color));
    return object;
}

GameObject* PavedSurface(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color,
                         float yawDegrees) {
    GameObject* object = Surface(name, parent, centre, size, color, yawDegrees);
    object->SetTag("Paved");
    return object;
}

void AddBoxCollider(GameObject* object, Vector3 centre, Vector3 size, bool drivable) {
    auto* box = object->AddComponent<BoxCollider>();
    box->center = centre;
    box->size = size;
    // The tag also decides grip: BuildComplexWorld sets friction to zero on static, non-trigger
    // colliders without it.
    if (drivable) object->SetTag("Ground");
}

GameObject* Solid(std::string_view name, Transform* parent, Vector3 centre, Vector3 size, Color color, bool drivable,
                  float yawDegrees) {
    GameObject* object = Surface(name, parent, centre, size, color, yawDegrees);
    // A zero centre keeps the collider on the drawn box, and it turns with the object's yaw.
    AddBoxCollider(object, Vector3::zero(), size, drivable);
    return object;
}

} // namespace rs::world
