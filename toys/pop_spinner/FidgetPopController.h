#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "toys/kit/PointerPick.h"
#include "toys/pop_spinner/PopCon.h"

namespace fb::Game_6 {

/// The spinner itself: lives on the object that spins and turns, with every cell below it.
/// Manual mode: a press on a cell pops cells as the finger drags, a press beside them spins the
/// toy. Auto mode: cells pop under a held finger and the toy turns over by itself once all are done.
class FidgetPopController : public SceneSingleton<FidgetPopController> {
public:
    /// Local x (canvas units) the help hand slides to, and the seconds one slide takes.
    static constexpr float kHandEndX = 218.0f, kHandSlide = 1.5f;
    /// Seconds the help panel takes to fade in or out.
    static constexpr float kHelpFade = 0.5f;
    /// Seconds of an automatic half turn.
    static constexpr float kTurnDuration = 0.25f;

    // Editor values.
    /// Maximum distance of the pointer pick, world units.
    float _rangeCheck = 100.0f;
    /// Layers the pick may hit (the cells).
    int _layerCheck = Physics::DefaultRaycastLayers;
    Ref<Camera> _mainCamera;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> clipClick;
    /// Degrees per pixel of horizontal drag per second of frame time.
    float speedRotate = 20.0f;

    // Working state.
    Ray _ray;
    RaycastHit _raycastHit;
    Ref<Transform> _camPos;
    Ref<Transform> _currentActive;
    /// Pointer position of the previous spin step, screen pixels.
    Vector3 mousePos;
    std::vector<Ref<PopCon>> poppops;
    /// The current press began on a cell: dragging pops instead of spinning.
    bool isInteractive = false;
    /// Input is read; off during an automatic half turn.
    bool canInteractive = true;
    /// Editor value: auto mode (true) or manual mode (false).
    bool _autoRotate = false;
    /// Automatic half turns so far, for their direction.
    int number = -1;
    Ref<CanvasGroup> _canvasHelp;
    Ref<RectTransform> _rectHand;
    bool isShowHelp = false;
    /// Distinct names of the cells pushed so far (manual mode).
    std::vector<std::string> popClicked;

    /// Completion of every cell effect: in auto mode, the half turn once every cell is done.
    void Func_AutoRotate();
    /// Every cell counts as not done again.
    void OnReset();
    /// Colour button handler: every cell takes the image's colour.
    void SelectColor(const Image& image);
    /// The click of a cell, overlapping the ones still sounding.
    void PlayAudio();

    void Start() override;
    void Update() override;

private:
    void UserInput();
    void Rotate();
    void Func_ShowHelp(const std::string& nameStr);
    /// Picks a cell under the pointer; null when the ray meets none.
    PopCon* PickCell();

    PointerPick<PopCon> pick_{{"Pop spinner", "PopCon", "keep _layerCheck to the cells' layer."}};
};

}  // namespace fb::Game_6
