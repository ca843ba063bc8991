#pragma once
// The domino run: dominoes stand on a table in one of the stored layouts. Every tap throws a ball
// from the camera along the tapped direction; the ball knocks dominoes over, each impact clacks
// and buzzes, and once every domino has fallen the toy waits 4 s and stands them up again in a
// layout picked at random.
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/routine/Routine.h"
#include "toys/dominoes/DominoSet.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
}  // namespace fb

namespace fb::Game_8 {

class Domino;

/// Input, ball pool, layouts, fall count and reset.
class DominoController : public SceneSingleton<DominoController> {
public:
    // Saved with the object; the scene sets the editor values.
    /// Taps are cast through it; balls start at its position.
    Ref<Camera> mainCamera;
    /// The dominoes; element i takes position i of a layout.
    std::vector<Ref<Domino>> _dominoList;
    /// Plays the impacts.
    Ref<AudioSource> audioSource;
    /// The impact clack.
    std::shared_ptr<AudioClip> audioClip;
    /// More takes of the clack; an impact picks one of these and audioClip at random, so a run
    /// does not sound like one sample repeated. May be empty.
    std::vector<std::shared_ptr<AudioClip>> impactVariants;
    /// Played as the dominoes stand up again; may be null.
    std::shared_ptr<AudioClip> resetClip;
    /// Strength of the throw force (N over one physics step).
    float speed = 0.0f;
    /// The ball template (an inactive object carrying a rigid body).
    Ref<GameObject> pf_Bullet;
    /// Inactive balls ready for reuse, in order of return.
    std::vector<Ref<GameObject>> poolBullets;
    /// Dominoes still standing; set on start and at each reset.
    int DominoNumber = 0;
    /// Seconds both timed routines wait.
    float wait = 4.0f;
    /// Resource path of the layouts.
    std::string path = "Game_8";
    /// The loaded layouts.
    std::vector<DominoSet> dominoSets;

    /// A reset is pending; it blocks the resets asked for by falls.
    bool isReset() const { return isReset_; }

    /// For a reset button: marks a reset pending and stands the dominoes up in a random layout
    /// after `wait` seconds. Each call starts its own reset.
    void Reset_Default();
    /// Plays one impact at a loudness that follows its impulse (N·s). Asks nothing: Domino
    /// checks the sound setting first.
    void PlayImpact(float impulse);

    void Start() override;
    void Update() override;

private:
    void Throw();
    GameObject* TakeBall();
    Routine ReturnBall(Ref<GameObject> ball);
    Routine ResetRoutine();
    /// The layout a reset uses when none was loaded: the arrangement the scene built.
    DominoSet built_;
    bool isReset_ = false;
    Transient<int> ballsMade_;
    Transient<bool> warnedNoCamera_;
    Transient<bool> warnedNoBall_;
};

}  // namespace fb::Game_8
