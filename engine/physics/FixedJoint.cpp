/*
 * Forwards the joint's life cycle and setting changes to the physics world, which does the actual
 * holding; the component itself stores the settings.
 */
#include "engine/physics/FixedJoint.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace fb {

FixedJoint::~FixedJoint() {
    if (proxy_.value) physics_detail::JointDestroyed(*this);
}

void FixedJoint::SetBreakImpulse(float impulse) {
    // The negated test rejects NaN along with zero and negatives, and the previous threshold stays
    // in force. Infinity passes.
    if (!(impulse > 0)) {
        Log::Warning("FixedJoint on '" + name() + "' ignored a break impulse that is not above 0.");
        return;
    }
    breakImpulse_ = impulse;
    physics_detail::JointChanged(*this);
}

void FixedJoint::SetEnableCollision(bool enable) {
    if (enable == enableCollision_) return;
    enableCollision_ = enable;
    physics_detail::JointChanged(*this);
}

bool FixedJoint::holding() const { return physics_detail::JointHolding(*this); }

void FixedJoint::OnEnable() { physics_detail::JointEnabled(*this); }

void FixedJoint::OnDisable() { physics_detail::JointDisabled(*this); }

}  // namespace fb
