#pragma once

namespace fb {

class GameObject;
class Transform;

/// Registers the view templates the view manager loads: "View/EmptyView", "View/StartView"
/// (one icon per entry of ToyCatalog::All(), painted on worker threads when the view is made and
/// shown as each is done) and "View/PlayView".
void RegisterViewTemplates();

GameObject& BuildEmptyView(Transform* parent);
GameObject& BuildStartView(Transform* parent);
GameObject& BuildPlayView(Transform* parent);

}  // namespace fb
