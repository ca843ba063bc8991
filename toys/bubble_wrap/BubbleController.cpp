/*
 * Pops the bubble under the pointer on each frame the button is held, so a drag pops a trail.
 * Bubble::OnEnter ignores one that is already popped and calls back into PlayAudio for the sound.
 */
#include "toys/bubble_wrap/BubbleController.h"

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "toys/bubble_wrap/Bubble.h"

namespace fb::Game_21 {

void BubbleController::Update() {
    if (Input::GetMouseButton(0)) UserInput();
}

void BubbleController::UserInput() {
    if (!mainCamera) return;
    Picked<Bubble> picked = pick_.Pick(mainCamera->ScreenPointToRay(Input::mousePosition()), rangeCheck, layerCheck);
    if (picked.component) picked.component->OnEnter();
}

void BubbleController::PlayAudio() {
    if (audioClick.empty()) {
        // Nothing to choose from; the pop goes on silently.
        if (!warnedNoClips_) {
            warnedNoClips_ = true;
            Log::Warning("Bubble wrap has no pop sounds in audioClick; pops are silent.");
        }
        return;
    }
    // The upper bound is exclusive for integers: three clips give 0, 1 or 2.
    int r = Random::Range(0, static_cast<int>(audioClick.size()));
    if (audioSource && audioClick[r]) audioSource->PlayOneShot(audioClick[r]);
}

}  // namespace fb::Game_21
