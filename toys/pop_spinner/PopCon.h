#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "toys/kit/PopCellComponent.h"

namespace fb::Game_6 {

/// One cell of the spinner. Its model bulges on local +z; the pushed shape is the whole cell
/// mirrored through its local plane z = 0, so it bulges out of the other face.
class PopCon : public PopCellComponent {
public:
    /// Seconds one push or push-back takes.
    static constexpr float kDuration = 0.35f;

    /// The cell's own mesh instance (per object, so cells sharing a model deform independently).
    Transient<std::shared_ptr<Mesh>> mesh;
    Ref<MeshRenderer> _meshRenderer;
    /// Pushed flag: false shows the rest shape, true the pushed shape. Editor value.
    bool IsInteractive = false;
    Ref<MeshFilter> meshFilter;
    /// The cell's animation is running.
    Transient<bool> isChange;
    /// The cell finished an effect since the last automatic half turn.
    Transient<bool> IsComplete;

    /// Asks the cell to change state from where the camera is; callBack (may be empty) runs when
    /// the effect ends. Refused while animating or when the camera looks at the wrong face.
    void OnEnter(std::function<void()> callBack);
    /// Makes the cell count as not yet done for the next automatic turn. Shape and flag stay.
    void OnReset() { IsComplete = false; }
    /// Colours the cell renderer's own material.
    void OnChange(Color color);


    void Start() override;
    /// After the tweens of the frame, so every step of the effect reaches the mesh.
    void LateUpdate() override;

private:
    void EffectMesh(std::function<void()> callBack);

};

}  // namespace fb::Game_6
