#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "toys/kit/PopCellEffect.h"

namespace fb {

/// Base of the pop toys' cell components: binds the cell's pop-cell effect to the cell's own mesh,
/// writes the live shape into it while the cell changes, and offers the effect's three vertex
/// arrays (rest, live, pushed) as the cell's properties. The arrays keep the mesh's length:
/// setters given another length are refused by the effect.
class PopCellComponent : public Component {
public:
    /// The cell's own mesh instance (per object, so cells sharing a model deform independently;
    /// set on start).
    Transient<std::shared_ptr<Mesh>> mesh;
    Ref<MeshFilter> meshFilter;
    /// The mesh is changing: the live shape is written into it every frame.
    Transient<bool> isChange;

    const std::vector<Vector3>& originalVertices() const { return effect_.originalVertices(); }
    void SetOriginalVertices(const std::vector<Vector3>& v) { effect_.SetOriginalVertices(v); }
    const std::vector<Vector3>& displacedVertices() const { return effect_.displacedVertices(); }
    void SetDisplacedVertices(const std::vector<Vector3>& v) { effect_.SetDisplacedVertices(v); }
    const std::vector<Vector3>& targetVertices() const { return effect_.targetVertices(); }
    void SetTargetVertices(const std::vector<Vector3>& v) { effect_.SetTargetVertices(v); }

    /// After the tweens of the frame, so every step of the effect reaches the mesh.
    void LateUpdate() override { effect_.WriteMesh(isChange); }

protected:
    /// Takes the mesh holder and binds the effect to its mesh instance. False when the object has
    /// no mesh holder: nothing is bound and the cell keeps its shape.
    bool BindMesh();

    PopCellEffect effect_;
};

}  // namespace fb
