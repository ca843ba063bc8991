#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "toys/kit/PopCellEffect.h"

namespace fb {

/// Base of the pop toys' cell components: owns the cell's pop-cell effect and offers its three
/// vertex arrays (rest, live, pushed) as the cell's properties. The arrays keep the mesh's
/// length: setters given another length are refused by the effect.
class PopCellComponent : public Component {
public:
    const std::vector<Vector3>& originalVertices() const { return effect_.originalVertices(); }
    void SetOriginalVertices(const std::vector<Vector3>& v) { effect_.SetOriginalVertices(v); }
    const std::vector<Vector3>& displacedVertices() const { return effect_.displacedVertices(); }
    void SetDisplacedVertices(const std::vector<Vector3>& v) { effect_.SetDisplacedVertices(v); }
    const std::vector<Vector3>& targetVertices() const { return effect_.targetVertices(); }
    void SetTargetVertices(const std::vector<Vector3>& v) { effect_.SetTargetVertices(v); }

protected:
    PopCellEffect effect_;
};

}  // namespace fb
