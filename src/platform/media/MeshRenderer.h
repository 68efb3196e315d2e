#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/media/Bounds.h"
#include "platform/media/Material.h"

namespace rs {

// Draws the object's MeshFilter mesh with one material per submesh (we use one submesh, so
// usually one material). The material accessors follow the usual engine rule:
// sharedMaterial() is the shared asset and writing it changes every renderer that uses it;
// material() makes this renderer's own copy on first access and returns that from then on.
class MeshRenderer final : public Behaviour {
public:
    bool castShadows = true;
    bool receiveShadows = true;

    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    // Never null: with no material at all a default one is made (and a warning logged).
    const std::shared_ptr<Material>& material();
    void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }
    // Instances of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();

    // World-space box around the mesh as the transform places it; zero size at the object's
    // position when there is no mesh.
    Bounds bounds() const;

    void Reflect(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Material>& Instance(std::size_t slot);

    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> instanced_;   // per slot: holds this renderer's private copy
};

} // namespace rs
