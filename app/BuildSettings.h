#pragma once
#include <string>

namespace fb {

/// Settings of the build, kept in one file (assets/build_settings.json) rather than scattered
/// through the code. The ad network key is a credential: it is never written to the log.
struct BuildSettings {
    std::string displayName = "Fidget Box";
    std::string packageIdentifier = "com.fidgetbox.toys";
    std::string productName = "fidgetbox";
    std::string adNetworkKey;
    std::string adAccount;
    std::string bannerUnit;
    std::string interstitialUnit;
    std::string nativeUnit;
    std::string rewardUnit;
    std::string appOpenUnit;
    std::string configHost;
    /// Which analytics back-end the hub starts with ("Basic" or "Cloud").
    std::string analyticsType = "Basic";
    bool adsEnabled = true;
    /// Chance in 0..1 that a load of the house ad network fails (to try the retry paths).
    double adFailureRate = 0.0;
    /// Seconds (unscaled) a house ad takes to load.
    double adLoadSeconds = 1.5;

    /// The settings of this build, read once from the assets folder.
    static const BuildSettings& Get();
    /// Reads settings from a file; missing keys keep their defaults, a bad file logs one line.
    static BuildSettings Load(const std::string& path);
};

}  // namespace fb
