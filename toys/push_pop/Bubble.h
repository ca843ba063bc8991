#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "toys/kit/PopCellComponent.h"

namespace fb {
class Collider;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace fb

namespace Game_1 {

/// One cell of the push-pop sheet: flips between its rest dome (below the mirror plane, local -y)
/// and its pushed dome (mirrored above it) in 0.25 s when touched from the side it bulges to.
class Bubble : public fb::PopCellComponent {
public:
    /// The cell's own mesh instance (set on start).
    fb::Transient<std::shared_ptr<fb::Mesh>> mesh;
    fb::Ref<fb::MeshRenderer> _meshRenderer;
    /// Pushed flag: false shows (or returns to) the rest shape, true the pushed shape.
    bool IsInteractive = false;
    fb::Ref<fb::MeshFilter> meshFilter;
    /// Off while the cell may not be touched.
    fb::Ref<fb::Collider> _col;
    /// The animation is running.
    fb::Transient<bool> isChange;
    /// Changed state since the sheet was last reset.
    fb::Transient<bool> IsDone;
    /// Height of the mirror plane in the mesh's local y.
    float numberMin = 0.05f;


    /// Asks the cell to change state; callBack (may be empty) runs when the effect ends.
    void OnEnter(std::function<void()> callBack);
    /// Touchable again for the next side: collider on, IsDone false. Shape and flag stay.
    void OnReset();
    /// Colour of the renderer's own material.
    void OnChange(fb::Color color);
    /// Puts ma on the renderer (fetching the renderer first when called before the first frame).
    void OnSetupMa(std::shared_ptr<fb::Material> ma);

    void Start() override;
    void LateUpdate() override;

private:
    void EffectMesh(std::function<void()> callBack);
    fb::MeshRenderer* Renderer();

};

}  // namespace Game_1
