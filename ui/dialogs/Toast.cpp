/*
 * Keeps one toast for each parent and uses it again. Show finds or builds it, then resets its
 * text, start time and opacity and activates it; Update works out the opacity from the time passed
 * and deactivates the object at the end.
 */
#include "ui/dialogs/Toast.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UiBuild.h"

namespace fb {

using namespace uibuild;

Toast& Toast::Show(Transform& parent, const std::string& text) {
    Toast* toast = nullptr;
    // Inactive children are searched too, so a toast that has faded away is found again.
    for (int i = 0; i < parent.childCount() && !toast; ++i)
        toast = parent.GetChild(i).gameObject().GetComponent<Toast>();
    if (!toast) {
        // Low on the screen, under the rating card and above the banner's strip.
        GameObject& go = Box("Toast", parent, {0.5f, 0}, {0, 360}, {860, 136});
        Image& pill = WithShadow(Fill(go, palette::ink.WithAlpha(0.94f), 68.0f), 8.0f, 24.0f);
        pill.raycastTarget = false;
        GameObject& label = Stretched("Text", go.transform(), {40, 0}, {-40, 0});
        Text& t = Label(label, "", 44, palette::card, true);
        t.resizeTextForBestFit = true;
        t.resizeTextMinSize = 30;
        t.resizeTextMaxSize = 44;
        toast = &go.AddComponent<Toast>();
        toast->group_ = &go.AddComponentWith<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
        toast->label_ = &t;
    }
    toast->label_->SetText(text);
    toast->shownAt_ = Time::unscaledTimeAsDouble();
    // Starts invisible, so the toast can't flash at an old opacity before its first Update.
    toast->group_->alpha = 0.0f;
    toast->transform().SetAsLastSibling();
    toast->gameObject().SetActive(true);
    return *toast;
}

const std::string& Toast::text() const {
    // The method returns a reference, so the empty fallback must outlive the call.
    static const std::string none;
    return label_ ? label_->text() : none;
}

float Toast::alpha() const { return group_ ? group_->alpha : 0.0f; }

void Toast::Update() {
    const double t = Time::unscaledTimeAsDouble() - shownAt_;
    if (t >= kFadeIn + kHold + kFadeOut) {
        gameObject().SetActive(false);
        return;
    }
    // At 0.1 s the fade-in gives 0.5, from 0.2 to 2.6 s it is 1, and at 2.8 s the fade-out gives
    // 0.5 again.
    double a = t < kFadeIn ? t / kFadeIn : t < kFadeIn + kHold ? 1.0 : 1.0 - (t - kFadeIn - kHold) / kFadeOut;
    if (group_) group_->alpha = static_cast<float>(std::clamp(a, 0.0, 1.0));
}

}  // namespace fb
