/*
 * Runs the toy's turns: picks a random tool, drops random candies, passes pointer drags to the
 * tool and plays the sounds. SetUpCandy sets numberTotal for the turn; once SetNumberTotal
 * receives zero or less, it fades in the canvas group. Click_Btn_Next then clears the candies,
 * fades the group out and sets up the next tool and candies.
 */
#include "toys/candy/CrushingController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"
#include "toys/breakable/ShatterTool.h"

using namespace fb;

namespace Game_15 {

namespace {
constexpr float kFadeTime = 0.5f;

float NominalFrameTime() {
    const int fps = Screen::targetFrameRate();
    return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
}
}  // namespace

// The group takes presses only after the fade-in completes. The callback holds a Ref, since the
// group may be gone by then.
void CrushingController::SetNumberTotal(int value) {
    numberTotal = value;
    if (numberTotal > 0 || !canvasGroup) return;
    Ref<CanvasGroup> group = canvasGroup;
    Tweens::Fade(*canvasGroup, 1.0f, kFadeTime).OnComplete([group] {
        if (group) group->interactable = true;
    });
}

void CrushingController::Start() {
    SetupTool();
    SetUpCandy();
}

// The old tool exits before the pick, which may land on the same one again. Every failed pick
// leaves _currentTools null, and Update then ignores the pointer.
void CrushingController::SetupTool() {
    if (_currentTools) _currentTools->OnExit();
    _currentTools = nullptr;
    if (tools.empty()) {
        Log::Warning("CrushingController has no tools to pick from; fill tools in the scene.");
        return;
    }
    GameObject* picked = tools[Random::Range(0, static_cast<int>(tools.size()))].get();
    ITool* tool = picked ? picked->GetComponent<ITool>() : nullptr;
    if (!tool) {
        Log::Warning("CrushingController picked a tool object without an ITool component; it does nothing.");
        return;
    }
    _currentTools = tool;
    tool->OnSetUp();
}

void CrushingController::SetUpCandy() {
    // The upper bound is exclusive for integers, so a turn has 3 or 4 candies.
    numberTotal = Random::Range(3, 5);
    const int templates = static_cast<int>(_candyPrefabs.size());
    if (templates == 0 || !candyParent) {
        Log::Warning("CrushingController has no candy templates or no candyParent; the turn has no candy.");
        return;
    }
    hulls_->resize(templates);
    for (int i = 0; i < numberTotal; ++i) {
        const int index = Random::Range(0, templates);
        GameObject* prefab = _candyPrefabs[index].get();
        if (!prefab) continue;
        GameObject& candy = GameObject::Instantiate(*prefab, candyParent.get());
        const float x = Random::Range(-5.0f, 5.0f);
        const float y = Random::Range(3.0f, 5.0f);
        const float z = Random::Range(-15.0f, 1.0f);
        candy.transform().SetPosition({x, y, z});
        // A turn about the vertical so the same candy never lies the same way twice.
        candy.transform().SetRotation(Quaternion::Euler({0, Random::Range(0.0f, 360.0f), 0}) *
                                      prefab->transform().rotation());
        if (auto* shatter = candy.GetComponent<Breakable::ShatterTool>()) {
            // Built once per template, on first use, then kept by template index; each candy
            // receives its own Hull object copied from it.
            auto& hull = hulls_.value[index];
            if (!hull) {
                const auto* filter = prefab->GetComponent<MeshFilter>();
                if (filter && filter->sharedMesh())
                    hull = Hull::Build(*filter->sharedMesh(), shatter->internalHullType);
            }
            if (hull) shatter->hull = std::make_shared<Hull>(*hull);
        }
        // Activated last, when position, rotation and hull are already in place.
        candy.SetActive(true);
    }
}

void CrushingController::Update() {
    if (!_currentTools) return;
    const Vector3 pointer = Input::mousePosition();
    // A press only records the position, so the first drag step is measured from there and not
    // from where the last drag ended.
    if (Input::GetMouseButtonDown(0)) {
        mousePosition = pointer;
    } else if (Input::GetMouseButton(0)) {
        // Scaled by the nominal frame time, not the measured one: a finger's pixels are already a
        // distance, and a slow frame must not throw the tool further than the finger went.
        const float step = speedMove * NominalFrameTime();
        // Previous minus current, so a drag to the right gives a negative x. With speedMove 1.2 at
        // 60 frames a second, step is 0.02 and 10 pixels right become x = -0.2.
        const Vector3 direction = (mousePosition - pointer) * step;
        _currentTools->OnMove(direction);
        mousePosition = pointer;
    }
}

void CrushingController::Click_Btn_Next() {
    if (candyParent)
        for (int i = candyParent->childCount() - 1; i >= 0; --i)
            GameObject::Destroy(&candyParent->GetChild(i).gameObject());
    if (!canvasGroup) {
        SetupTool();
        SetUpCandy();
        return;
    }
    // Switched off before the fade, so a second press cannot start another turn meanwhile.
    canvasGroup->interactable = false;
    Ref<CrushingController> self(this);
    Tweens::Fade(*canvasGroup, 0.0f, kFadeTime).OnComplete([self] {
        if (!self) return;
        self->SetupTool();
        self->SetUpCandy();
    });
}

void CrushingController::PlaySoundTool() {
    if (_audioSource && clipTool) _audioSource->PlayOneShot(clipTool);
}

void CrushingController::PlaySoundCrack() {
    if (!_audioSource) return;
    std::shared_ptr<AudioClip> clip = clipCrack;
    if (!clipCrackVariants.empty()) {
        // The extra slot stands for clipCrack: with two variants, pick is 0, 1 or 2, and 0 or an
        // empty variant keeps clipCrack.
        const int pick = Random::Range(0, static_cast<int>(clipCrackVariants.size()) + 1);
        if (pick > 0 && clipCrackVariants[pick - 1]) clip = clipCrackVariants[pick - 1];
    }
    if (clip) _audioSource->PlayOneShot(clip);
}

}  // namespace Game_15
