#pragma once
#include <memory>
#include <vector>

#include <string>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace fb {

class Mesh;
class GameObject;
class Transform;

/// Draws the object's MeshFilter mesh: sub-mesh i with material i. The component's enabled flag
/// hides or shows it.
class MeshRenderer : public Component {
public:
    /// Whether the object darkens what lies below it under the key light.
    bool castShadows = true;
    bool receiveShadows = true;

    /// The object's own instance of the first material, made on first access (with all others);
    /// a renderer without materials gets a fresh Lit one.
    const std::shared_ptr<Material>& material();
    /// The object's own instances of every material (made on first access).
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterial(std::shared_ptr<Material> m);
    void SetMaterials(std::vector<std::shared_ptr<Material>> ms);

    /// The shared first material (null when none): changing it changes every object using it.
    std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms);

    /// World-space box around the drawn mesh (from its vertices; empty at the object's position
    /// when there is no mesh).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    std::vector<std::shared_ptr<Material>> materials_;
    // Clones share the template's materials until they ask for their own instances.
    Transient<bool> owned_;
    Transient<bool> listed_;
};

/// An object that shows a mesh with a material, at a local position and rotation under parent.
GameObject& CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Vector3 localPosition, Vector3 localEuler = {}, Transform* parent = nullptr);

}  // namespace fb
