#pragma once
// The slicing toy: a knife above a cutting board, a food sliding in under it. Holding a finger
// down lowers the knife; once the blade meets the food it slows to an eighth and the food is cut
// along the blade; the cut-off slice curls away as the knife goes on and drops at the bottom.
// Lifting the finger raises the knife and lets the food slide on for the next slice.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "toys/breakable/KnifeStroke.h"

namespace fb {
class AudioClip;
class AudioSource;
class GameObject;
class Material;
class Transform;
}  // namespace fb

namespace Game_17 {

/// Owns the knife, the food, the input, the sounds and the cut. Its own object carries the
/// trigger collider whose contacts with food ("Item") start the cuts; it moves with the blade.
/// Breakable foods (ShatterToolASMR) follow its knife through KnifeStroke.
class AsmrSlicingController : public fb::SceneSingleton<AsmrSlicingController>, public fb::Breakable::KnifeStroke {
public:
    /// The scene's controller (KnifeStroke::Instance finds any knife).
    using fb::SceneSingleton<AsmrSlicingController>::Instance;

    // Saved with the object; the scene sets every value the code below does not.
    /// Cutting loop, played and paused while the blade is in food.
    fb::Ref<fb::AudioSource> audioSource;
    /// Plays clipEnd.
    fb::Ref<fb::AudioSource> audioSourceEffect;
    /// Played once at the bottom of the stroke.
    std::shared_ptr<fb::AudioClip> clipEnd;
    /// The knife, moved in world space.
    fb::Ref<fb::Transform> _knife;
    /// The blade's edge point: the knife's first child. Set on start.
    fb::Ref<fb::Transform> _pointSlicing;
    /// Knife world position at rest (top of the stroke). Set on start.
    fb::Vector3 _knifePosStart;
    /// Bottom of the stroke: _knifePosStart lowered by 4.35. Set on start.
    fb::Vector3 _knifePosEnd;
    /// Share of the full stroke per second while not cutting.
    float speedChange = 0.0f;
    /// Food sliding speed, world units per second.
    float speedMove = 0.0f;
    /// Food templates (inactive objects) to pick from.
    std::vector<fb::Ref<fb::GameObject>> _slicingObject;
    /// The food instance now on the board.
    fb::Ref<fb::GameObject> _currentObjSlice;
    /// The food may slide.
    bool isMove = false;
    /// The blade has touched the present food: the knife runs at an eighth and the food stays.
    bool isSlice = false;
    /// The stroke reached the bottom; holding on does nothing until the knife is raised.
    bool finishSlice = false;
    /// Stroke progress, clamped to 0..1 where used.
    float timeChange = 0.0f;
    /// A cut has succeeded and its slice is being driven.
    bool _inProgress = false;
    /// The positive-side piece of the last successful cut.
    fb::Ref<fb::GameObject> _slice;
    /// _slice's own material instances (empty before the first cut).
    std::vector<std::shared_ptr<fb::Material>> _materials;
    /// Lowest knife height seen during the present cut, in the food's frame.
    float _pointY = 0.0f;

    /// Removes the present food and brings the next one once the knife is up.
    void OnSetup();
    /// Brings the next food 3 s from now.
    void OnSetUpAfterTime() override;
    fb::Transform* PointSlicing() override { return _pointSlicing.get(); }
    bool FinishSlice() override { return finishSlice; }
    /// Waits 3 s, then OnSetup().
    fb::Routine CallSetUp();
    /// Asks target's sliceable component for a cut along the blade (normal world x).
    void Cut(fb::GameObject& target, int id);
    /// The sound-changed hook: runs while the setting still reads its old value.
    void OnSoundChange();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(fb::Collider& other) override;
    void OnTriggerExit(fb::Collider& other) override;

private:
    void RaiseKnife(bool finishing);
    void Hold();
    void OnCut(bool cut, fb::GameObject* positive);
};

}  // namespace Game_17
