#pragma once
// The shredder toy: a shredding machine with turning blade rollers and one object waiting at a
// start point. A press on the object flies it to the drag point in 0.2 s; then it follows the
// finger over the machine, tumbling, and drops on release. Dropped into the machine's middle zone
// onto the blades it breaks with a crunch, its pieces break again on the blades they meet, and
// 5 s after the first break the machine is emptied and a new object waits.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "kits/hull/Hull.h"
#include "toys/breakable/DemolitionSounds.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Transform;
}  // namespace fb

namespace Game_12 {

class ShredObject;

/// Spawning, picking, dragging, releasing, the reset and the demolition sound.
class ShreddingController : public fb::SceneSingleton<ShreddingController>, public fb::Breakable::DemolitionSounds {
public:
    /// The scene's controller (DemolitionSounds::Instance finds any demolition sounds).
    using fb::SceneSingleton<ShreddingController>::Instance;

    // Editor values; the scene sets them.
    /// Plays the demolition sounds.
    fb::Ref<fb::AudioSource> _audioSource;
    /// Camera of the pointer ray pick.
    fb::Ref<fb::Camera> _mainCamera;
    /// Maximum distance of the pick ray, world units.
    float _rangeCheck = fb::Physics::Infinity;
    /// Layers that can be picked.
    int _layerCheck = fb::Physics::DefaultRaycastLayers;
    /// Parent of the spawned object and of all its pieces.
    fb::Ref<fb::Transform> _parentTrans;
    /// Drag speed: world units per screen pixel per second.
    float speedMove = 0.0f;
    /// Where a new object waits.
    fb::Ref<fb::Transform> pointStart;
    /// Where a picked object flies to before dragging starts.
    fb::Ref<fb::Transform> pointDragDefault;
    /// Lower corner of the drag area: its world x and z are the minimums.
    fb::Ref<fb::Transform> pointBotLeft;
    /// Upper corner of the drag area: its world x and z are the maximums.
    fb::Ref<fb::Transform> pointTopRight;
    /// The shreddable object templates (inactive objects) to pick from.
    std::vector<fb::Ref<fb::GameObject>> shreddingObjs;

    // State.
    /// The object being held, if any.
    fb::Ref<fb::Transform> _currentShred;
    /// The held object has arrived at the drag point and follows the finger.
    bool isDrag = false;
    /// Pointer position (screen pixels) at the previous drag step.
    fb::Vector3 mousePosition;
    /// Tumble applied every frame while dragging: degrees per frame about the world axes.
    fb::Vector3 rotationVector;
    /// A reset is pending; set by ShredObject. Not saved with the scene.
    fb::Transient<bool> IsReset;

    /// Plays clip once at volume (0..1) on _audioSource, overlapping, when sound is on.
    void PlaySoundEffect(const std::shared_ptr<fb::AudioClip>& clip, float volume) override;
    /// For a reset button: a new object in 5 s, whether or not a reset is pending.
    void OnReset();
    /// Waits t seconds, clears IsReset and spawns a new object.
    fb::Routine ResetRoutine(float t);
    /// Destroys everything under _parentTrans and clones a random template at pointStart.
    void Spawn();

    void Start() override;
    void Update() override;

private:
    void Pick();
    void Drag();
    void Release();

    // One hull per template, built on its first spawn: every copy splits its own copy of it.
    fb::Transient<std::vector<std::shared_ptr<fb::Hull>>> hulls_;
    fb::PointerPick<ShredObject> pick_{
        {"Shredder", "ShredObject", "keep _layerCheck to the shreddable objects' layer."}};
};

}  // namespace Game_12
