#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace fb::Game_19 {

class Corn;

/// On the ear's root: slides the ear in wrapped in its leaf, blows the leaf away, then pops every
/// kernel in a box around the point the finger rubs. When the last one has popped it waits a
/// second and starts over with a full ear.
class CornController : public Component {
public:
    /// Seconds between the last pop and the full ear sliding in again.
    static constexpr float kRestartDelay = 1.0f;

    // Editor values.
    /// Layers of the kernels, for the popping box.
    int _layerCheck = Physics::AllLayers;
    /// Maximum distance of the pointer ray.
    float _rangeCheck = 100.0f;
    /// Where the ear enters from and where the leaf flies to (world).
    Vector3 _starPos;
    /// Where the ear stands during play (world).
    Vector3 _defaultPos;
    /// Half size of the popping box around the touched point.
    Vector3 _halfBox{0.3f, 0.3f, 0.3f};
    /// Plays its own clip once per popped kernel.
    Ref<AudioSource> _audioSource;
    /// The leaf wrapped round the ear; its local place is restored at each reset.
    Ref<Transform> _trans_Leaf;
    Ref<Camera> _mainCamera;
    /// Every kernel.
    std::vector<Ref<Corn>> _corns;
    /// Pop sounds to vary the kernels by: each pop makes one of them the source's clip. Empty
    /// keeps the source's clip as it is.
    std::vector<std::shared_ptr<AudioClip>> _popClips;
    /// Played once as the leaf flies off (when the sound setting is on); none for silence.
    std::shared_ptr<AudioClip> _clipLeaf;

    /// The leaf's local position on the ear, taken on start.
    Vector3 _localPos_Leaf;
    /// Kernels not yet popped.
    int numberTotal = 0;
    /// The last pointer ray's hit.
    RaycastHit _raycasthit;
    /// Play is open: the pointer is read.
    bool isStart = false;

    /// Every kernel back, the count full, and the intro again; play stays closed until it ends.
    void OnReset();

    void Start() override;
    void Update() override;

private:
    Routine Intro();
    Routine RestartLater();
    void UserInput();
    void PlayPop();

    Vector3 leafAngles_;
    /// Colliders of one frame's popping box; kept so a busy frame allocates nothing.
    Transient<std::vector<Collider*>> found_;
    RoutineHandle intro_, restart_;
    bool warnedNoSource_ = false;
};

}  // namespace fb::Game_19
