#include "app/loading/LoadingSceneMgr.h"

#include <memory>

#include "engine/math/Mathf.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fb {

std::string LoadingSceneMgr::ProgressLabel(float p) { return std::to_string(Mathf::RoundToInt(p * 100.0f)) + "%"; }

void LoadingSceneMgr::ShowProgress(float p) {
    if (progressLB) progressLB->SetText(ProgressLabel(p));
    if (loadingProgressImage) loadingProgressImage->fillAmount = p;
}

void LoadingSceneMgr::LoadSceneByIndex(int indexScene, Action callBack) {
    StartRoutine(LoadRoutine(indexScene, {}, std::move(callBack)));
}

void LoadingSceneMgr::LoadSceneByName(const std::string& nameScene, Action callBack) {
    StartRoutine(LoadRoutine(-1, nameScene, std::move(callBack)));
}

Routine LoadingSceneMgr::LoadRoutine(int index, std::string name, Action callBack) {
    const bool byIndex = name.empty();
    const float duration = byIndex && !isStart ? 4.5f : 0.5f;
    auto adRequested = std::make_shared<bool>(false);
    if (uiObject) uiObject->SetActive(true);
    auto op = byIndex ? SceneManager::LoadSceneAsync(index) : SceneManager::LoadSceneAsync(name);
    ShowProgress(0.1f);
    if (byIndex ? (index < 0 || index >= SceneManager::sceneCountInBuildSettings()) : SceneManager::IndexOf(name) < 0) {
        // The scene manager has logged it. A load that can never finish must neither leave the
        // screen up nor hold the caller's next step back.
        if (uiObject) uiObject->SetActive(false);
        if (callBack) callBack();
        co_return;
    }
    co_await WaitForFlag{&op->isDone};  // op lives in this frame for the whole wait

    Ref<LoadingSceneMgr> self(this);
    auto finished = std::make_shared<bool>(false);
    auto finish = [self, byIndex, callBack, finished] {
        if (!self || *finished) return;
        *finished = true;
        if (callBack) callBack();
        if (byIndex) Log::Info("Loading Scene Complete!");
        if (self->uiObject) self->uiObject->SetActive(false);
        if (byIndex) self->isStart = true;
    };
    Tweens::Float(0.1f, 1.0f, duration,
                  [self, byIndex, adRequested](float p) {
                      if (!self) return;
                      if (byIndex && !self->isStart && p > 0.9f && !*adRequested) {
                          *adRequested = true;
                          if (self->onFirstBarNearlyFull) self->onFirstBarNearlyFull();
                      }
                      self->ShowProgress(p);
                  })
        .SetTarget(this)
        .OnComplete(finish)
        // The home button kills every tween; a bar stopped that way must still take the screen
        // down, or the app would sit behind it for good.
        .OnKill([self, finish, finished] {
            if (*finished || !self) return;
            self->ShowProgress(1.0f);
            finish();
        });
}

}  // namespace fb
