#pragma once
// The candy-crushing toy: three or four random candies drop onto a stone board and one tool,
// picked at random, strikes by itself (a swinging hammer or a pounding pestle) while the player
// drags it about. Each whole candy a stroke meets shatters and counts; when the last one breaks
// the tool stops and a Next panel fades in, and Next clears the board for a new turn.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"
#include "kits/hull/Hull.h"
#include "toys/candy/ITool.h"

namespace fb {
class AudioClip;
class AudioSource;
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace fb

namespace Game_15 {

/// Runs the turns, reads the drags and plays the tools' and the candies' sounds.
class CrushingController : public fb::SceneSingleton<CrushingController> {
public:
    // Editor values (the scene sets them), except _currentTools, mousePosition and numberTotal.
    /// Plays the tool and crack sounds.
    fb::Ref<fb::AudioSource> _audioSource;
    /// The Next panel with its button; hidden and not interactable at start.
    fb::Ref<fb::CanvasGroup> canvasGroup;
    /// A stroke landing.
    std::shared_ptr<fb::AudioClip> clipTool;
    /// A whole candy being hit.
    std::shared_ptr<fb::AudioClip> clipCrack;
    /// More takes of the crack; each crack plays one of clipCrack and these at random, so a
    /// stroke that breaks several candies does not sound like one sample doubled.
    std::vector<std::shared_ptr<fb::AudioClip>> clipCrackVariants;
    /// Tool movement per pointer pixel and second; each step is scaled by the nominal frame time
    /// (1 / the target frame rate), so the tool keeps with the finger however long a frame takes.
    float speedMove = 0.0f;
    /// The tool of this turn.
    fb::Ref<ITool> _currentTools;
    /// The tool objects, each with an ITool component.
    std::vector<fb::Ref<fb::GameObject>> tools;
    /// Parent of the candies of a turn (and of their pieces).
    fb::Ref<fb::Transform> candyParent;
    /// Candy templates (inactive objects).
    std::vector<fb::Ref<fb::GameObject>> _candyPrefabs;
    /// Pointer position (screen pixels) of the previous frame.
    fb::Vector3 mousePosition;
    /// Whole candies left this turn.
    int numberTotal = 0;

    int NumberTotal() const { return numberTotal; }
    /// Stores the count; at 0 or less the Next panel fades in (0.5 s) and then takes presses.
    void SetNumberTotal(int value);

    /// The Next button: clears the candies, fades the panel out, then starts a new turn.
    void Click_Btn_Next();
    /// Play clipTool / clipCrack once on _audioSource (overlapping). Callers ask the sound setting.
    void PlaySoundTool();
    void PlaySoundCrack();

    /// Exits the present tool and sets up a random one.
    void SetupTool();
    /// Lays out 3 or 4 random candies above the board.
    void SetUpCandy();

    void Start() override;
    void Update() override;

private:
    // One hull per template, built on first use: each candy splits its own copy of it.
    fb::Transient<std::vector<std::shared_ptr<fb::Hull>>> hulls_;
};

}  // namespace Game_15
