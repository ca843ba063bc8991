#pragma once
#include <string>

#include "core/Action.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace fb {

class Image;
class Text;

/// Replaces the loaded scenes behind the loading screen: the real load first, then a bar that
/// counts from 10 % to 100 % over a fixed time (4.5 s for the first load by index, else 0.5 s).
class LoadingSceneMgr : public SceneSingleton<LoadingSceneMgr> {
public:
    Ref<GameObject> uiObject;
    Ref<Image> loadingProgressImage;
    Ref<Text> progressLB;
    Ref<Text> tipLB;
    bool isStart = false;
    /// Runs once when the first load by index passes 90 % of its bar (the shell shows its
    /// app-open ad there); empty: nothing.
    Action onFirstBarNearlyFull;

    void LoadSceneByIndex(int indexScene, Action callBack);
    void LoadSceneByName(const std::string& nameScene, Action callBack);

    /// The label for a progress p: p × 100 rounded to the nearest integer, halves to even, and "%".
    static std::string ProgressLabel(float p);

private:
    Routine LoadRoutine(int index, std::string name, Action callBack);
    void ShowProgress(float p);
};

}  // namespace fb
