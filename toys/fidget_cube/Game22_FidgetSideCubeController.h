#pragma once
// The fidget cube: a cube whose faces carry small controls. A press on a control works it until
// the finger lifts; a drag that starts anywhere off the controls turns the whole cube. Controls
// on faces turned away are not picked through the body: a press there turns the cube too.
#include <memory>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "toys/fidget_cube/IButtonFidget.h"
#include "toys/kit/PointerPick.h"

namespace fb::Game_22 {

class Game22_FidgetSideCubeController : public SceneSingleton<Game22_FidgetSideCubeController> {
public:
    // Editor values, saved with the object.
    /// Plays the controls' clips, overlapping.
    Ref<AudioSource> _audioSource;
    /// The camera the pointer ray starts from.
    Ref<Camera> _mainCamera;
    /// The cube, turned by dragging.
    Ref<Transform> _fidget;
    /// Degrees of cube rotation per screen pixel of drag.
    float _speedRotate = 0.3f;
    /// Maximum distance of the pick ray, world units.
    float _rangeCheck = 100.0f;
    /// Layers that can be picked: the controls' only, so the cube's body turns the cube.
    int _layerCheck = Physics::DefaultRaycastLayers;

    /// The present drag turns the cube.
    bool isRotate = false;
    /// Pointer position (screen pixels) at the previous step; set on press.
    Vector3 _currentInput;
    /// The control pressed by the present touch, if any.
    Ref<IButtonFidget> _currentBtn;

    /// Plays the clip once on _audioSource when the sound setting is on; else nothing.
    void PlaySound(std::shared_ptr<AudioClip> audioClip);

protected:
    void Update() override;

    /// Whether the face the control stands on (the cube's child it hangs under) is turned towards
    /// the camera; true for an object that is not on the cube.
    bool FacesCamera(const Transform& control) const;

private:
    void Press();

    PointerPick<IButtonFidget> pick_{
        {"FidgetCube", "IButtonFidget control", "tag only the controls \"Item\" and keep the rest off _layerCheck"}};
    bool warnedNoSource_ = false;
};

}  // namespace fb::Game_22
