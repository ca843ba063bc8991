#pragma once
// The seed-removal toy: a cut fruit full of seeds and a hand tool that follows the finger. Every
// seed the tool touches drops out; when the last one is out the fruit slides away and another
// (never the same one twice running) slides in, with one of the two tools picked at random.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"

namespace fb {
class AudioClip;
class AudioSource;
class Transform;
}  // namespace fb

namespace Game_5 {

/// Moves the tool with the finger, plays the seed sound and changes fruits.
class SeedRemoveController : public fb::SceneSingleton<SeedRemoveController> {
public:
    /// The tool in use; the first tool once the scene starts.
    fb::Ref<fb::Transform> _currentTool;
    /// The fruit on stage.
    fb::Ref<fb::Transform> _currentFruit;
    /// Pointer position of the previous frame, pixels.
    fb::Vector3 posMouse;
    fb::Ref<fb::AudioSource> audioSource;
    /// A seed dropping out.
    std::shared_ptr<fb::AudioClip> clipRemove;
    fb::Ref<fb::Transform> _trans_Tool_1;
    fb::Ref<fb::Transform> _trans_Tool_2;
    /// Tool movement per pointer movement: 1 keeps the tool under the finger, whatever the frame
    /// rate and the window size.
    float _speedMove = 1.0f;
    /// Where a finished fruit slides to, and where it then waits (world).
    fb::Vector3 _leftVector;
    fb::Vector3 _rightVector;
    /// The fruits waiting off stage.
    std::vector<fb::Ref<fb::Transform>> fruits;
    /// The area the tool's tip may reach (world x and y), so it never leaves the view.
    fb::Vector3 toolMin{-1e9f, -1e9f, 0.0f};
    fb::Vector3 toolMax{1e9f, 1e9f, 0.0f};

    /// Sends the fruit on stage away and brings the next one.
    void OnReset();
    /// Plays clipRemove once, over whatever still sounds. The caller asks the sound setting.
    void PlaySound();
    /// A fruit change is under way (the old fruit is sliding out).
    bool changing() const { return changing_; }

    void Start() override;
    void Update() override;

private:
    void FinishChange(fb::Ref<fb::Transform> next);

    bool changing_ = false;
};

}  // namespace Game_5
