#include "toys/cleaning/CleaningController.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace fb::Game_16 {

void CleaningController::Start() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        Log::Warning("CleaningController on " + name() +
                     " has no mesh to clean and stays dirty; add a MeshFilter "
                     "holding the surface.");
        return;
    }
    _currentMesh = filter->mesh();
    vertices = _currentMesh.value->vertices();
    colorVertices.value.assign(vertices.value.size(), Color(1.0f, 1.0f, 1.0f, 1.0f));
    displaceColors = colorVertices.value;
    // The model keeps its own colours until the first hit.
    grid_.value.Build(vertices);
    ready_ = true;
}

void CleaningController::Update() {
    if (!Input::GetMouseButton(0)) return;
    if (!_mainCamera) {
        if (!warnedNoCamera_)
            Log::Warning("CleaningController on " + name() + " has no _mainCamera; set one to clean by touch.");
        warnedNoCamera_ = true;
        return;
    }
    _ray = _mainCamera->ScreenPointToRay(Input::mousePosition());
    Picked<CleaningController> picked = pick_.Pick(_ray, _rangeCheck, _layerCheck);
    if (!picked.hitSomething()) return;
    _raycastHit = picked.hit;
    // Whatever collider was hit, the surface cleans around that point.
    CleanAround(transform().InverseTransformPoint(_raycastHit.value.point));
}

int CleaningController::CleanAround(Vector3 localPoint) {
    if (!ready_) return 0;
    Mesh& mesh = *_currentMesh.value;
    std::vector<Color>& colors = displaceColors;
    std::vector<Color>& meshColors = mesh.MutableColors();
    // First hit (or a mesh whose colours were replaced since): the whole array goes in.
    const bool replace = !written_ || meshColors.size() != colors.size();
    if (replace) meshColors = colors;
    int turned = 0;
    Color* out = meshColors.data();
    Color* own = colors.data();
    grid_.value.ForEachWithin(localPoint, rangeInput, [&](uint32_t i) {
        if (own[i].a == 0.0f) return;
        own[i].a = 0.0f;
        out[i].a = 0.0f;
        ++turned;
    });
    written_ = true;
    cleaned_.value += turned;
    // Uploaded only in frames in which something changed: rubbing a clean spot costs nothing.
    if (replace || turned > 0) mesh.MarkChanged();
    return turned;
}

}  // namespace fb::Game_16
