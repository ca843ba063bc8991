#pragma once
#include <any>

#include "core/Action.h"
#include "engine/scene/Component.h"

namespace fb {

class CanvasGroup;

/// The views the shell shows, one at a time.
enum class ViewIndex : int32_t { EmptyView = 0, StartView = 1, PlayView = 7 };
const char* ViewName(ViewIndex index);

/// Data handed to a view's set-up; views may take subclasses.
struct ParamView {
    virtual ~ParamView() = default;
};

/// Fades a view's panel in and out, on unscaled time.
class BaseViewAnimation : public Component {
public:
    Ref<CanvasGroup> canvasGroup;
    virtual void On_ShowView(ActionObject callBack);
    virtual void On_HideView(Action callBack);
};

/// A full-screen view. Hooks run after its fades.
class BaseView : public Component {
public:
    ViewIndex viewIndex = ViewIndex::EmptyView;
    Ref<BaseViewAnimation> baseViewAnimation;

    virtual void On_Setup(const ParamView* param) {}
    virtual void On_Show(const std::any& data) {}
    virtual void On_Hide() {}

    void OnShow(ActionObject callBack);
    void OnHide(Action callBack);
};

class EmptyView : public BaseView {};
/// Present on the empty view's template; it carries no behaviour.
class HomeViewAnimation : public Component {};

}  // namespace fb
