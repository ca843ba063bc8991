#pragma once
#include <string>

#include "core/Action.h"

namespace fb {

/// The ad network behind the ad manager.
class IAds {
public:
    virtual ~IAds() = default;
    /// Starts the network; callback continues the boot.
    virtual void Init(bool isRemoveAds, Action callback) = 0;
    /// Shows an interstitial if one is loaded; actionCallback runs exactly once, when it is over
    /// or cannot be shown.
    virtual void Show_Interstitial(Action actionCallback) = 0;
    /// Shows the banner now, or once it has loaded.
    virtual void Show_Banner_OnGame() = 0;
    virtual void Hide_Banner_OnGame() = 0;
    /// An interstitial is loaded and can be shown now.
    virtual bool IsInterReady() = 0;
    /// The toy on screen (its scene name; empty: none), which the banner must not promote.
    virtual void SetOpenToy(const std::string& sceneName) = 0;
};

}  // namespace fb
