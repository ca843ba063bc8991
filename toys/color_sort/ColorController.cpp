/*
 * Runs rounds of a sorting puzzle in which an item's place in colorItems is its solved sibling
 * index. OnReset deals the shades and shuffles the siblings, and CheckComplete compares the two
 * orders. A solved row is celebrated with input blocked until PuzzleRoutine calls OnReset again.
 * Lifting or dropping a tile only lays the row out afresh and plays a sound.
 */
#include "toys/color_sort/ColorController.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/color_sort/ColorItem.h"
#include "toys/color_sort/ColorSortArt.h"
#include "toys/color_sort/SolveSparkle.h"
#include "toys/kit/Feedback.h"

namespace fb::Game_18 {

void ColorController::OnReset() {
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (colorItems.empty()) {
        Log::Warning("ColorController has no colorItems; there is nothing to sort.");
        return;
    }
    dealt_ = ColorSortArt::DealGradient(static_cast<int>(colorItems.size()));
    if (ma_Gradient) {
        ma_Gradient->SetColor(Material::kColor, dealt_.front());
        ma_Gradient->SetColor(Material::kColor2, dealt_.back());
    }
    // Shades go out by list index before the shuffle, so the list order stays the answer while the
    // siblings move.
    for (size_t i = 0; i < colorItems.size(); ++i)
        if (colorItems[i]) colorItems[i]->OnReset(dealt_[i]);
    for (const Ref<ColorItem>& item : colorItems)
        if (item) item->transform().SetSiblingIndex(Random::Range(0, transform().childCount()));
    Relayout();
}

// Stops at the first item out of place: item 3 at sibling 5 logs its name and 5, and nothing else
// happens. Empty entries are skipped but still take up an index.
void ColorController::CheckComplete() {
    for (size_t i = 0; i < colorItems.size(); ++i) {
        if (!colorItems[i]) continue;
        const int at = colorItems[i]->transform().GetSiblingIndex();
        if (at != static_cast<int>(i)) {
            Log::Info(colorItems[i]->gameObject().name + " : " + std::to_string(at));
            return;
        }
    }
    if (Feedback::SoundOn() && audioSource && audioClip) audioSource->PlayOneShot(audioClip);
    Feedback::Buzz();
    // Blocked at once, so the solved row can't be disturbed during the pause; OnReset lifts the
    // block.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    ++number;
    if (numberText) numberText->SetText(std::to_string(number));
    // A ring of the row's middle shade swells out behind the count (the text keeps its size, so
    // its glyphs stay the ones already baked).
    if (numberGlow && !dealt_.empty()) {
        Image* glow = numberGlow.get();
        const Color shade = dealt_[dealt_.size() / 2];
        // As k runs from 0 to 1 the scale grows from 0.55 to 1.3 while alpha falls from 0.55 to 0,
        // so the ring ends invisible and needs no hiding.
        Tweens::Float(0.0f, 1.0f, 0.7f, [glow, shade](float k) {
            glow->transform().SetLocalScale(Vector3::one() * (0.55f + 0.75f * k));
            glow->color = shade.WithAlpha(0.55f * (1.0f - k));
        }).SetTarget(&glow->transform());
    }
    for (size_t i = 0; i < colorItems.size(); ++i)
        if (colorItems[i]) colorItems[i]->Hop(0.05f * static_cast<float>(i));
    if (sparkle && canvasGroup) sparkle->Burst(canvasGroup->transform(), dealt_);
    StartRoutine(PuzzleRoutine());
}

// The two seconds leave the celebration time to be seen before the new deal recolours and moves
// the tiles.
Routine ColorController::PuzzleRoutine() {
    co_await WaitForSeconds{2.0f};
    OnReset();
}

// The grid is applied before HoldFace, so each item's call comes after the new layout has been
// requested.
void ColorController::Relayout() {
    if (auto* grid = GetComponent<GridLayout>()) grid->Apply();
    for (const Ref<ColorItem>& item : colorItems)
        if (item) item->HoldFace();
}

void ColorController::OnTileLifted() {
    Relayout();
    PlayTick(clipPick);
}

void ColorController::OnTileDropped() {
    Relayout();
    PlayTick(clipDrop);
}

void ColorController::PlayTick(const std::shared_ptr<AudioClip>& clip) {
    if (Feedback::SoundOn() && audioSource && clip) audioSource->PlayOneShot(clip);
}

}  // namespace fb::Game_18
