/*
 * Swaps the shared mesh for a clone on the first mesh() call and returns that clone until
 * SetSharedMesh clears the flag. Reflect reads mesh_ directly, so inspecting an object makes no
 * copy.
 */
#include "platform/media/MeshFilter.h"

#include "platform/core/FieldVisitor.h"

namespace rs {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!instanced_) {
        auto copy = mesh_ ? mesh_->Clone() : std::make_shared<Mesh>();
        if (mesh_) copy->name = mesh_->name + " (Instance)";
        mesh_ = std::move(copy);
        instanced_ = true;
    }
    return mesh_;
}

void MeshFilter::Reflect(FieldVisitor& visitor) {
    Component::Reflect(visitor);
    visitor.ReadOnly("mesh", mesh_ ? mesh_->name : std::string());
    visitor.ReadOnly("vertexCount", int64_t(mesh_ ? mesh_->vertexCount() : 0));
}

} // namespace rs
