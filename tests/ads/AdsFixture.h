#pragma once
#include <string>
#include <vector>

#include "ads/AdMgr.h"
#include "ads/AnalyticsMgr.h"
#include "ads/MediationAds.h"
#include "engine/log/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"
#include "sdk/ads/HouseAdNetwork.h"
#include "sdk/analytics/CloudAnalytics.h"
#include "support/ShellFixture.h"
#include "support/ToyTable.h"

namespace fb::test {

/// The data store and settings managers, plus the analytics hub and the ad manager as the boot
/// scene has them, over the house ad network, in a build of three toys.
class AdsTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallUI();
        MakeManagers();
        ToyCatalog::Set(ToyTable({"ToyA", "ToyB", "ToyC"}));  // what the house ads promote
    }
    void TearDown() override {
        sdk::CloudAnalytics::WaitForPendingChecks();  // a check must not touch the next test's folder
        ToyCatalog::Set({});
        ShellTest::TearDown();
    }
    void MakeAnalytics(AnalyticsType type) {
        analytics = &GameObject::Create("AnalyticsMgr").AddComponentWith<AnalyticsMgr>([&](AnalyticsMgr& a) {
            a._currentType = type;
        });
        analytics->Initilize();
    }
    /// The ad manager, initialised as the boot chain does it.
    void MakeAds(bool removeAds = false, AnalyticsType type = AnalyticsType::All) {
        if (!analytics) MakeAnalytics(type);
        ads = &GameObject::Create("AdMgr").AddComponent<AdMgr>();
        ads->Init(removeAds, [this] { ++bootContinued; });
    }
    MediationAds* Mediation() const { return dynamic_cast<MediationAds*>(ads->_ads.get()); }
    /// Runs frames covering this many seconds.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    /// Waits until the SDK is up and the first interstitial has loaded.
    void WaitForFirstInterstitial() {
        StepSeconds(0.3 + 1.6);
        ASSERT_TRUE(ads->_ads->IsInterReady());
    }
    /// Closes the card on screen once its close button works.
    void CloseCard() {
        auto* card = sdk::HouseAdNetwork::CurrentCard();
        ASSERT_NE(card, nullptr);
        StepSeconds(2.0);
        card->Close();
        Step(2);
    }
    static int CountAd(const std::string& event) {
        int n = 0;
        for (auto& e : Trace::OfKind("ad")) n += e["event"] == event;
        return n;
    }
    /// Event names that reached a back-end ("cloud" or "basic"), in order.
    static std::vector<std::string> Events(const std::string& backend) {
        std::vector<std::string> out;
        for (auto& e : Trace::OfKind("analytics"))
            if (e["backend"] == backend) out.push_back(e["event"].get<std::string>());
        return out;
    }

    AnalyticsMgr* analytics = nullptr;
    AdMgr* ads = nullptr;
    int bootContinued = 0;
};

}  // namespace fb::test
