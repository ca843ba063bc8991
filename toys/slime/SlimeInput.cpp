#include "toys/slime/SlimeInput.h"

#include "app/settings/GameSettingMgr.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "toys/slime/Slime.h"

using namespace fb;

namespace Game_11 {

void SlimeInput::OnEnable() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) {
        Log::Warning("SlimeInput found no GameSettingMgr; the sound setting will not change the master volume.");
        return;
    }
    // Assigned, replacing any other toy's hook; the play view clears it when the player leaves.
    // Held weakly: a hook left behind by a scene that is gone does nothing.
    Ref<SlimeInput> self(this);
    settings->OnSoundChange = [self] {
        if (self) self->OnSoundChange();
    };
}

void SlimeInput::OnSoundChange() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) return;
    AudioListener::SetVolume(settings->IsSoundOn() ? 0.0f : 1.0f);
}

void SlimeInput::Update() {
    if (Input::GetMouseButton(0) && !Input::IsPointerOverUI()) HandleInput();
    if (Input::GetMouseButtonUp(0)) PauseSound();
}

void SlimeInput::HandleInput() {
    Camera* camera = Camera::main();
    if (!camera) {
        if (!warnedNoCamera_)
            Log::Warning("SlimeInput found no main camera; tag one \"MainCamera\" to press the slime.");
        warnedNoCamera_ = true;
        return;
    }
    const auto& touches = Input::touches();
    for (const Touch& touch : touches) {
        if (Input::IsPointerOverUI(touch.fingerId)) continue;
        Picked<Slime> picked = pick_.Pick(camera->ScreenPointToRay(Vector3(touch.position)), Physics::Infinity,
                                          Physics::DefaultRaycastLayers);
        if (!picked.hitSomething()) {
            PauseSound();
            continue;
        }
        if (!picked.component) continue;
        picked.component->AddDeformingForce(picked.hit.point + picked.hit.normal * forceOffset, force);
        PlaySound();
    }
}

void SlimeInput::PlaySound() {
    AudioSource* audio = _audio.get();
    if (!audio || audio->isPlaying()) return;
    // Sound switched off: stay silent instead of relying on a master volume that the toy only
    // sets when the setting changes while it runs.
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (settings && !settings->IsSoundOn()) return;
    audio->Play();
}

void SlimeInput::PauseSound() {
    AudioSource* audio = _audio.get();
    if (audio && audio->isPlaying()) audio->Pause();
}

}  // namespace Game_11
