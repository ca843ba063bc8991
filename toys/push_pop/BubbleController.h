#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class Transform;
}  // namespace fb

namespace Game_1 {

class Bubble;

/// Reads the touches, pushes the touched cell, leans the sheets towards the touch, turns the sheet
/// over once every cell is pushed and swaps sheets for the buttons. The lean: a touch pulls the
/// look target, on a damped spring, to where the sheets face a few degrees towards the touched
/// side, for a moment; then the spring lets it swing back to rest.
class BubbleController : public fb::SceneSingleton<BubbleController> {
public:
    /// Maximum distance of the pointer ray pick, world units.
    float _rangeCheck = 100.0f;
    /// Layers the ray may hit (the cells).
    int _layerCheck = ~0;
    fb::Ref<fb::Camera> mainCamera;
    /// The camera's transform, read by the cells' side test (set on start).
    fb::Ref<fb::Transform> _tranCam;
    std::shared_ptr<fb::AudioClip> _audioClip;
    fb::Ref<fb::AudioSource> _audioSource;
    /// Cells of the active sheet, in child order.
    std::vector<fb::Ref<Bubble>> _bubbles;
    /// The active sheet.
    fb::Ref<fb::GameObject> _currentFidgetBubble;
    /// The look target that the sheets' parent faces.
    fb::Ref<fb::Transform> _lookTran;
    /// Common parent of the sheets (set on start).
    fb::Ref<fb::Transform> _parent;
    /// Rest position of the look target, world space (set on start).
    fb::Vector3 posStart;
    /// Direction of the next half turn; its sign flips before every turn.
    int number = 1;
    /// Touches are read only while true (false during a half turn).
    bool canInteractive = true;
    /// Degrees the sheets' parent is pulled to turn towards a touch; the spring reaches about
    /// nine tenths of it.
    float leanAngle = 7.5f;
    /// Distance of a touch from the parent's middle (world units) from which it gets the whole
    /// lean; nearer touches lean less, one in the very middle not at all.
    float leanReach = 0.6f;
    /// The lean's spring: natural frequency in hertz and damping ratio (below 1 it swings a
    /// little past rest once before it settles).
    float leanFrequency = 2.2f;
    float leanDamping = 0.5f;
    /// Seconds a touch holds the spring's pull on the lean before letting it swing back.
    float leanHold = 0.12f;

    /// Plays the click once, overlapping.
    void PlayAudio();
    /// Sheet button handler: shows fidgetChange instead of the current sheet.
    void Button_ChangeFidget(fb::GameObject* fidgetChange);

    void Start() override;
    void Update() override;

private:
    void UserInput();
    void RaycastInput(fb::Vector3 pos);
    fb::Routine ChangePos(fb::Vector3 pos);
    /// One frame of the lean spring: the look target heads for posStart + goal.
    void StepLean(fb::Vector3 goal, float dt);
    void OnReset(std::string nameCheck);
    void CollectBubbles();

    fb::PointerPick<Bubble> pick_{{"Push-pop", "Bubble", "check _layerCheck."}};
    /// The look target's velocity on the lean spring (world units per second); it outlives
    /// ChangePos, so a touch that restarts the routine carries the swing on smoothly.
    fb::Vector3 leanVelocity_;
};

}  // namespace Game_1
