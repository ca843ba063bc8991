/*
 * Runs the raycast behind each pick and logs a hit that lacks the wanted component.
 */
#include "toys/kit/PointerPick.h"

#include "engine/log/Log.h"
#include "engine/physics/Physics.h"

namespace fb {

RaycastHit PointerPickBase::Cast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit hit;
    // A miss hands back a cleared hit, whatever the raycast left in it.
    if (!Physics::Raycast(ray, hit, maxDistance, layerMask)) hit = {};
    return hit;
}

void PointerPickBase::WarnOnce(const RaycastHit& hit) {
    if (warned_ || warning_.toy.empty()) return;
    warned_ = true;
    const std::string name = hit.gameObject ? hit.gameObject->name : "(no object)";
    Log::Warning(warning_.toy + " pick hit '" + name + "', which has no " + warning_.component + "; " + warning_.fix);
}

}  // namespace fb
