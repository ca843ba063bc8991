/*
 * Ties the app-open ad to launches and returns from the background, reading and writing the ad
 * manager's last-ad time so that both kinds of ad share one gap.
 */
#include "ads/AppOpenAdLauncher.h"

#include "ads/AdMgr.h"
#include "ads/AppOpenAds.h"
#include "app/BuildSettings.h"
#include "engine/time/Time.h"
#include "sdk/analytics/BasicAnalytics.h"

namespace fb {

void AppOpenAdLauncher::Awake() {
    if (!BuildSettings::Get().adsEnabled) return;
    if (sdk::BasicAnalytics::LaunchCount() >= NumberRecomentShowAOA) AppOpenAds::Instance().LoadAd();
}

void AppOpenAdLauncher::OnApplicationPause(bool paused) {
    if (paused) return;
    AdMgr* ads = AdMgr::Instance();
    if (!ads) return;  // no gap to honour or record
    // The exact gap is enough here: last ad at 100 s, gap 30, a return at 130 s shows.
    if (ads->_timeShowAd <= Time::time() - ads->TimePerAds) OnShowAOA();
}

void AppOpenAdLauncher::OnShowAOA() {
    if (!AppOpenAds::Instance().ShowAdIfAvailable()) return;
    if (AdMgr* ads = AdMgr::Instance()) ads->_timeShowAd = Time::time();
}

}  // namespace fb
