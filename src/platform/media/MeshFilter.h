#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/media/Mesh.h"

namespace rs {

// Which mesh an object shows. sharedMesh() is the asset every user of it sees; mesh() first
// swaps in a private copy, so denting one car never dents the others (and the shared original
// stays there for the repair).
class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        instanced_ = false;
    }
    // The private copy (made on first use); an empty mesh when there was none.
    const std::shared_ptr<Mesh>& mesh();
    bool hasInstance() const { return instanced_; }

    void Reflect(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Mesh> mesh_;
    bool instanced_ = false;
};

} // namespace rs
