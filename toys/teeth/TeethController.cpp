#include "toys/teeth/TeethController.h"

#include "app/settings/GameSettingMgr.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "toys/kit/Feedback.h"
#include "toys/teeth/ToolBase.h"

using namespace fb;

namespace Game_10 {

namespace {
// The Next button's spin and the camera's return, seconds.
constexpr float kButtonTime = 0.5f;
constexpr float kReturnTime = 0.5f;

// The tool each case uses, by its place in the cycle.
ToolType ToolFor(int numberCase) {
    switch (numberCase) {
        case 2:
            return ToolType::Tool_Xi;
        case 3:
            return ToolType::Tool_Khoan;
        default:
            return ToolType::Tool_Mai;
    }
}

// A full turn about z on top of the button's angles. The tween goes the whole way round, so the
// button visibly spins (the shortest way from an angle to itself plus 360 would be no turn at all).
void Spin(Transform& button, float duration) {
    Tweens::Rotate(button, button.eulerAngles() + Vector3{0, 0, 360}, duration, RotateMode::FastBeyond360);
}
}  // namespace

void TeethController::OnEnable() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) {
        Log::Warning("TeethController found no GameSettingMgr; the sound setting will not change the master volume.");
        return;
    }
    // Assigned, replacing any other toy's hook; the play view clears it when the player leaves.
    // Held weakly: a hook left behind by a scene that is gone does nothing.
    Ref<TeethController> self(this);
    settings->OnSoundChange = [self] {
        if (self) self->OnSoundChange();
    };
}

void TeethController::OnSoundChange() {
    GameSettingMgr* settings = GameSettingMgr::Instance();
    if (!settings) return;
    // The setting still reads its old value: on means it is being switched off.
    const bool turningOn = !settings->IsSoundOn();
    AudioListener::SetVolume(turningOn ? 1.0f : 0.0f);
    if (ToolBase* tools = ToolBase::Instance()) tools->OnSoundSetting(turningOn);
}

void TeethController::Start() {
    caseBases.value.fill(nullptr);
    int next = 0;
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i).gameObject();
        ICaseBase* found = nullptr;
        for (const auto& c : child.components())
            if ((found = dynamic_cast<ICaseBase*>(c.get()))) break;
        if (!found) continue;
        if (next >= 4) {
            Log::Warning("TeethController on " + name() + " takes four cases; " + child.name + " is left out.");
            continue;
        }
        caseBases.value[next] = found;
        _caseBaseObj.value[next] = Ref<GameObject>(&child);
        ++next;
    }
    if (next < 4)
        Log::Warning("TeethController on " + name() + " found " + std::to_string(next) +
                     " cases; give it four children with a case each.");
    if (_mainCamera)
        _tranCamera = Ref<Transform>(&_mainCamera->transform());
    else
        Log::Warning("TeethController on " + name() + " has no camera; set _mainCamera in the scene.");
}

void TeethController::OnClickNext() {
    if (!canNext) return;
    canNext = false;
    Transform* button = _tranBtnNext.get();
    if (!button) {
        canNext = true;
        OnSetup();
        return;
    }
    Spin(*button, kButtonTime);
    Ref<TeethController> self(this);
    Tweens::Scale(*button, Vector3::zero(), kButtonTime).OnComplete([self] {
        if (!self) return;
        self->canNext = true;
        self->OnSetup();
        if (self->_tranBtnNext) self->_tranBtnNext->gameObject().SetActive(false);
    });
}

void TeethController::OnSetup() {
    CaseBaseParam param;
    param.cameraTrans = _tranCamera.value;
    if (_currentObj.value) _currentObj.value->SetActive(false);
    const int index = numberCase;
    ICaseBase* base = index >= 0 && index < 4 ? caseBases.value[index] : nullptr;
    if (!base || !_caseBaseObj.value[index]) {
        Log::Warning("TeethController on " + name() + " has no case " + std::to_string(index) + " to start.");
        _currentBase = nullptr;
        ShowNext();
        return;
    }
    _currentObj = _caseBaseObj.value[index];
    _currentBase = base;
    _currentObj.value->SetActive(true);
    param.typeSelect = ToolFor(index);
    base->OnSetup(param);
}

void TeethController::Update() {
    ICaseBase* base = _currentBase;
    if (!base) return;
    base->OnUpdate();
    if (base->OnComplete()) OnFinish();
}

void TeethController::OnFinish() {
    if (_currentObj.value) _currentObj.value->SetActive(false);
    if (ICaseBase* base = _currentBase) base->OnReset();
    _currentBase = nullptr;
    if (ToolBase* tools = ToolBase::Instance()) tools->OnComplete();
    Transform* camera = _tranCamera.value.get();
    Ref<TeethController> self(this);
    auto finish = [self] {
        if (!self) return;
        self->numberCase = self->numberCase + 1 > 3 ? 0 : self->numberCase + 1;
        if (self->_parEffect) self->_parEffect->Play();
        if (Feedback::SoundOn() && self->audioSource && self->clipFinish)
            self->audioSource->PlayOneShot(self->clipFinish);
        self->ShowNext();
    };
    if (!camera) {
        finish();
        return;
    }
    Tweens::Rotate(*camera, Vector3::zero(), kReturnTime);
    Tweens::Move(*camera, defaultPosCamera, kReturnTime).OnComplete(finish);
}

// The Next button pops up with a spin; it takes presses once it has grown.
void TeethController::ShowNext() {
    canNext = false;
    Transform* button = _tranBtnNext.get();
    if (!button) {
        canNext = true;
        return;
    }
    button->gameObject().SetActive(true);
    Spin(*button, kButtonTime);
    Ref<TeethController> self(this);
    Tweens::Scale(*button, Vector3::one(), kButtonTime).OnComplete([self] {
        if (self) self->canNext = true;
    });
}

}  // namespace Game_10
