#pragma once

namespace fb {

class GameObject;
class Transform;

/// Registers the dialog templates the dialog manager loads: "Dialog/DialogRate".
void RegisterDialogTemplates();

GameObject& BuildRateDialog(Transform* parent);

}  // namespace fb
