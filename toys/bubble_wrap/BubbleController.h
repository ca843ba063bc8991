#pragma once
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "toys/kit/PointerPick.h"

namespace fb::Game_21 {

class Bubble;

/// Reads the pointer: while it is held, the bubble under it (one pick per frame) pops.
class BubbleController : public SceneSingleton<BubbleController> {
public:
    // Editor values.
    Ref<Camera> mainCamera;
    /// Maximum distance of the pointer pick, world units.
    float rangeCheck = 100.0f;
    /// Layers the pick may hit (the bubbles' box colliders).
    int layerCheck = Physics::DefaultRaycastLayers;
    Ref<AudioSource> audioSource;
    /// The pop sounds; each pop picks one at random.
    std::vector<std::shared_ptr<AudioClip>> audioClick;

    /// Plays one of the clicks, overlapping the ones still sounding.
    void PlayAudio();

    void Update() override;

private:
    void UserInput();

    PointerPick<Bubble> pick_{{"Bubble wrap", "Bubble", "keep layerCheck to the bubbles' layer."}};
    bool warnedNoClips_ = false;
};

}  // namespace fb::Game_21
