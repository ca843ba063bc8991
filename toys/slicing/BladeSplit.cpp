/*
 * Answers a knife contact by sending its own object a Split message with a single plane through
 * the blade's edge, provided the edge lies well inside the renderer's bounds.
 */
#include "toys/slicing/BladeSplit.h"

#include <vector>

#include "engine/math/Plane.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "toys/slicing/AsmrSlicingController.h"

using namespace fb;

namespace Game_17 {

void BladeSplit::OnTriggerEnter(Collider& other) {
    auto* knife = other.GetComponent<AsmrSlicingController>();
    Transform* edge = knife ? knife->PointSlicing() : nullptr;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!edge || !renderer) return;
    const float x = edge->position().x;
    const Bounds b = renderer->bounds();
    // With bounds from x = 1 to 2 and margin 0.02, edges from 1.02 to 1.98 split.
    if (x < b.min().x + margin || x > b.max().x - margin) return;
    gameObject().SendMessage("Split", std::vector<Plane>{Plane(Vector3::right(), edge->position())});
}

}  // namespace Game_17
