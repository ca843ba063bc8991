#include "toys/painting/MousePainter.h"

#include "app/settings/GameSettingMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "kits/paint/PaintCanvas.h"

using namespace fb;

namespace Game_13 {

void MousePainter::OnEnable() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) {
        Log::Warning("MousePainter found no GameSettingMgr; the sound setting will not change the master volume.");
        return;
    }
    // Assigned, replacing any other toy's hook; the play view clears it when the player leaves.
    // Held weakly: a hook left behind by a scene that is gone does nothing.
    Ref<MousePainter> self(this);
    settings->OnSoundChange = [self] {
        if (self) self->OnSoundChange();
    };
}

void MousePainter::OnSoundChange() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) return;
    AudioListener::SetVolume(settings->IsSoundOn() ? 0.0f : 1.0f);
}

void MousePainter::Update() {
    if (!Input::GetMouseButton(0)) {
        AudioSource* audio = _audioSource.get();
        if (audio && audio->isPlaying()) audio->Pause();
        return;
    }
    Camera* camera = Camera::main();
    if (!camera) {
        if (!warnedNoCamera_) Log::Warning("MousePainter found no main camera; tag one \"MainCamera\" to paint.");
        warnedNoCamera_ = true;
        return;
    }
    // Not filtered by the user interface: a press on a button over the model paints too.
    Picked<PaintCanvas> picked =
        pick_.Pick(camera->ScreenPointToRay(Input::mousePosition()), Physics::Infinity, Physics::DefaultRaycastLayers);
    if (!picked.hitSomething() || !picked.component) return;
    PaintCanvas& canvas = *picked.component;
    // A new press starts a new stroke, even right after the last one ended.
    if (Input::GetMouseButtonDown(0)) canvas.EndStroke();
    const bool painted = PaintAt(canvas, picked.hit);
    PlaySound();
    if (!painted) Log::Error("Failed to paint.");
}

bool MousePainter::PaintAt(PaintCanvas& canvas, const RaycastHit& hit) {
    switch (useMethodType) {
        case UseMethodType::RaycastHitInfo:
            return erase ? canvas.Erase(brush, hit) : canvas.Paint(brush, hit);
        case UseMethodType::WorldPoint:
            return erase ? canvas.Erase(brush, hit.point) : canvas.Paint(brush, hit.point);
        case UseMethodType::NearestSurfacePoint:
            return erase ? canvas.EraseNearestSurfacePoint(brush, hit.point)
                         : canvas.PaintNearestSurfacePoint(brush, hit.point);
        case UseMethodType::DirectUV: {
            // Only a non-convex mesh collider carries the texture coordinate; any other hit gives
            // zero, so the stamp lands in a corner of the texture.
            auto* meshCollider = dynamic_cast<const MeshCollider*>(hit.collider);
            if (!meshCollider || meshCollider->convex())
                Log::Warning("Raycast may be unexpected if you do not use MeshCollider.");
            return erase ? canvas.EraseUV(brush, hit.textureCoord) : canvas.PaintUV(brush, hit.textureCoord);
        }
    }
    return true;
}

void MousePainter::PlaySound() {
    AudioSource* audio = _audioSource.get();
    if (!audio || audio->isPlaying()) return;
    // Sound switched off: stay silent instead of relying on a master volume that the toy only
    // sets when the setting changes while it runs.
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (settings && !settings->IsSoundOn()) return;
    audio->Play();
}

}  // namespace Game_13
