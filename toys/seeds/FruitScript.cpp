/*
 * Keeps a fruit's seeds and their count. Awake collects the list before OnEnable takes the count
 * from it; SetNumberSeed stores later counts and calls the controller at zero or below.
 */
#include "toys/seeds/FruitScript.h"

#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/seeds/Seed.h"
#include "toys/seeds/SeedRemoveController.h"

using namespace fb;

namespace Game_5 {

namespace {
constexpr float kSlideIn = 0.5f;
}

void FruitScript::Awake() {
    seeds.clear();
    if (transform().childCount() < 2) {
        Log::Warning("FruitScript on " + name() +
                     " has no second child; put the seeds under a child after the fruit's body.");
        return;
    }
    for (Seed* seed : transform().GetChild(1).gameObject().GetComponentsInChildren<Seed>()) {
        seed->OnSetup(*this);
        seeds.emplace_back(seed);
    }
    if (seeds.empty()) Log::Warning("FruitScript on " + name() + " found no seed; this fruit will never change.");
}

void FruitScript::OnEnable() {
    // Refilled at every enable, and set directly: going through SetNumberSeed would call the
    // controller at once for a fruit without seeds.
    numberSeed = static_cast<int>(seeds.size());
    Tweens::Move(transform(), _startVector, kSlideIn).SetTarget(&gameObject());
}

void FruitScript::SetNumberSeed(int value) {
    numberSeed = value;
    if (numberSeed > 0) return;
    if (SeedRemoveController* controller = SeedRemoveController::Instance()) controller->OnReset();
}

// Leaves numberSeed alone; the next OnEnable restores it.
void FruitScript::OnReset() {
    for (const Ref<Seed>& seed : seeds)
        if (seed) seed->OnReset();
    if (juice) juice->Clear();
}

}  // namespace Game_5
