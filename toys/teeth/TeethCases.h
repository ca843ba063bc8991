#pragma once
// The dental cases of the teeth-care toy. Each sits on one child of the teeth controller, which
// holds the things to treat as its children (tagged "Item", with colliders the tools can touch).
// A case flies the camera to its close-up, then calls in its tool, and watches its objects:
//   Teeth_Case_1  three named lumps       done when each has local scale x <= 0.45
//   Teeth_Case_2  every child (stains)    done when each has local scale x <= 0.45
//   Teeth_Case_3  every child (bits)      done when no child's rigid body is kinematic any more
//   Teeth_Case_4  every child (decay)     done when each has local scale x <= 0.3
//   Teeth_Case_5  nothing                 never done
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "toys/teeth/CaseBase.h"

namespace fb {
class Rigidbody;
}

namespace Game_10 {

/// Three lumps ground down to 0.45 of their width; the camera keeps its rotation.
class Teeth_Case_1 : public fb::Component, public ICaseBase {
public:
    // Saved with the object.
    /// Close-up camera position, world.
    fb::Vector3 posCamera;
    /// Where the tool works, world, and its rotation there (Euler degrees).
    fb::Vector3 posTools;
    fb::Vector3 eulerTools;
    /// The three lumps.
    fb::Ref<fb::Transform> _obj_1, _obj_2, _obj_3;
    /// The lumps' local scales on creation.
    fb::Transient<fb::Vector3> lossyScale_1, lossyScale_2, lossyScale_3;
    fb::Transient<bool> isComplete;

    bool OnComplete() override { return isComplete; }
    void OnReset() override;
    void OnSetup(CaseBaseParam param) override;
    void OnUpdate() override;
    void Awake() override;
};

/// Shrink goal over every child, reset to scale (1, 1, 1): the base of cases 2 and 4.
class ShrinkCase : public fb::Component, public ICaseBase {
public:
    // Saved with the object.
    fb::Vector3 posCamera;
    fb::Vector3 eulerCamera;
    fb::Vector3 posTools;
    fb::Vector3 eulerTools;
    /// The case's children in order, taken on creation.
    fb::Transient<std::vector<fb::Ref<fb::Transform>>> childTrans;
    fb::Transient<bool> isComplete;

    bool OnComplete() override { return isComplete; }
    void OnReset() override;
    void OnSetup(CaseBaseParam param) override;
    void OnUpdate() override;
    void Awake() override;

protected:
    explicit ShrinkCase(float threshold) : threshold_(threshold) {}

private:
    float threshold_;
};

/// Stains ground down to 0.45 of their width.
class Teeth_Case_2 : public ShrinkCase {
public:
    Teeth_Case_2() : ShrinkCase(0.45f) {}
};

/// Bits knocked loose: done once none of them is held any more; reset hangs them back in place.
class Teeth_Case_3 : public fb::Component, public ICaseBase {
public:
    // Saved with the object.
    fb::Vector3 posCamera;
    fb::Vector3 eulerCamera;
    fb::Vector3 posTools;
    fb::Vector3 eulerTools;
    fb::Transient<bool> isComplete;
    /// The children's rigid bodies and world positions, in child order, taken on creation.
    fb::Transient<std::vector<fb::Ref<fb::Rigidbody>>> childTrans;
    fb::Transient<std::vector<fb::Vector3>> defaultChildPos;

    bool OnComplete() override { return isComplete; }
    void OnReset() override;
    void OnSetup(CaseBaseParam param) override;
    void OnUpdate() override;
    void Awake() override;

private:
    /// The children's rotations on creation: a knocked bit tumbles, and hangs straight again after.
    fb::Transient<std::vector<fb::Quaternion>> defaultChildRot_;
};

/// Decay drilled down to 0.3 of its width.
class Teeth_Case_4 : public ShrinkCase {
public:
    Teeth_Case_4() : ShrinkCase(0.3f) {}
};

/// The empty case: nothing to set up, treat or reset, and never done.
class Teeth_Case_5 : public fb::Component, public ICaseBase {
public:
    bool OnComplete() override { return false; }
    void OnReset() override {}
    void OnSetup(CaseBaseParam) override {}
    void OnUpdate() override {}
};

}  // namespace Game_10
