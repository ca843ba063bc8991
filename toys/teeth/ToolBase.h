#pragma once
// The holder of the three dental tools. A case calls the tool it needs in; the tool follows the
// finger's movement and works on what it touches; when the case is done the tool leaves again.
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "toys/teeth/CaseBase.h"

namespace fb {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace fb

namespace Game_10 {

/// On the holder object; the tools are its children in the order Tool_Khoan, Tool_Mai, Tool_Xi.
/// The holder carries a kinematic Rigidbody, so the tools' trigger colliders report their contacts
/// here. Each tool has a looping AudioSource (its working sound) and a ParticleSystem at its tip.
class ToolBase : public fb::SceneSingleton<ToolBase> {
public:
    // Saved with the object; the scene sets them.
    /// World units the tool moves per pointer pixel and second of the reference frame.
    float _speedMove = 0.0f;
    /// Parking place of the tools, world.
    fb::Vector3 _defaultPos;
    /// Parking rotation of the tools, Euler degrees.
    fb::Vector3 _defaultEuler;
    /// The kind of tool in use.
    ToolType _currentTool = ToolType::Tool_Khoan;

    // Runtime state.
    /// The tool in use, or none.
    fb::Transient<fb::Ref<fb::Transform>> _currentTransTool;
    /// The holder's children, index = ToolType value. Filled on start.
    fb::Transient<std::vector<fb::Ref<fb::Transform>>> toolsTran;
    /// The tool follows the pointer and acts on contacts.
    fb::Transient<bool> isInteractive;
    /// Pointer position of the previous frame, pixels.
    fb::Transient<fb::Vector3> posMouse;

    /// Brings the tool of that kind to posTools, turned to euler, and lets it work on arrival.
    void OnSetup(ToolType toolType, fb::Vector3 posTools, fb::Quaternion euler);
    /// Sends the tool in use back to its parking place.
    void OnComplete();
    /// The sound setting changed to soundOn: the working sound of the tool at work follows it.
    void OnSoundSetting(bool soundOn);

    /// The working sound and effect of the tool in use, or null.
    fb::AudioSource* CurrentAudio() const;
    fb::ParticleSystem* CurrentEffect() const;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(fb::Collider& other) override;
    void OnTriggerStay(fb::Collider& other) override;

private:
    void FillTools();
    void Work();
    /// Where the tool works: the drag keeps it within reach of this point.
    fb::Transient<fb::Vector3> workPos_;
    /// Seconds since the tool last touched an "Item"; large when it never did.
    fb::Transient<float> sinceContact_;
    /// How busy the tool looks and sounds, 0 (idle) .. 1 (grinding), eased.
    fb::Transient<float> busy_;
};

}  // namespace Game_10
