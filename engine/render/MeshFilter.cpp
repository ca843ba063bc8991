/*
 * Clones a shared mesh on first private access, tracked by owned_.
 */
#include "engine/render/MeshFilter.h"

namespace fb {

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
    if (!owned_) {
        mesh_ = mesh_ ? mesh_->Clone() : std::make_shared<Mesh>();
        owned_ = true;
    }
    return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    // Null leaves this false, so the next mesh() makes an empty one.
    owned_ = mesh_ != nullptr;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    owned_ = false;
}

}  // namespace fb
