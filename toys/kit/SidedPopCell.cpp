/*
 * Runs a cell's two-way flip. MayChange comes before Toggle, as it judges the flag not yet
 * inverted; PlayToggle comes after, since its tween reads the flag on every update. Between Toggle
 * and the tween's completion, isChange makes MayChange refuse.
 */
#include "toys/kit/SidedPopCell.h"

#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

namespace fb {

bool SidedPopCell::BindCell() {
    _meshRenderer = GetComponent<MeshRenderer>();
    return BindMesh();
}

bool SidedPopCell::MayChange(Vector3 localAxis, Vector3 cameraPos) const {
    if (isChange) return false;
    // A resting cell seen at 60 degrees passes; once pushed, it needs 90 or more.
    return PopCellEffect::SideAllows(IsInteractive, PopCellEffect::SideAngle(transform(), localAxis, cameraPos));
}

void SidedPopCell::Toggle() {
    isChange = true;
    IsInteractive = !IsInteractive;
}

void SidedPopCell::PlayToggle(float duration, std::function<void()> onDone) {
    effect_.Play(
        *this, {.duration = duration}, [this] { return IsInteractive; },
        [this, onDone = std::move(onDone)] {
            // Cleared first, so onDone can already start another change.
            isChange = false;
            if (onDone) onDone();
        });
}

MeshRenderer* SidedPopCell::Renderer() {
    if (!_meshRenderer) _meshRenderer = GetComponent<MeshRenderer>();
    return _meshRenderer.get();
}

void SidedPopCell::OnChange(Color color) {
    if (MeshRenderer* r = Renderer()) r->material()->SetColor("_Color", color);
}

void SidedPopCell::OnSetupMa(std::shared_ptr<Material> ma) {
    if (MeshRenderer* r = Renderer()) r->SetSharedMaterial(std::move(ma));
}

}  // namespace fb
