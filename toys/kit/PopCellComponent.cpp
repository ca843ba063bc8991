/*
 * Hands the cell's mesh holder to the effect, then publishes the mesh it bound.
 */
#include "toys/kit/PopCellComponent.h"

#include "engine/scene/GameObject.h"

namespace fb {

bool PopCellComponent::BindMesh() {
    meshFilter = GetComponent<MeshFilter>();
    if (!meshFilter) return false;
    effect_.Bind(*meshFilter);
    mesh = effect_.mesh();
    return true;
}

}  // namespace fb
