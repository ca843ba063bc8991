#pragma once
#include <map>
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "ui/dialogs/BaseDialog.h"

namespace fb {

/// The dialogs created at start.
struct DialogConfig {
    static inline const DialogIndex indices[] = {DialogIndex::DialogRate};
};

/// Shows dialogs above the views, one instead of another or one on top of another.
class DialogManager : public SceneSingleton<DialogManager> {
public:
    Ref<Transform> anchorView;
    std::map<DialogIndex, Ref<BaseDialog>> dicDialog;
    std::vector<Ref<BaseDialog>> dialogShows;
    Ref<BaseDialog> currentDialog;

    void Awake() override;
    /// Shows a dialog instead of the current one (which pops out first). The param is shared, not
    /// borrowed: the set-up may run after the caller has let go of it.
    void ShowDialog(DialogIndex index, std::shared_ptr<const DialogParam> param, ActionObject callBack);
    /// Shows a dialog above the current one, which stays shown beneath.
    void ShowDialogBack(DialogIndex index, std::shared_ptr<const DialogParam> param, ActionObject callBack);
    void HideDialog(DialogIndex index);
    /// Hides every shown dialog at once.
    void HideAllDialog();
    BaseDialog* Dialog(DialogIndex index) const;

private:
    void ShowNow(BaseDialog& d, const DialogParam* param, ActionObject callBack);
    void Forget(BaseDialog* d);
};

}  // namespace fb
