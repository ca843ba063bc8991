#pragma once
#include <string>

#include "app/BuildSettings.h"
#include "engine/log/Trace.h"
#include "sdk/ads/MediationSdk.h"

namespace fb::test {

/// The toy the banner shows: the last one it was filled with.
inline std::string BannerToy() {
    std::string toy;
    for (auto& e : Trace::OfKind("ad"))
        if (e["event"] == "banner_loaded") toy = e["toy"].get<std::string>();
    return toy;
}

inline bool BannerUp() { return sdk::MediationSdk::IsBannerVisible(BuildSettings::Get().bannerUnit); }

}  // namespace fb::test
