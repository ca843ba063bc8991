#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace fb {

/// Holds the mesh an object shows. A clone shares the template's mesh until it asks for its own.
class MeshFilter : public Component {
public:
    /// The object's own copy of the mesh, made on first access (an empty mesh when there is none);
    /// changing it changes this object only.
    const std::shared_ptr<Mesh>& mesh();
    /// Makes m the object's own mesh (no copy is made on the next mesh()).
    void SetMesh(std::shared_ptr<Mesh> m);
    /// The shared mesh: changing it changes every object that shows it.
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> m);

private:
    std::shared_ptr<Mesh> mesh_;
    // A clone starts out sharing the template's mesh, even when that was the template's own copy.
    Transient<bool> owned_;
};

}  // namespace fb
