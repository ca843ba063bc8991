#pragma once
#include <map>

#include "core/Singleton.h"
#include "ui/views/BaseView.h"

namespace fb {

/// The views created at start, in order.
struct ViewConfig {
    static inline const ViewIndex viewIndices[] = {ViewIndex::EmptyView, ViewIndex::StartView, ViewIndex::PlayView};
};

/// Makes one of each view from its template at creation and switches between them with fades.
class ViewMgr : public SceneSingleton<ViewMgr> {
public:
    Ref<Transform> anchorView;
    std::map<ViewIndex, Ref<BaseView>> dictionary_View;
    Ref<BaseView> _nowView;

    void Awake() override;
    /// The current view fades out and is deactivated, then the next is set up and fades in.
    void SwitchView(ViewIndex viewIndex, const ParamView* param, ActionObject callBack);
    /// Fades out the current view leaving none; does nothing (no callback) when none is current.
    void HideCurrentView(ActionObject callBack);

    BaseView* View(ViewIndex index) const;

private:
    void ShowNext(ViewIndex viewIndex, const ParamView* param, ActionObject callBack);
};

}  // namespace fb
