/*
 * Gates each full-screen ad request on the remove-ads flag, the time gap and the adapter's
 * readiness, and runs the caller's continuation itself when it shows nothing. Init must come
 * first: until it has made the adapter, interstitial requests just continue and a banner request
 * is dropped. The time of the last ad is shared with the app-open launcher, so either kind of ad
 * delays the other.
 */
#include "ads/AdMgr.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "ads/MediationAds.h"
#include "app/BuildSettings.h"
#include "app/data/DataAPIController.h"
#include "engine/log/Log.h"
#include "engine/time/Time.h"

namespace fb {

float AdMgr::ParseTimePerAds(const std::string& text) {
    // The whole text, white space around it allowed, must be a finite decimal number.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    // std::from_chars rejects a leading plus, so "+45" is parsed from its "45".
    if (b < e && text[b] == '+') ++b;
    float value = 0.0f;
    auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value, std::chars_format::general);
    // A number with text after it fails too: "30s" stops at the "s", short of the end, and gives
    // the default.
    if (b == e || ec != std::errc() || end != text.data() + e || !std::isfinite(value)) return 30.0f;
    return value;
}

void AdMgr::Init(bool isRemoveAds, Action callback) {
    if (_ads) {
        // The SDK starts once per run; a second adapter would never hear it start.
        Log::Warning("AdMgr.Init called again; the ad network of the first call stays.");
        if (callback) callback();
        return;
    }
    _isRemoveAds = isRemoveAds || !BuildSettings::Get().adsEnabled;
    auto* data = DataAPIController::Instance();
    auto app = data ? data->GetAppInfo() : nullptr;
    TimePerAds = ParseTimePerAds(app ? app->inter_delay : std::string());
    auto ads = std::make_unique<MediationAds>(this);
    IAds& adapter = *ads;
    // Stored before the adapter starts, because its Init runs the callback at once and that
    // callback may already ask for an ad.
    _ads = std::move(ads);
    adapter.Init(_isRemoveAds, std::move(callback));
}

void AdMgr::Show_Interstitial(Action actionCallback) {
    float now = Time::time();
    // Strictly more than the gap: with the last ad at 100 s and a gap of 30, a request at 130 s
    // still just continues.
    if (_ads && !_isRemoveAds && now - _timeShowAd > TimePerAds && _ads->IsInterReady()) {
        _timeShowAd = now;
        _ads->Show_Interstitial(std::move(actionCallback));
        return;
    }
    if (actionCallback) actionCallback();
}

void AdMgr::Show_Banner_OnGame() {
    if (!_ads || _isRemoveAds) return;
    // Recorded even while held, so that letting go can bring the banner back.
    bannerWanted_ = true;
    if (!bannerHeld_) _ads->Show_Banner_OnGame();
}

void AdMgr::Hide_Banner_OnGame() {
    bannerWanted_ = false;
    if (_ads) _ads->Hide_Banner_OnGame();
}

void AdMgr::HoldBanner(bool hold) {
    if (hold == bannerHeld_) return;
    bannerHeld_ = hold;
    if (!_ads || !bannerWanted_) return;
    if (hold)
        _ads->Hide_Banner_OnGame();
    else
        _ads->Show_Banner_OnGame();
}

void AdMgr::SetOpenToy(const std::string& sceneName) {
    if (_ads) _ads->SetOpenToy(sceneName);
}

void AdMgr::CallDeLayAction(float time, Action action) { StartRoutine(DelayAction(time, std::move(action))); }

// The action is taken by value so that it lives in the coroutine's frame across the wait.
Routine AdMgr::DelayAction(float time, Action action) {
    co_await WaitForSeconds{time};
    if (action) action();
}

}  // namespace fb
