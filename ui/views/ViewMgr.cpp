#include "ui/views/ViewMgr.h"

#include "engine/resources/Resources.h"

namespace fb {

void ViewMgr::Awake() {
    for (ViewIndex index : ViewConfig::viewIndices) {
        GameObject* go = Resources::Instantiate(std::string("View/") + ViewName(index), anchorView.get());
        if (!go) continue;  // logged by Resources
        go->transform().SetParent(anchorView.get(), false);
        go->SetActive(false);
        if (BaseView* v = go->GetComponent<BaseView>()) dictionary_View[index] = v;
    }
    SwitchView(ViewIndex::EmptyView, nullptr, nullptr);
}

BaseView* ViewMgr::View(ViewIndex index) const {
    auto it = dictionary_View.find(index);
    return it == dictionary_View.end() ? nullptr : it->second.get();
}

void ViewMgr::ShowNext(ViewIndex viewIndex, const ParamView* param, ActionObject callBack) {
    BaseView* next = View(viewIndex);
    _nowView = next;
    if (!next) {
        Log::Error(std::string("ViewMgr: no view was made for ") + ViewName(viewIndex) + ".");
        return;
    }
    next->gameObject().SetActive(true);
    next->On_Setup(param);
    next->OnShow([callBack](const std::any& data) {
        if (callBack) callBack(data);
    });
}

void ViewMgr::SwitchView(ViewIndex viewIndex, const ParamView* param, ActionObject callBack) {
    BaseView* current = _nowView.get();
    if (!current) {
        ShowNext(viewIndex, param, std::move(callBack));
        return;
    }
    Ref<ViewMgr> self(this);
    // The parameter is only read during set-up, which may come after this call returns.
    current->OnHide([self, viewIndex, param, callBack] {
        if (!self) return;
        // The view current when the fade ends: after two quick switches the first target has
        // become current by the time the second fade-out ends, and must go again.
        if (BaseView* now = self->_nowView.get()) now->gameObject().SetActive(false);
        self->ShowNext(viewIndex, param, callBack);
    });
}

void ViewMgr::HideCurrentView(ActionObject callBack) {
    BaseView* current = _nowView.get();
    if (!current) return;
    Ref<ViewMgr> self(this);
    Ref<BaseView> old(current);
    current->OnHide([self, old, callBack] {
        if (old) old->gameObject().SetActive(false);
        if (self) self->_nowView = nullptr;
        if (callBack) callBack({});
    });
}

}  // namespace fb
