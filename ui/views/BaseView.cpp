/*
 * Runs the show and hide of a view in a fixed order: the fade, then the caller's callback, then
 * the view's own hook. With no animation, or an animation without a canvas group, the same chain
 * runs at once, before the call returns.
 */
#include "ui/views/BaseView.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace fb {

const char* ViewName(ViewIndex index) {
    switch (index) {
        case ViewIndex::EmptyView: return "EmptyView";
        case ViewIndex::StartView: return "StartView";
        case ViewIndex::PlayView: return "PlayView";
    }
    return "EmptyView";
}

void BaseViewAnimation::On_ShowView(ActionObject callBack) {
    if (!canvasGroup) {
        if (callBack) callBack({});
        return;
    }
    Tweens::Fade(*canvasGroup, 1.0f, 0.5f).SetUpdate(true).OnComplete([callBack] {
        if (callBack) callBack({});
    });
}

void BaseViewAnimation::On_HideView(Action callBack) {
    if (!canvasGroup) {
        if (callBack) callBack();
        return;
    }
    Tweens::Fade(*canvasGroup, 0.0f, 0.5f).SetUpdate(true).OnComplete([callBack] {
        if (callBack) callBack();
    });
}

void BaseView::OnShow(ActionObject callBack) {
    Ref<BaseView> self(this);
    // The view is tested after the callback, so one that is gone by then, during the fade or
    // through the callback itself, gets no hook while the caller is still told.
    auto done = [self, callBack](const std::any& data) {
        if (callBack) callBack(data);
        if (self) self->On_Show(data);
    };
    if (baseViewAnimation)
        baseViewAnimation->On_ShowView(done);
    else
        done({});
}

void BaseView::OnHide(Action callBack) {
    Ref<BaseView> self(this);
    auto done = [self, callBack] {
        if (callBack) callBack();
        if (self) self->On_Hide();
    };
    if (baseViewAnimation)
        baseViewAnimation->On_HideView(done);
    else
        done();
}

}  // namespace fb
