/*
 * Runs the shooting toy: sounds and dust for the structure, then the controller that puts it up,
 * aims, fires and resets. Start spawns the first copy and hooks its break and impact callbacks to
 * the voice on the same object. Each frame a press either fires a ball or begins a camera drag,
 * and a fired ball goes from TakeBall through the Recall routine back into pools. A shot sets
 * isShoot and restarts timeClick; OnClickReset needs both the flag and a run-out timer before it
 * swaps the structure.
 */
#include "toys/destruction/DestructionController.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "kits/destruction/DestructionBody.h"
#include "toys/kit/Feedback.h"

using namespace fb;

namespace Game_20 {

namespace {
// The ball shrinks away over this long once its flight is over.
constexpr float kShrinkTime = 0.25f;
// Sounds are counted in windows of this length.
constexpr float kTick = 0.1f;
}  // namespace

// ---- the voice ----

void DestructionVoice::Update() {
    // The window restarts from zero rather than carrying the remainder over, so it ends on a whole
    // frame: with 30 ms frames it lasts four of them, 0.12 s.
    tick_.value += Time::deltaTime();
    if (tick_.value >= kTick) {
        tick_ = 0.0f;
        started_ = 0;
        puffs_ = 0;
    }
}

void DestructionVoice::Play(const std::shared_ptr<AudioClip>& clip, float volume) {
    // Every refusal comes before the count goes up, so a missing clip or muted sound uses up none
    // of the window's voices.
    if (!clip || !audioSource || started_.value >= voicesPerTick || !Feedback::SoundOn()) return;
    ++started_.value;
    audioSource->PlayOneShot(clip, volume);
}

void DestructionVoice::Shot() {
    // The player's own tap always sounds.
    if (!clipShot || !audioSource || !Feedback::SoundOn()) return;
    audioSource->PlayOneShot(clipShot, 0.8f);
}

void DestructionVoice::Rebuilt() { Play(clipRebuild, 0.7f); }

void DestructionVoice::OnBreak(const Destruction::BreakEvent& e) {
    using Destruction::Substance;
    // Dust has its own budget, twice the voices: with voicesPerTick at 3, six puffs of 5
    // particles, 30 per window. It does not depend on the sound setting.
    if (dust && puffs_.value < voicesPerTick * 2) {
        ++puffs_.value;
        static constexpr uint32_t kDust[] = {0xD9957A, 0xDCDAD2, 0xEACB98, 0xE4F7FF};
        // The substance's enum value is the index, so kDust must keep the order of Substance and
        // gain an entry with each new one.
        const Color c = Color::Hex(kDust[static_cast<int>(e.substance)], 0.6f);
        dust->startColor = c;
        dust->startColor2 = Color::Lerp(c, Color(1, 1, 1, 0.35f), 0.5f);
        dust->transform().SetPosition(e.point);
        dust->Emit(5);
    }
    // Used as the volume, so that repeated breaks of one substance differ a little in loudness.
    const float pitchless = Random::Range(0.75f, 1.0f);
    switch (e.substance) {
        case Substance::Brick:
            Play(clipBreakBrick, pitchless);
            break;
        case Substance::Stone:
            Play(clipBreakStone, pitchless);
            break;
        case Substance::Wood:
            Play(clipBreakWood, pitchless);
            break;
        case Substance::Glass:
            Play(clipBreakGlass, pitchless);
            break;
    }
}

// A blow of 4 N·s plays at 0.5; anything up to 1.6 N·s stays at the floor of 0.2, so light knocks
// remain audible.
void DestructionVoice::OnImpact(const Destruction::ImpactEvent& e) {
    // Louder with the blow, up to full at 8 N·s.
    Play(clipImpact, std::clamp(e.impulse / 8.0f, 0.2f, 1.0f));
}

// ---- the controller ----

void DestructionController::Start() {
    if (_mainCamera) _parentCamera = Ref<Transform>(_mainCamera->transform().parent());
    if (!_parentCamera)
        Log::Warning("DestructionController's camera has no parent to swing; the drag will not turn it.");
    Spawn();
}

void DestructionController::Spawn() {
    const int count = static_cast<int>(m_listDestroy.size());
    // An empty list and a picked entry whose object is gone both end as null, and both take the
    // warning path below.
    GameObject* tmpl = count > 0 ? m_listDestroy[Random::Range(0, count)].get() : nullptr;
    if (!tmpl) {
        Log::Warning("DestructionController has no structure to put up; fill m_listDestroy in the scene.");
        return;
    }
    GameObject& next = GameObject::Instantiate(*tmpl, tmpl->transform().position(), tmpl->transform().rotation());
    // Templates wait inactive in the scene; the copy on the stage plays.
    next.SetActive(true);
    _currentInstance = Ref<GameObject>(&next);
    auto* voice = GetComponent<DestructionVoice>();
    if (auto* structure = next.GetComponent<Destruction::Structure>(); structure && voice) {
        // The callbacks hold a Ref, not the raw pointer, and test it on each call, because the
        // structure may still report events after the voice is gone.
        Ref<DestructionVoice> v(voice);
        structure->onBreak = [v](const Destruction::BreakEvent& e) {
            if (v) v->OnBreak(e);
        };
        structure->onImpact = [v](const Destruction::ImpactEvent& e) {
            if (v) v->OnImpact(e);
        };
    }
}

void DestructionController::Update() {
    // Input runs before the countdown, so a shot's fresh 1 s already loses this frame's time.
    UserInput();
    if (timeClick >= 0) timeClick -= Time::deltaTime();
}

void DestructionController::UserInput() {
    const Vector3 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // A press on a button (the reset, the play view's) is the button's: a ball fired through
        // it would restart the cool-down and swallow the reset it asked for.
        if (!_mainCamera || Input::IsPointerOverUI()) return;
        Picked<Destruction::Fragment> picked =
            pick_.Pick(_mainCamera->ScreenPointToRay(pointer), _rangeCheck, _layerCheck);
        if (picked.hitSomething()) {
            const Vector3 from = transform().position();
            GameObject* ball = TakeBall(from);
            // Leaving here keeps isShoot and timeClick as they were: without a ball there is no
            // shot, no cool-down and no sound.
            if (!ball) return;
            const Vector3 direction = (picked.hit.point - from).normalized();
            auto* body = ball->GetComponent<Destruction::DestructionBody>();
            if (Rigidbody* rb = body ? body->physicsData() : nullptr) rb->AddForce(direction * dameInput);
            isShoot = true;
            timeClick = 1.0f;
            if (auto* voice = GetComponent<DestructionVoice>()) voice->Shot();
            Feedback::Buzz();
            StartRoutine(Recall(Ref<GameObject>(ball)));
            return;
        }
        // Only a press that hit no fragment gets here. The pointer is stored below in the same
        // frame, so the first drag step measures from the press and the camera does not jump.
        isRotate = true;
    } else if (Input::GetMouseButton(0)) {
        if (!isRotate) return;
        if (_parentCamera)
            _parentCamera->Rotate(Vector3::up(), (pointer.x - mousePosition.x) * Time::deltaTime() * speedRotate,
                                  Space::World);
    } else {
        isRotate = false;
        return;
    }
    mousePosition = pointer;
}

GameObject* DestructionController::TakeBall(Vector3 position) {
    if (pools.empty()) {
        if (!_bulletObj) {
            Log::Warning("DestructionController has no ball to fire; set _bulletObj in the scene.");
            return nullptr;
        }
        GameObject& ball = GameObject::Instantiate(*_bulletObj, position, Quaternion::identity());
        ball.SetActive(true);
        return &ball;
    }
    Ref<GameObject> ball = pools.front();
    pools.erase(pools.begin());
    // The dead entry is already erased, so each retry works on a shorter pool and ends with a live
    // ball or a new clone.
    if (!ball) return TakeBall(position);
    // Moved while still inactive, so the ball does not appear for a moment where it last stopped.
    ball->transform().SetPosition(position);
    ball->SetActive(true);
    return ball.get();
}

Routine DestructionController::Recall(Ref<GameObject> ball) {
    co_await WaitForSeconds{wait};
    if (!ball) co_return;
    // Read before the tween shrinks it to zero; without this copy the ball would come back from
    // the pool invisible.
    const Vector3 scale = ball->transform().localScale();
    Ref<DestructionController> self(this);
    Tweens::Scale(ball->transform(), 0.0f, kShrinkTime).SetTarget(ball.get()).OnComplete([self, ball, scale] {
        if (!ball) return;
        if (auto* body = ball->GetComponent<Destruction::DestructionBody>())
            if (Rigidbody* rb = body->physicsData()) {
                // TakeBall does not touch the velocity, so it must be cleared here, or the next
                // shot's force would add to the old motion.
                rb->SetVelocity(Vector3::zero());
                // A reused ball must not keep rolling either.
                rb->SetAngularVelocity(Vector3::zero());
            }
        ball->SetActive(false);
        ball->transform().SetLocalScale(scale);
        // Pooled last, once stopped, hidden and back at full size. With wait at 1 s a ball is away
        // for 1.25 s, so a tap every 0.5 s needs three balls.
        if (self) self->pools.push_back(ball);
    });
}

void DestructionController::OnClickReset() {
    // The timer stays negative after a reset, so it is the cleared isShoot that blocks a second
    // press until another ball is fired.
    if (timeClick >= 0 || !isShoot) return;
    isShoot = false;
    if (_currentInstance) {
        // One line a reset: what the old structure came to, and the pool, so a long run shows
        // that nothing piles up.
        if (auto* s = _currentInstance->GetComponent<Destruction::Structure>())
            Log::Info("Destruction reset: " + _currentInstance->name + " ended with " +
                      std::to_string(s->fragmentCount()) + " fragments (" + std::to_string(s->looseCount()) +
                      " loose, at most " + std::to_string(s->movingPeak()) + " moving at once), " +
                      std::to_string(s->brokenCount()) + " joints broken; " + std::to_string(pools.size()) +
                      " balls pooled, " + std::to_string(ObjectRegistry::LiveCount()) + " objects live.");
        GameObject::Destroy(_currentInstance.get());
    }
    Spawn();
    if (auto* voice = GetComponent<DestructionVoice>()) voice->Rebuilt();
}

}  // namespace Game_20
