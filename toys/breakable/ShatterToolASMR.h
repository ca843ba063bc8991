#pragma once
// The slicing toy's breakable food. The first piece of a split follows the knife (KnifeStroke):
// while the knife's edge goes down, the piece's vertices above the edge are lifted a little each
// frame; when the stroke finishes the piece drops and is gone 2 s later. The other pieces go under
// the object's parent. A split that leaves at most one piece asks for the next food.
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Object.h"
#include "toys/breakable/ShatterBase.h"

namespace fb {
class Mesh;
}

namespace fb::Breakable {

class ShatterToolASMR : public ShatterBase {
public:
    // Not saved: the parent's split sets them on its first piece.
    /// This piece follows the knife.
    Transient<bool> _isSlice;
    /// The knife's edge point.
    Transient<Ref<Transform>> _pointSlice;
    /// Rest vertex positions of currentMesh, local space.
    Transient<std::vector<Vector3>> vertices;
    /// Working positions, same length and order as vertices.
    Transient<std::vector<Vector3>> displacedVertices;
    /// The piece's own mesh copy.
    Transient<std::shared_ptr<Mesh>> currentMesh;
    /// Lowest world height of the edge point seen so far.
    Transient<float> yPointSlice;
    Transient<Ref<Transform>> thisTrans;

    void Update() override;

protected:
    void OnStartMesh() override;
    GameObject& ClonePiece(int index) override;
    void SetUpPiece(int index, GameObject& clone, std::span<const float> volumes) override;
    void AfterPieces(std::span<GameObject* const> pieces) override;

private:
    Routine DestroyAfter(float seconds);
};

}  // namespace fb::Breakable
