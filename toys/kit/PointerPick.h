#pragma once
// The pointer pick of every toy: a ray from the toy camera, the nearest hit within a distance and
// a layer mask, and the toy's component on the object hit. A layer mask that reaches objects
// without that component is a mistake of the scene, so such hits are written to the log once per
// picker instead of once per frame.
#include <string>
#include <utility>

#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/GameObject.h"

namespace fb {

/// The line a picker writes for a hit without its component:
/// "<toy> pick hit '<object>', which has no <component>; <fix>". An empty toy keeps the picker quiet.
struct PickWarning {
    std::string toy;
    std::string component;
    std::string fix;
};

/// What one pick found.
template <class T>
struct Picked {
    /// The nearest hit; all empty when the ray met nothing.
    RaycastHit hit;
    /// The T on the object hit; null on a miss and when that object has none.
    T* component = nullptr;

    /// The ray met a collider, whether or not its object has a T.
    bool hitSomething() const { return hit.collider != nullptr; }
};

/// The part of a picker that does not depend on the component type.
class PointerPickBase {
public:
    explicit PointerPickBase(PickWarning warning = {}) : warning_(std::move(warning)) {}

protected:
    /// The nearest hit of ray within maxDistance on layerMask; an empty hit when there is none.
    static RaycastHit Cast(const Ray& ray, float maxDistance, int layerMask);
    /// Writes the warning for hit, the first time only.
    void WarnOnce(const RaycastHit& hit);

private:
    PickWarning warning_;
    bool warned_ = false;
};

/// Picks objects that carry a T.
template <class T>
class PointerPick : public PointerPickBase {
public:
    using PointerPickBase::PointerPickBase;

    Picked<T> Pick(const Ray& ray, float maxDistance, int layerMask) {
        Picked<T> picked{Cast(ray, maxDistance, layerMask)};
        if (picked.hitSomething()) picked.component = Of(picked.hit);
        return picked;
    }

    /// The T on hit's object; null, with the warning, when the object has none or is missing.
    T* Of(const RaycastHit& hit) {
        T* found = hit.gameObject ? hit.gameObject->GetComponent<T>() : nullptr;
        if (!found) WarnOnce(hit);
        return found;
    }
};

}  // namespace fb
