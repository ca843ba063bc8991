#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace fb {

class LoadingSceneMgr;
class Text;
class Transform;

/// Puts the next friendly tip on the loading screen each time it comes up.
class LoadingTips : public Component {
public:
    Ref<Text> label;
    std::vector<std::string> tips;

    void OnEnable() override;

private:
    // Where the next show starts; a clone starts from the first tip.
    Transient<size_t> next_;
};

/// Builds the full-screen loading card on a canvas of its own under parent (hidden) and hands its
/// bar, percentage and tip label to the manager.
GameObject& BuildLoadingScreen(Transform& parent, LoadingSceneMgr& manager);

}  // namespace fb
