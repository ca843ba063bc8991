/*
 * Turns a held pointer into vertices whose alpha drops from 1 to 0. Start copies the mesh's
 * vertices, builds the search grid over them and sets ready_; until then CleanAround returns 0.
 * Update picks along the pointer's ray and hands the hit, in local space, to CleanAround. That
 * keeps the same dirt in step in displaceColors, the mesh's colours and, where it fits, the mask's
 * alpha.
 */
#include "toys/cleaning/CleaningController.h"

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Texture.h"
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
    if (dirtMask) {
        // Vertex i writes texel i, so the mask is used only when the counts agree: 256 × 256
        // texels fit 65,536 vertices. Otherwise only the mesh colours change.
        maskMatches_ = static_cast<size_t>(dirtMask->width()) * dirtMask->height() == vertices.value.size();
        if (!maskMatches_)
            Log::Warning("CleaningController on " + name() + ": dirtMask has " + std::to_string(dirtMask->width()) +
                         "x" + std::to_string(dirtMask->height()) + " texels for " +
                         std::to_string(vertices.value.size()) + " vertices; it is left as it is.");
    }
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
    // displaceColors still holds what earlier passes cleaned, so a full copy loses no progress. It
    // has to come before the loop, which then changes single entries in both arrays.
    if (replace) meshColors = colors;
    int turned = 0;
    Color* out = meshColors.data();
    Color* own = colors.data();
    uint8_t* mask = maskMatches_ ? dirtMask->MutablePixels().data() : nullptr;
    const int columns = mask ? dirtMask->width() : 1;
    // The box starts inverted, so the first vertex turned sets all four edges.
    int x0 = columns, y0 = 1 << 30, x1 = -1, y1 = -1;
    grid_.value.ForEachWithin(localPoint, rangeInput, [&](uint32_t i) {
        // Skipping clean vertices makes cleaned_ count each one once, however often it is rubbed.
        if (own[i].a == 0.0f) return;
        own[i].a = 0.0f;
        out[i].a = 0.0f;
        ++turned;
        if (!mask) return;
        // Alpha is the last of a texel's four bytes: on a 256-wide mask, vertex 300 clears byte
        // 1203, at column 44, row 1.
        mask[static_cast<size_t>(i) * 4 + 3] = 0;
        const int x = static_cast<int>(i) % columns, y = static_cast<int>(i) / columns;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    });
    // Both edges are inclusive, hence the + 1. With nothing turned the box is still inverted and
    // must not be passed on.
    if (mask && turned > 0) dirtMask->MarkChanged({x0, y0, x1 - x0 + 1, y1 - y0 + 1});
    written_ = true;
    cleaned_.value += turned;
    // Uploaded only in frames in which something changed: rubbing a clean spot costs nothing.
    if (replace || turned > 0) mesh.MarkChanged();
    return turned;
}

}  // namespace fb::Game_16
