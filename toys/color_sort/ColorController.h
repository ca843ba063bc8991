#pragma once
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fb::Game_18 {

class ColorItem;
class SolveSparkle;

/// On the row of tiles: deals a gradient, shuffles the tiles, checks the order after each drop and
/// counts the rows sorted; a sorted row is rewarded and a new one dealt 2 s later.
class ColorController : public SceneSingleton<ColorController> {
public:
    // Editor values.
    /// The row's panel; it lets input through while a sorted row is shown.
    Ref<CanvasGroup> canvasGroup;
    /// Shows the number of rows sorted.
    Ref<Text> numberText;
    Ref<AudioSource> audioSource;
    /// Played when the row is sorted.
    std::shared_ptr<AudioClip> audioClip;
    /// The tiles in sorted order: tile i belongs at position i of the row.
    std::vector<Ref<ColorItem>> colorItems;
    /// The reference strip's material: "_Color" the first shade, "_Color2" the last.
    std::shared_ptr<Material> ma_Gradient;
    /// Rows sorted since the scene started.
    int number = 0;

    // The toy's finish, beyond the reward: the lift and drop ticks and the glitter over the row.
    std::shared_ptr<AudioClip> clipPick, clipDrop;
    Ref<SolveSparkle> sparkle;
    /// Swells out behind the count when it goes up.
    Ref<Image> numberGlow;

    /// Deals a new gradient and shuffles the tiles; the row takes input again.
    void OnReset();
    /// After a drop: logs the first tile out of place, or rewards a sorted row.
    void CheckComplete();

    /// Lays the row out now and keeps every face where it was drawn, so the faces slide.
    void Relayout();
    void OnTileLifted();
    void OnTileDropped();

    /// The colours of the present deal, tile 0 first.
    const std::vector<Color>& dealt() const { return dealt_; }

protected:
    void Start() override { OnReset(); }

private:
    Routine PuzzleRoutine();
    void PlayTick(const std::shared_ptr<AudioClip>& clip);
    std::vector<Color> dealt_;
};

}  // namespace fb::Game_18
