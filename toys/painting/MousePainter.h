#pragma once
// Paints on (or erases from) the texture of the model under the pointer while it is held, through
// the painting kit, with a scratching sound; also drives the master volume from the sound setting
// while the toy runs.
#include "engine/scene/Component.h"
#include "kits/paint/PaintBrush.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioSource;
class PaintCanvas;
}  // namespace fb

namespace Game_13 {

/// How the pointer hit is handed to the painting kit.
enum class UseMethodType : int {
    /// The whole ray-hit record (its texture coordinate through a mesh collider).
    RaycastHitInfo = 0,
    /// The hit point, in world space.
    WorldPoint = 1,
    /// The surface point nearest to the hit point.
    NearestSurfacePoint = 2,
    /// The hit's texture coordinate; only a (non-convex) mesh collider gives one.
    DirectUV = 3,
};

class MousePainter : public fb::Component {
public:
    // Saved with the object.
    /// Shape, size, colour and blend of each stamp.
    fb::PaintBrush brush;
    UseMethodType useMethodType = UseMethodType::RaycastHitInfo;
    /// False paints with the brush; true takes the texture back to its original under it.
    bool erase = false;
    /// Plays the painting sound (a looping clip) while painting.
    fb::Ref<fb::AudioSource> _audioSource;

    /// The sound-changed hook: runs while the setting still reads its old value, so the master
    /// volume goes to 0 when sound is being switched off and to 1 when it is being switched on.
    void OnSoundChange();

    void OnEnable() override;
    void Update() override;

private:
    /// The kit call that useMethodType and erase choose; true when the stamp was applied.
    bool PaintAt(fb::PaintCanvas& canvas, const fb::RaycastHit& hit);
    void PlaySound();

    fb::Transient<bool> warnedNoCamera_;
    /// Quiet: a pointer over an object without a canvas is ordinary play.
    fb::PointerPick<fb::PaintCanvas> pick_;
};

}  // namespace Game_13
