#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "toys/kit/PopCellComponent.h"

namespace fb {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
}  // namespace fb

namespace Game_2 {

/// One cell of the pop-it board. Its dome bulges along local +z; pushing mirrors every vertex at
/// or above numberCheck through the plane z = numberMin, so the dome pokes out of the other face.
class Poppop : public fb::PopCellComponent {
public:
    /// The cell's own mesh instance (set on start).
    fb::Transient<std::shared_ptr<fb::Mesh>> mesh;
    fb::Ref<fb::MeshRenderer> _meshRenderer;
    /// Pushed flag: false shows (or returns to) the rest shape, true the pushed shape.
    bool IsInteractive = false;
    fb::Ref<fb::MeshFilter> meshFilter;
    /// Local z at or above which a vertex belongs to the dome.
    float numberCheck = -0.6f;
    /// Mirror plane in local z.
    float numberMin = -0.9f;
    /// The animation is running.
    fb::Transient<bool> isChange;


    /// Asks the cell to change state; callBack (may be empty) runs when the effect ends.
    void OnEnter(std::function<void()> callBack);
    /// Back to the rest shape at once (no animation).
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

}  // namespace Game_2
