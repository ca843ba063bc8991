#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace fb::Game_14 {

class FillInstance;

/// Shows one shape at a time and presses its blocks under the held finger, one a frame; the last
/// block swaps the shape for a random one.
class FillAllScript : public Component {
public:
    // Editor values.
    /// Maximum distance of the pointer pick.
    float _rangeCheck = 100.0f;
    int _layerCheck = Physics::DefaultRaycastLayers;
    Ref<Camera> _mainCamera;
    Ref<AudioSource> _audioSoure;
    std::shared_ptr<AudioClip> _clipClick;
    std::vector<FillInstance*> _fillInstances;

    Ray _ray;
    RaycastHit _raycastHit;
    FillInstance* _currentFill = nullptr;

    /// Hides the shape shown (restored) and shows a random one, possibly the same again.
    void ChooseShape();

protected:
    void Start() override { ChooseShape(); }
    void Update() override;

private:
    void Press();
};

}  // namespace fb::Game_14
