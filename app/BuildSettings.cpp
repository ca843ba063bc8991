/*
 * Reads the build's JSON settings over a struct that already holds its defaults, so a caller gets
 * a usable object whatever the file contains. Load overwrites a field only when its key is present
 * with the right type and, for numbers, within range. Get keeps one loaded copy for the whole
 * process.
 */
#include "app/BuildSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

namespace fb {

BuildSettings BuildSettings::Load(const std::string& path) {
    BuildSettings s;
    std::ifstream in(path);
    if (!in) {
        Log::Error("Build settings file " + path + " is missing; the build's defaults are used and no ads can load.");
        return s;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which is not an object,
    // so the next check covers bad syntax and a wrong top-level type alike.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (!j.is_object()) {
        Log::Error("Build settings file " + path + " is not a JSON object; the build's defaults are used.");
        return s;
    }
    auto text = [&](const char* key, std::string& field) {
        if (j.contains(key) && j[key].is_string()) field = j[key].get<std::string>();
    };
    text("display_name", s.displayName);
    text("package_identifier", s.packageIdentifier);
    text("product_name", s.productName);
    text("ad_network_key", s.adNetworkKey);
    text("ad_account", s.adAccount);
    text("banner_unit", s.bannerUnit);
    text("interstitial_unit", s.interstitialUnit);
    text("native_unit", s.nativeUnit);
    text("reward_unit", s.rewardUnit);
    text("app_open_unit", s.appOpenUnit);
    text("config_host", s.configHost);
    text("analytics_type", s.analyticsType);
    if (j.contains("ads_enabled") && j["ads_enabled"].is_boolean()) s.adsEnabled = j["ads_enabled"].get<bool>();
    // Both bounds are allowed. An absent key keeps the default silently; an ad_failure_rate of 1.5
    // is logged and stays 0.0.
    auto number = [&](const char* key, double& field, double lo, double hi) {
        if (!j.contains(key)) return;
        if (j[key].is_number() && j[key].get<double>() >= lo && j[key].get<double>() <= hi)
            field = j[key].get<double>();
        else
            Log::Error(std::string("Build settings: ") + key + " must be a number in [" + std::to_string(lo) + ", " +
                       std::to_string(hi) + "]; the default is used.");
    };
    number("ad_failure_rate", s.adFailureRate, 0.0, 1.0);
    number("ad_load_seconds", s.adLoadSeconds, 0.0, 60.0);
    return s;
}

const BuildSettings& BuildSettings::Get() {
    // Loaded at the first call; later edits of the file go unseen until the next run.
    static BuildSettings s = Load(Resources::AssetDir() + "/build_settings.json");
    return s;
}

}  // namespace fb
