#include "toys/dominoes/DominoController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Ray.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "toys/dominoes/Domino.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_8 {

void DominoController::Start() {
    // The arrangement as built, kept for when no stored layout can be used.
    built_.dominoPositions.assign(_dominoList.size(), {});
    for (size_t i = 0; i < _dominoList.size(); ++i) {
        DominoPosition& p = built_.dominoPositions[i];
        p.id = static_cast<int>(i);
        if (const Domino* d = _dominoList[i].get()) {
            p.pos = d->transform().position();
            p.localEuler = d->transform().localEulerAngles();
        }
    }
    dominoSets = LoadDominoSets(path, _dominoList.size());
    isReset_ = true;
    DominoNumber = static_cast<int>(_dominoList.size());
    StartRoutine(ResetRoutine());
}

void DominoController::Reset_Default() {
    isReset_ = true;
    StartRoutine(ResetRoutine());
}

Routine DominoController::ResetRoutine() {
    co_await WaitForSeconds{wait};
    const DominoSet* set = &built_;
    if (!dominoSets.empty())
        set = &dominoSets[static_cast<size_t>(Random::Range(0, static_cast<int>(dominoSets.size())))];
    for (size_t i = 0; i < _dominoList.size() && i < set->dominoPositions.size(); ++i)
        if (Domino* d = _dominoList[i].get())
            d->Reset_Transfom(set->dominoPositions[i].pos, set->dominoPositions[i].localEuler);
    isReset_ = false;
    DominoNumber = static_cast<int>(_dominoList.size());
    if (resetClip && audioSource && Feedback::SoundOn()) audioSource->PlayOneShot(resetClip);
}

void DominoController::Update() {
    if (Input::GetMouseButtonDown(0)) Throw();
}

void DominoController::Throw() {
    if (!mainCamera) {
        if (!warnedNoCamera_) Log::Warning("Dominoes: no mainCamera to throw from; taps do nothing.");
        warnedNoCamera_ = true;
        return;
    }
    const Vector3 dir = mainCamera->ScreenPointToRay(Input::mousePosition()).direction.normalized();
    GameObject* ball = TakeBall();
    if (!ball) return;
    if (Rigidbody* rb = ball->GetComponent<Rigidbody>())
        rb->AddForce(dir * speed);
    else if (!warnedNoBall_) {
        warnedNoBall_ = true;
        Log::Warning("Dominoes: the ball " + ball->name + " has no Rigidbody; it cannot be thrown.");
    }
    StartRoutine(ReturnBall(ball));
}

GameObject* DominoController::TakeBall() {
    const Vector3 from = mainCamera->transform().position();
    // Balls destroyed from outside read as none; they are dropped on the way.
    while (!poolBullets.empty() && !poolBullets.front()) poolBullets.erase(poolBullets.begin());
    if (!poolBullets.empty()) {
        GameObject* ball = poolBullets.front().get();
        poolBullets.erase(poolBullets.begin());
        ball->SetActive(true);
        ball->transform().SetLocalScale(Vector3::one());
        ball->transform().SetPosition(from);
        // A ball that left the table falls for its whole life; thrown again with that speed it
        // would fly anywhere but where the finger pointed.
        if (Rigidbody* rb = ball->GetComponent<Rigidbody>()) {
            rb->SetVelocity(Vector3::zero());
            rb->SetAngularVelocity(Vector3::zero());
        }
        return ball;
    }
    if (!pf_Bullet) {
        if (!warnedNoBall_) Log::Warning("Dominoes: no pf_Bullet ball template; taps throw nothing.");
        warnedNoBall_ = true;
        return nullptr;
    }
    GameObject& ball = GameObject::Instantiate(*pf_Bullet, from, Quaternion::identity());
    // The template waits inactive in the scene; its clones fly.
    ball.SetActive(true);
    // The pool only grows while throws come faster than balls return: say so, to see it level off.
    Log::Info("Dominoes: ball " + std::to_string(++ballsMade_) + " made; none was free in the pool.");
    return &ball;
}

Routine DominoController::ReturnBall(Ref<GameObject> ball) {
    co_await WaitForSeconds{wait};
    if (!ball) co_return;
    ball->SetActive(false);
    poolBullets.push_back(ball);
    ball->transform().SetPosition(Vector3::zero());
}

void DominoController::PlayImpact(float impulse) {
    if (!audioSource) return;
    const int variants = static_cast<int>(impactVariants.size()) + 1;
    const int pick = Random::Range(0, variants);
    const std::shared_ptr<AudioClip>& clip = pick == 0 ? audioClip : impactVariants[static_cast<size_t>(pick - 1)];
    if (!clip) return;
    // A glancing tap clicks softly, a falling domino slaps; the impulse maps onto that range.
    const float loudness = std::clamp(0.3f + impulse * 0.5f, 0.3f, 1.0f);
    audioSource->PlayOneShot(clip, loudness);
}

}  // namespace fb::Game_8
