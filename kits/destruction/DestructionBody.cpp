/*
 * Looks up the object's Rigidbody on each call and, from Awake, switches it to continuous
 * collision detection; a missing body is logged at the first lookup and skipped in silence after
 * that.
 */
#include "kits/destruction/DestructionBody.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace fb::Destruction {

Rigidbody* DestructionBody::physicsData() const {
    auto* body = GetComponent<Rigidbody>();
    if (!body && !warned_.value) {
        const_cast<DestructionBody*>(this)->warned_ = true;
        Log::Warning("DestructionBody on '" + name() + "' has no Rigidbody; add one to the object.");
    }
    return body;
}

void DestructionBody::Awake() {
    if (Rigidbody* body = physicsData()) body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
}

}  // namespace fb::Destruction
