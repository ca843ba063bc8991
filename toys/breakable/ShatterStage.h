#pragma once
// The Shatter scene's play: a tap on a breakable object shatters it at the tapped point (a tap on
// a piece of the last generation only makes it hop); each stand grows a fresh object back once the
// pieces of its last one have settled.
#include <memory>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "toys/breakable/DemolitionSounds.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/kit/PointerPick.h"

namespace fb::Breakable {

/// Reads taps and plays the demolition sounds of the scene.
class ShatterStage : public SceneSingleton<ShatterStage>, public DemolitionSounds {
public:
    // Editor values.
    Ref<Camera> mainCamera;
    /// Maximum distance of the pointer pick, world units.
    float rangeCheck = 100.0f;
    /// Layers the pick may hit (the breakables').
    int layerCheck = Physics::DefaultRaycastLayers;
    Ref<AudioSource> audioSource;
    /// Velocity (m/s) a tapped object gets before it breaks; ShatterTool scales it by speedForce
    /// into the pieces' push.
    Vector3 tapLift{0, 0.16f, 0};
    /// Largest turn (rad/s) about a random level axis a tapped object gets, so the pieces part.
    float tapTurn = 0.3f;
    /// Velocity (m/s) of a tapped piece of the last generation, which no longer breaks.
    Vector3 hop{0, 2.2f, 0};

    void Update() override;
    void PlaySoundEffect(const std::shared_ptr<AudioClip>& clip, float volume) override;

private:
    PointerPick<ShatterTool> pick_{{"Shatter", "ShatterTool", "keep layerCheck to the breakables' layer."}};
};

/// Holds one breakable object: when the object has broken and its pieces have settled (or after
/// `maxWait`), removes the pieces and grows a fresh copy of `prototype` in its place.
class BreakableStand : public Component {
public:
    // Editor values.
    /// An inactive object to copy; its copies take its name, so each starts as a first generation.
    Ref<GameObject> prototype;
    /// Pieces slower than this (m/s, and rad/s ÷ 4) count as settled.
    float settleSpeed = 0.12f;
    /// How long every piece must have been settled, seconds.
    float settleTime = 0.6f;
    /// The longest a broken object waits to come back, seconds after its last break.
    float maxWait = 3.0f;
    /// Pieces that fell below this world height are removed at once.
    float floorY = -3.0f;
    /// Seconds the fresh object takes to grow in.
    float growTime = 0.35f;

    void Start() override;
    void Update() override;

    /// Removes what is on the stand and grows a fresh object.
    void Renew();

private:
    Transient<float> settled_;
    Transient<float> waited_;
    Transient<int> lastCount_;
    // Built from the prototype's mesh on the first Renew; shared by the clones of this stand.
    Transient<std::shared_ptr<Hull>> hull_;
};

}  // namespace fb::Breakable
