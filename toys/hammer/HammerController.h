#pragma once
// The hammer-and-nails toy: a board with rusty nails standing out of it. A tap on a nail brings
// the hammer down on it three times and drives it in, leaving a clean head and counting it; a tap
// on bare board swings the hammer three times on the wood. When every nail of the board is in,
// the board slides out to the left, a fresh one slides in from the right and the nails stand up
// again at new places.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "toys/kit/PointerPick.h"

namespace fb::Game_4 {

class Rusty;

class HammerController : public SceneSingleton<HammerController> {
public:
    // Fixed world depths of the blow: the hammer raised, and down on the board. A blow moves
    // along +z.
    static constexpr float kRaisedZ = 15.82f, kDownZ = 17.82f;
    /// Seconds of each half of a blow (down, then back up).
    static constexpr float kBlowTime = 0.05f;
    /// Blows of one tap.
    static constexpr int kBlows = 3;
    /// Seconds of the board change.
    static constexpr float kSlideTime = 0.35f;
    // Board x positions: in view, gone out on the left, waiting on the right.
    static constexpr float kBoardInX = 1.659044f, kBoardOutX = -36.874f, kBoardWaitX = 40.192f;
    // Where fresh nails stand: x and y ranges, at this depth.
    static constexpr float kNailMinX = -7.0f, kNailMaxX = 7.0f, kNailMinY = -6.0f, kNailMaxY = 8.0f, kNailZ = 17.0f;

    // Editor values, saved with the object.
    /// Template of the clean nail head left after a nail is driven in (waits inactive).
    Ref<GameObject> _nailTops;
    /// Nail heads put away for reuse (inactive), first out first.
    std::vector<Ref<GameObject>> nailsPools;
    Ref<Camera> mainCamera;
    Ref<Transform> _hammer;
    /// Played on every blow, where it stands (it rides on the hammer's face).
    Ref<ParticleSystem> _parEffect;
    Ref<AudioSource> audioSource;
    /// Blow on bare board.
    std::shared_ptr<AudioClip> audio_Default;
    /// Blows on a nail; entries 0..2 are used, the third entry first (the nail's first blow).
    std::vector<std::shared_ptr<AudioClip>> audioNails;
    /// Shows the counter; not written before the first nail, so it shows the scene's text.
    Ref<Text> numberText;
    /// The board in view and the one waiting off screen. Each has, as its first child, the plank
    /// (not a nail head); nail heads become further children of the board in view.
    Ref<Transform> _currentBG;
    Ref<Transform> _nextBG;
    /// Every rusty nail of the scene.
    std::vector<Ref<Rusty>> _rusties;
    /// From the tapped point to the hammer's position, vertically: the hammer's pivot is its grip,
    /// this far below the middle of its head.
    float yAxis = -2.17f;
    /// A three-blow sequence runs; taps are ignored meanwhile.
    bool isTab = false;
    /// Maximum distance of the pointer pick, world units.
    float rangeCheck = 100.0f;
    /// Layers the pick may hit: the nails and the boards.
    int layerCheck = Physics::DefaultRaycastLayers;

    // Editor values of the look (they move no pick and no count).
    /// Nails of a fresh board stand at least this far apart (centre to centre), so no two heads
    /// overlap; 0 lets them fall anywhere.
    float minNailGap = 2.0f;
    /// The hammer's model under _hammer: tilted back towards the viewer while raised and reaching
    /// down to what it strikes (a nail's head or the wood), so every blow lands on it.
    Ref<Transform> _swing;
    /// The raised hammer is turned this far (degrees) about swingAxis through swingPivot (where the
    /// hand holds it, in _hammer's frame); the blow turns it back to straight.
    float swingTilt = -30.0f;
    Vector3 swingPivot;
    Vector3 swingAxis = Vector3::right();
    /// From the hammer's pivot to its striking face, towards -z.
    float faceOffset = 0.82f;
    /// The front of the board, world z: the hammer's reach on bare wood stops here.
    float boardFaceZ = 21.3f;

    /// Rusty nails hammered in since the scene started.
    int Number() const { return number; }
    /// Stores the count and shows it in numberText.
    void SetNumber(int value);
    /// Called by a nail that is done: starts the board change once every nail is.
    void CheckComplete();

    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnReset();
    void Effect_Hammer(int number, Vector3 posMove, Vector3 posEnd, bool isRusty, Transform* _rusty);
    GameObject* GetPool(Vector3 pos);
    void AddPool(GameObject* obj);

    /// The blow lands: the sound, the nail's count, the particles.
    void Land(int index, bool isRusty, Transform* rusty);
    void SlideBoards(float t);
    void FinishBoardChange();
    /// New places for every nail, at least minNailGap apart where the board allows it.
    void PlaceNails();

    int number = 0;
    PointerPick<Rusty> pick_;
    /// What the running sequence strikes: the nail (followed as it sinks), else the wood at strikeZ_.
    Ref<Transform> strikeNail_;
    float strikeZ_ = 0.0f;
    /// A tap has struck since the scene started (until then the hammer rests raised).
    bool struck_ = false;
    /// The fresh places of one board change; sized once.
    Transient<std::vector<Vector3>> places_;
    bool warnedClips_ = false, warnedParts_ = false;
};

}  // namespace fb::Game_4
