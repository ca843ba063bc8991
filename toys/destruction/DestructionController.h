#pragma once
// The destruction shooter: one structure, picked at random from templates, stands on the stage.
// A tap on it fires a ball from the shooter toward the tapped point; a drag that begins beside it
// swings the camera round the stage. Each ball shrinks away 1 s after its shot and waits in a pool
// for the next one. The reset button puts up a new structure once a ball has been fired and 1 s
// has passed since the last shot.
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "kits/destruction/Structure.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace fb

namespace Game_20 {

/// The structures' sounds and dust: breaks and landings, thinned out so a collapse does not turn
/// into noise or fog.
class DestructionVoice : public fb::Component {
public:
    // Saved with the object; set by the scene.
    fb::Ref<fb::AudioSource> audioSource;
    /// Puffs a little dust of the substance where a joint breaks; moved there for each puff.
    fb::Ref<fb::ParticleSystem> dust;
    std::shared_ptr<fb::AudioClip> clipShot, clipBreakBrick, clipBreakStone, clipBreakWood, clipBreakGlass, clipImpact,
        clipRebuild;
    /// At most this many sounds start per 0.1 s.
    int voicesPerTick = 3;

    void Shot();
    void Rebuilt();
    void OnBreak(const fb::Destruction::BreakEvent& e);
    void OnImpact(const fb::Destruction::ImpactEvent& e);

    void Update() override;

private:
    void Play(const std::shared_ptr<fb::AudioClip>& clip, float volume);
    fb::Transient<int> started_, puffs_;
    fb::Transient<float> tick_;
};

/// On the shooter, whose world position is the firing point.
class DestructionController : public fb::Component {
public:
    // Saved with the object; the scene sets the editor values.
    /// Strength of the firing force (N, over one physics step).
    float dameInput = 100.0f;
    /// Reach of the aiming pick.
    float _rangeCheck = 0.0f;
    /// Layers that can be aimed at.
    int _layerCheck = 0;
    /// Camera swing: degrees per screen pixel of drag per second of frame time.
    float speedRotate = 0.0f;
    fb::Ref<fb::Camera> _mainCamera;
    /// The camera's parent, turned about world y to swing the camera. Taken on start.
    fb::Ref<fb::Transform> _parentCamera;
    /// The present drag swings the camera.
    bool isRotate = false;
    /// Pointer position (screen pixels) at the previous step.
    fb::Vector3 mousePosition;
    /// The structure templates (inactive objects).
    std::vector<fb::Ref<fb::GameObject>> m_listDestroy;
    /// The structure now on the stage.
    fb::Ref<fb::GameObject> _currentInstance;
    /// The ball template (inactive), with a DestructionBody.
    fb::Ref<fb::GameObject> _bulletObj;
    /// Inactive balls ready for reuse, first in first out.
    std::vector<fb::Ref<fb::GameObject>> pools;
    /// Seconds a ball flies before it is recalled.
    float wait = 1.0f;
    /// Seconds until the reset button works again; counts down every frame while not negative.
    float timeClick = 1.0f;
    /// A ball has been fired since the last reset.
    bool isShoot = false;

    /// The reset button: a new structure, once a ball was fired and the cool-down has passed.
    void OnClickReset();
    /// The per-frame input step.
    void UserInput();

    void Start() override;
    void Update() override;

private:
    void Spawn();
    fb::GameObject* TakeBall(fb::Vector3 position);
    fb::Routine Recall(fb::Ref<fb::GameObject> ball);
    fb::PointerPick<fb::Destruction::Fragment> pick_{
        fb::PickWarning{"Destruction", "Fragment", "keep only structures on the aimable layers."}};
};

}  // namespace Game_20
