#pragma once
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class AudioClip;
class AudioSource;
class Collider;
class Transform;
}  // namespace fb

namespace Game_5 {

/// The tweezers: their two jaws snap shut and open again when the tip meets a seed ("Item").
class Tool_2_Script : public fb::Component {
public:
    /// A snap is running; a new one waits until the left jaw is open again.
    bool isChange = false;
    /// The jaws, turned about their hinge.
    fb::Ref<fb::Transform> _right;
    fb::Ref<fb::Transform> _left;
    /// Each jaw's closed local rotation, Euler angles in degrees.
    fb::Vector3 _effectVectorRight;
    fb::Vector3 _effectVectorLeft;
    /// The click of the jaws meeting; plays when sound is on. Either may be none.
    fb::Ref<fb::AudioSource> audioSource;
    std::shared_ptr<fb::AudioClip> clipSnap;

    /// Shuts both jaws over 0.1 s and opens them again over 0.1 s.
    void Snap();

    void OnTriggerEnter(fb::Collider& other) override;
};

}  // namespace Game_5
