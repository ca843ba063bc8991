#pragma once
#include <functional>
#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MeshRenderer.h"
#include "toys/kit/PopCellComponent.h"

namespace fb {

class Material;

/// A pop cell that turns inside out both ways, each way only from its own side (the side test):
/// the push-pop, pop-it and spinner cells. Holds the pushed flag and the cell's renderer.
class SidedPopCell : public PopCellComponent {
public:
    Ref<MeshRenderer> _meshRenderer;
    /// Pushed flag: false shows (or returns to) the rest shape, true the pushed shape. Editor value.
    bool IsInteractive = false;

    /// Colour of the renderer's own material.
    void OnChange(Color color);
    /// Puts ma on the renderer (fetching the renderer first when called before the first frame).
    void OnSetupMa(std::shared_ptr<Material> ma);

protected:
    /// Takes the renderer, then binds the mesh as BindMesh does.
    bool BindCell();
    /// False while the cell animates, and when the camera at cameraPos looks at the face that may
    /// not change; localAxis is the local side a resting cell bulges to.
    bool MayChange(Vector3 localAxis, Vector3 cameraPos) const;
    /// Starts a change: isChange on, the pushed flag inverted.
    void Toggle();
    /// The effect towards the pushed flag over duration seconds; at its end isChange goes off,
    /// then onDone runs (may be empty).
    void PlayToggle(float duration, std::function<void()> onDone);

private:
    MeshRenderer* Renderer();
};

}  // namespace fb
