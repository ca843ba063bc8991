#pragma once
// The darts toy: one dart thrown at a board by a swipe. The swipe's height sets the throw's
// strength, its slant turns the dart left or right by up to 15 degrees, and a long upward swipe
// also lifts its nose. The next swipe puts the dart back at its start and throws again.
#include <memory>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class AudioClip;
class AudioSource;
class Rigidbody;
class Transform;
}  // namespace fb

namespace fb::Game_3 {

class Dart;

/// Reads the swipes, aims the dart and launches it.
class DartController : public SceneSingleton<DartController> {
public:
    /// The largest slant of a throw from straight ahead, degrees.
    static constexpr float kMaxSlant = 15.0f;
    /// An upward swipe of at least 1 / kLiftShare of the screen height lifts the nose.
    static constexpr float kLiftShare = 4.5f;

    // Saved with the object; the scene sets them.
    /// The dart (carries the Dart component and the rigid body).
    Ref<Transform> dartTransform;
    /// Plays the hit sound.
    Ref<AudioSource> audioSource;
    /// The hit sound.
    std::shared_ptr<AudioClip> clipDart;
    /// The dart's rigid body. Set on start.
    Ref<Rigidbody> rigid;
    /// The dart's start position, world.
    Vector3 posStart;
    /// The dart's start rotation, Euler angles in degrees.
    Vector3 eulerStart;
    /// A throw is in the air.
    bool isFly = false;
    /// Factor from the swipe's height (pixels) to the force (per second of frame time).
    float speed = 1.0f;
    /// Degrees of turn about world x per unit of a long upward swipe; a positive turn lowers the
    /// nose, so a lift is a negative value.
    float speedRotateX = 0.0f;
    /// The last swipe: release minus press position, pixels.
    Vector3 rangeInput;
    /// Largest throw force.
    float maxForce = 0.0f;
    /// Smallest throw force.
    float minForce = 0.0f;
    /// Pointer position at the last press, pixels.
    Vector3 posInput;
    /// Screen height in pixels. Set on start.
    float currentHeight = 0.0f;

    bool IsFly() const { return isFly; }
    void SetIsFly(bool fly) { isFly = fly; }

    /// Plays clipDart once, overlapping. The caller asks the sound setting.
    void PlayAudio();
    /// Resets the dart and throws it along rangeInput; a downward swipe during a flight is ignored.
    void OnDrag_Dart();

    void Start() override;
    void Update() override;

private:
    bool warnedHeight_ = false;
};

}  // namespace fb::Game_3
