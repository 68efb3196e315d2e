/*
 * Keeps a renderer's material slots and decides when a shared material is replaced by a private
 * clone. materials_ and instanced_ run in parallel and must change length together, because
 * Instance() indexes both by slot. Setting a shared material clears the flag of its slot, so the
 * next material() call clones again.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/media/MeshFilter.h"

namespace rs {

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
    // The function returns a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        instanced_.push_back(false);
    } else {
        materials_[0] = std::move(material);
        instanced_[0] = false;
    }
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    instanced_.assign(materials_.size(), false);
}

// The slot must exist. The clone replaces the entry in place, so sharedMaterial() also returns the
// private copy afterwards.
std::shared_ptr<Material>& MeshRenderer::Instance(std::size_t slot) {
    std::shared_ptr<Material>& m = materials_[slot];
    if (!instanced_[slot]) {
        if (m) {
            auto copy = m->Clone();
            copy->name = m->name + " (Instance)";
            m = std::move(copy);
        } else {
            Log::Warning("MeshRenderer on '", name(), "': material slot ", slot, " was empty; made a default material");
            m = Material::Create("Default (Instance)");
        }
        instanced_[slot] = true;
    }
    return m;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    // Adds an empty slot for Instance() to fill. materials() adds none, so without slots it
    // returns an empty list.
    if (materials_.empty()) {
        materials_.emplace_back();
        instanced_.push_back(false);
    }
    return Instance(0);
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) Instance(i);
    return materials_;
}

Bounds MeshRenderer::bounds() const {
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    // Reads sharedMesh(), because mesh() would make a private copy just to measure it.
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds(toWorld.MultiplyPoint3x4(Vector3::zero()), Vector3::zero());
    return filter->sharedMesh()->bounds().Transformed(toWorld);
}

void MeshRenderer::Reflect(FieldVisitor& visitor) {
    Behaviour::Reflect(visitor);
    visitor.Field("castShadows", castShadows);
    visitor.Field("receiveShadows", receiveShadows);
    std::vector<std::string> names;
    for (const auto& m : materials_) names.push_back(m ? m->name : std::string());
    visitor.ReadOnly("materials", names);
}

} // namespace rs
