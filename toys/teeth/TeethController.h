#pragma once
// The teeth-care toy: a cycle of four dental cases on a model of a mouth. Next starts a case: the
// camera flies to its close-up, a tool flies in and the player drags it over the teeth. When the
// case's goal is met the tool leaves, the camera returns, a burst and a finish sound play and the
// Next button pops up for the next case; after the fourth the cycle begins again.
#include <array>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "toys/teeth/CaseBase.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace fb

namespace Game_10 {

/// Its object's children are the cases, in play order.
class TeethController : public fb::Component {
public:
    // Saved with the object; the scene sets the editor values.
    /// Index (0..3) of the case to run next.
    int numberCase = 0;
    /// The finish burst.
    fb::Ref<fb::ParticleSystem> _parEffect;
    /// The toy camera.
    fb::Ref<fb::Camera> _mainCamera;
    /// Overview position of the camera.
    fb::Vector3 defaultPosCamera;
    /// The Next button.
    fb::Ref<fb::Transform> _tranBtnNext;
    /// Plays the finish sound.
    fb::Ref<fb::AudioSource> audioSource;
    std::shared_ptr<fb::AudioClip> clipFinish;

    // Runtime state.
    /// The camera's transform, taken on start.
    fb::Transient<fb::Ref<fb::Transform>> _tranCamera;
    /// The cases and their objects, in the order of the children; set on start.
    fb::Transient<std::array<ICaseBase*, 4>> caseBases;
    fb::Transient<std::array<fb::Ref<fb::GameObject>, 4>> _caseBaseObj;
    /// The running case, or null.
    fb::Transient<ICaseBase*> _currentBase;
    /// The object of the running or last case.
    fb::Transient<fb::Ref<fb::GameObject>> _currentObj;
    /// The Next button may be pressed.
    bool canNext = true;

    /// The Next button's click.
    void OnClickNext();
    /// Starts the case numberCase.
    void OnSetup();
    /// Ends the running case: the tool leaves, the camera returns, then the finish.
    void OnFinish();
    /// The sound-changed hook: runs while the setting still reads its old value.
    void OnSoundChange();

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void ShowNext();
};

}  // namespace Game_10
