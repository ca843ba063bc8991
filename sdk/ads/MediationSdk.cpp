/*
 * Runs a mediation-style ad API on top of HouseAdNetwork, as small state machines kept in one
 * MediationState obtained from the service host. Calls change the per-unit record and queue timers
 * through ServiceHost::After; the callbacks later draw a toy, update the record and raise the
 * matching event. An interstitial goes from Idle through Loading, Ready and Showing back to Idle,
 * while a visible banner repeats load and refresh. The key must be set before InitializeSdk, and
 * interstitial loads and banner creation are refused until initialization has finished. Callbacks
 * for a unit capture its name and look the record up again.
 */
#include "sdk/ads/MediationSdk.h"

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "sdk/ServiceHost.h"

namespace fb::sdk {

namespace {

// One interstitial unit. A successful load fills info, and nothing clears it on the way back to
// Idle, so state decides whether info still counts.
struct InterUnit {
    enum class State { Idle, Loading, Ready, Showing } state = State::Idle;
    AdInfo info;
};

// One banner unit. visible records what the caller asked for and loaded whether there is a toy to
// show; the view is active only when both hold. loading keeps a second load from starting beside a
// running one.
struct BannerUnit {
    bool loading = false, loaded = false, visible = false;
    BannerPosition position = BannerPosition::BottomCenter;
    std::map<std::string, std::string> params;
    Ref<BannerView> view;
    AdInfo info;
    // 0 means no timer. A non-zero id is still checked with IsPending before it counts as a
    // running one.
    uint64_t refreshTimer = 0;
};

struct MediationState {
    MediationSdk::Events events;
    bool hasKey = false;
    // Set at once by InitializeSdk, while initialized follows only after initSeconds; this flag is
    // what turns a second call in that gap into a no-op.
    bool initStarted = false;
    bool initialized = false;
    // Banner loads pass this to NextToy to avoid the open toy; interstitial loads do not consult
    // it.
    std::string openToy;
    std::map<std::string, InterUnit> inters;
    std::map<std::string, BannerUnit> banners;
};

std::shared_ptr<MediationState> St() { return ServiceHost::Get().State<MediationState>(); }

// Runs an event at the host's next update (or after a delay), tracing it as it is delivered.
void Later(double seconds, std::string event, std::string unit, std::function<void(MediationState&)> fn,
           nlohmann::ordered_json extra = nlohmann::ordered_json::object()) {
    ServiceHost::Get().After(
        seconds, [event = std::move(event), unit = std::move(unit), fn = std::move(fn), extra = std::move(extra)] {
            // Traced before the handlers run, so anything they trace themselves comes after the
            // event that caused it.
            HouseAdNetwork::TraceAd(event, unit, extra);
            fn(*St());
        });
}

// Must be called after either flag changes. A banner with visible = true and loaded = false stays
// inactive until FillBanner sets loaded and calls this again.
void ApplyBannerVisibility(BannerUnit& b) {
    if (b.view) b.view->gameObject().SetActive(b.visible && b.loaded);
}

void StartBannerLoad(const std::string& unit);

// Puts a toy other than the open one on the unit's banner (traced as loaded; the caller raises
// the event); false, and nothing changed, when there is none.
bool FillBanner(const std::string& unit, BannerUnit& b, const std::string& openToy) {
    const HouseToy* toy = HouseAdNetwork::NextToy(openToy);
    if (!toy) return false;
    b.loaded = true;
    // The toy's id becomes the creative identifier, which SetOpenToy compares and the click trace
    // reports.
    b.info = {unit, "House", toy->id, 0.0};
    if (b.view) b.view->ShowToy(*toy);
    ApplyBannerVisibility(b);
    HouseAdNetwork::TraceAd("banner_loaded", unit, {{"toy", toy->id}});
    return true;
}

// Keeps at most one refresh timer per unit. The callback clears the id before it starts the load,
// so that the load's success path can arm the next timer; the chain of refresh and load then runs
// on until the banner is hidden.
void ScheduleRefresh(const std::string& unit, BannerUnit& b) {
    if (b.refreshTimer && ServiceHost::Get().IsPending(b.refreshTimer)) return;
    b.refreshTimer = ServiceHost::Get().After(HouseAdNetwork::options().bannerRefreshSeconds, [unit] {
        BannerUnit& bb = St()->banners[unit];
        bb.refreshTimer = 0;
        if (bb.visible) StartBannerLoad(unit);
    });
}

// Starts a load unless one is already running for the unit. A failure is only traced and retried,
// since Events has no load-failed event for banners.
void StartBannerLoad(const std::string& unit) {
    BannerUnit& b = St()->banners[unit];
    if (b.loading) return;
    b.loading = true;
    HouseAdNetwork::TraceAd("banner_load", unit);
    ServiceHost::Get().After(HouseAdNetwork::options().loadSeconds, [unit] {
        auto st = St();
        BannerUnit& bb = st->banners[unit];
        bb.loading = false;
        // A drawn failure skips FillBanner, so a toy already on the banner stays up.
        if (HouseAdNetwork::DrawFailure() || !FillBanner(unit, bb, st->openToy)) {
            HouseAdNetwork::TraceAd("banner_load_failed", unit, {{"error", "No fill"}});
            // A banner keeps trying on its own, at the refresh pace.
            ServiceHost::Get().After(HouseAdNetwork::options().bannerRefreshSeconds, [unit] { StartBannerLoad(unit); });
            return;
        }
        // A copy, because a handler may call back into the SDK and change the record while the
        // event is being raised.
        AdInfo info = bb.info;
        st->events.OnBannerAdLoadedEvent.Raise(unit, info);
        // Handlers may just have shown or hidden the banner, so the flag is read after the event.
        // A banner filled while hidden pays no revenue here; ShowBanner raises that event when it
        // appears.
        BannerUnit& after = St()->banners[unit];
        if (after.visible) {
            Later(0, "banner_revenue_paid", unit,
                  [unit, info](MediationState& s) { s.events.OnBannerAdRevenuePaidEvent.Raise(unit, info); });
            ScheduleRefresh(unit, after);
        }
    });
}

// Looks the unit up without creating it, unlike banners[unit], so an unknown unit leaves the map
// unchanged. The returned pointer leads into the shared map, where later insertions do not move
// it.
BannerUnit* FindBanner(const std::string& unit, const char* call) {
    auto st = St();
    auto it = st->banners.find(unit);
    if (it == st->banners.end()) {
        Log::Warning(std::string("MediationSdk::") + call + ": no banner for ad unit '" + unit +
                     "'; call CreateBanner first.");
        return nullptr;
    }
    return &it->second;
}

}  // namespace

MediationSdk::Events& MediationSdk::events() { return St()->events; }

// Uses Find rather than Get, so that a call without a host simply returns. An event added to
// Events needs its own line here, or its handlers stay registered after their owner is gone.
void MediationSdk::RemoveHandlers(const void* owner) {
    ServiceHost* host = ServiceHost::Find();
    if (!host) return;
    Events& e = host->State<MediationState>()->events;
    e.OnSdkInitializedEvent.Remove(owner);
    e.OnInterstitialLoadedEvent.Remove(owner);
    e.OnInterstitialLoadFailedEvent.Remove(owner);
    e.OnInterstitialAdFailedToDisplayEvent.Remove(owner);
    e.OnInterstitialHiddenEvent.Remove(owner);
    e.OnInterstitialAdRevenuePaidEvent.Remove(owner);
    e.OnInterstitialDisplayedEvent.Remove(owner);
    e.OnInterstitialClickedEvent.Remove(owner);
    e.OnBannerAdLoadedEvent.Remove(owner);
    e.OnBannerAdRevenuePaidEvent.Remove(owner);
}

// Keeps only whether a key was given, never the key itself. An empty key sets hasKey back to
// false.
void MediationSdk::SetSdkKey(const std::string& key) { St()->hasKey = !key.empty(); }

void MediationSdk::InitializeSdk() {
    auto st = St();
    if (st->initStarted) return;
    // Returns before initStarted is set, so InitializeSdk can be called again once there is a key.
    if (!st->hasKey) {
        Log::Error(
            "MediationSdk: no SDK key; set ad_network_key in the build settings and call SetSdkKey before "
            "InitializeSdk.");
        return;
    }
    st->initStarted = true;
    HouseAdNetwork::TraceAd("sdk_initialize", "");
    Later(HouseAdNetwork::options().initSeconds, "sdk_initialized", "", [](MediationState& s) {
        s.initialized = true;
        s.events.OnSdkInitializedEvent.Raise();
    });
}

bool MediationSdk::IsInitialized() { return St()->initialized; }

// Acts on the unit's state: Idle starts a timed load, Loading lets the running one answer, Ready
// reports the ad already held without drawing a new toy, and Showing fails. Refusals are queued
// through Later too, so a handler that loads again from the failure event does not recurse.
void MediationSdk::LoadInterstitial(const std::string& unit) {
    auto st = St();
    HouseAdNetwork::TraceAd("interstitial_load", unit);
    auto fail = [unit](int code, std::string message) {
        Later(0, "interstitial_load_failed", unit,
              [unit, code, message](MediationState& s) {
                  s.events.OnInterstitialLoadFailedEvent.Raise(unit, AdError{code, message});
              },
              {{"error", message}});
    };
    // Both checks come before inters[unit], which would otherwise add a record for the refused
    // unit.
    if (!st->initialized) return fail(kNotInitialized, "SDK not initialized");
    if (unit.empty()) return fail(kInvalidUnit, "Invalid ad unit");
    InterUnit& u = st->inters[unit];
    switch (u.state) {
        case InterUnit::State::Loading:
            return;  // the running load answers for both
        case InterUnit::State::Showing:
            return fail(kAlreadyShowing, "An ad of this unit is on screen");
        case InterUnit::State::Ready: {
            AdInfo info = u.info;
            Later(0, "interstitial_loaded", unit,
                  [unit, info](MediationState& s) { s.events.OnInterstitialLoadedEvent.Raise(unit, info); });
            return;
        }
        case InterUnit::State::Idle:
            break;
    }
    u.state = InterUnit::State::Loading;
    ServiceHost::Get().After(HouseAdNetwork::options().loadSeconds, [unit] {
        auto s = St();
        InterUnit& uu = s->inters[unit];
        if (uu.state != InterUnit::State::Loading) return;
        const HouseToy* toy = HouseAdNetwork::DrawFailure() ? nullptr : HouseAdNetwork::NextToy();
        if (!toy) {
            // The state is settled before the event is raised, here and on success below, so a
            // handler can load again or show the ad straight away.
            uu.state = InterUnit::State::Idle;
            HouseAdNetwork::TraceAd("interstitial_load_failed", unit, {{"error", "No fill"}});
            s->events.OnInterstitialLoadFailedEvent.Raise(unit, AdError{kNoFill, "No fill"});
            return;
        }
        uu.state = InterUnit::State::Ready;
        uu.info = {unit, "House", toy->id, 0.0};
        AdInfo info = uu.info;
        HouseAdNetwork::TraceAd("interstitial_loaded", unit, {{"toy", info.creativeIdentifier}});
        s->events.OnInterstitialLoadedEvent.Raise(unit, info);
    });
}

// Uses find so that asking creates no record. While a full-screen card is up the answer is false
// even for a loaded ad.
bool MediationSdk::IsInterstitialReady(const std::string& unit) {
    auto st = St();
    auto it = st->inters.find(unit);
    return st->initialized && it != st->inters.end() && it->second.state == InterUnit::State::Ready &&
           !HouseAdNetwork::FullScreenShowing();
}

// Passes three gates, each of which can end in a display-failed event: the unit is Ready, its toy
// still exists, and ShowCard accepts the card. An expired ad returns the unit to Idle and needs a
// new load, but when another card is on screen the unit stays Ready and can be shown later.
void MediationSdk::ShowInterstitial(const std::string& unit) {
    auto st = St();
    HouseAdNetwork::TraceAd("interstitial_show", unit);
    InterUnit& u = st->inters[unit];
    auto failDisplay = [unit](int code, std::string message, AdInfo info) {
        Later(0, "interstitial_display_failed", unit,
              [unit, code, message, info](MediationState& s) {
                  s.events.OnInterstitialAdFailedToDisplayEvent.Raise(unit, AdError{code, message}, info);
              },
              {{"error", message}});
    };
    if (u.state != InterUnit::State::Ready) {
        AdInfo none;
        none.adUnitIdentifier = unit;
        return failDisplay(kNotReady, "Ad not ready", none);
    }
    AdInfo info = u.info;
    const HouseToy* toy = HouseAdNetwork::FindToy(info.creativeIdentifier);
    if (!toy) {
        // The app's toys changed since the load: the ad promotes one it no longer has.
        u.state = InterUnit::State::Idle;
        return failDisplay(kNotReady, "Ad expired", info);
    }
    bool shown = HouseAdNetwork::ShowCard(
        CardKind::Interstitial, *toy,
        [unit, info] {
            Later(0, "interstitial_clicked", unit,
                  [unit, info](MediationState& s) { s.events.OnInterstitialClickedEvent.Raise(unit, info); });
        },
        [unit, info] {
            // Idle before the hidden event is even queued, so a handler of that event can load the
            // next ad at once.
            St()->inters[unit].state = InterUnit::State::Idle;
            Later(0, "interstitial_hidden", unit,
                  [unit, info](MediationState& s) { s.events.OnInterstitialHiddenEvent.Raise(unit, info); });
        });
    if (!shown) return failDisplay(kAlreadyShowing, "Another ad is on screen", info);
    u.state = InterUnit::State::Showing;
    Later(0, "interstitial_displayed", unit,
          [unit, info](MediationState& s) { s.events.OnInterstitialDisplayedEvent.Raise(unit, info); },
          {{"toy", info.creativeIdentifier}});
    Later(0, "interstitial_revenue_paid", unit,
          [unit, info](MediationState& s) { s.events.OnInterstitialAdRevenuePaidEvent.Raise(unit, info); });
}

// A second call for the same unit changes nothing, not even the position. visible starts as false,
// so the first load fills the banner without putting it on screen.
void MediationSdk::CreateBanner(const std::string& unit, BannerPosition position) {
    auto st = St();
    HouseAdNetwork::TraceAd("banner_create", unit);
    if (!st->initialized) {
        Log::Warning(
            "MediationSdk::CreateBanner before the SDK is initialized; create banners from OnSdkInitializedEvent.");
        return;
    }
    if (unit.empty()) {
        Log::Warning("MediationSdk::CreateBanner: empty ad unit; set banner_unit in the build settings.");
        return;
    }
    if (st->banners.count(unit)) return;
    BannerUnit& b = st->banners[unit];
    b.position = position;
    BannerView& view = BannerView::Create(Color::black());
    // Only TopCenter adjusts the layout; BottomCenter keeps the one Create made. The anchors
    // stretch the first child along the top edge, and the pivot at y = 1 makes it hang down from
    // there.
    if (position == BannerPosition::TopCenter)
        if (view.gameObject().transform().childCount() > 0)
            if (auto* rt = view.gameObject().transform().GetChild(0).gameObject().GetComponent<RectTransform>()) {
                rt->SetAnchors({0, 1}, {1, 1});
                rt->SetPivot({0.5f, 1});
                rt->SetAnchoredPosition({0, 0});
            }
    // The toy is read at click time because refreshes change it. Clicks are traced only; Events
    // has none for banners.
    view.onClick = [unit] {
        BannerUnit& bb = St()->banners[unit];
        HouseAdNetwork::TraceAd("banner_clicked", unit, {{"toy", bb.info.creativeIdentifier}});
    };
    b.view = &view;
    StartBannerLoad(unit);
}

void MediationSdk::SetBannerExtraParameter(const std::string& unit, const std::string& key, const std::string& value) {
    if (BannerUnit* b = FindBanner(unit, "SetBannerExtraParameter")) b->params[key] = value;
}

void MediationSdk::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (BannerUnit* b = FindBanner(unit, "SetBannerBackgroundColor"))
        if (b->view) b->view->SetBackground(color);
}

// Only the change from hidden to visible on a loaded banner pays revenue and arms the refresh, so
// repeated calls do not pay again. If nothing is loaded yet, the load callback does both once it
// succeeds.
void MediationSdk::ShowBanner(const std::string& unit) {
    HouseAdNetwork::TraceAd("banner_show", unit);
    BannerUnit* b = FindBanner(unit, "ShowBanner");
    if (!b) return;
    bool was = b->visible;
    b->visible = true;
    ApplyBannerVisibility(*b);
    if (!was && b->loaded) {
        AdInfo info = b->info;
        Later(0, "banner_revenue_paid", unit,
              [unit, info](MediationState& s) { s.events.OnBannerAdRevenuePaidEvent.Raise(unit, info); });
        ScheduleRefresh(unit, *b);
    }
}

// The loaded toy is kept, so a later ShowBanner can put it up at once. A load already running
// still finishes, but with visible false it neither pays revenue nor schedules a refresh.
void MediationSdk::HideBanner(const std::string& unit) {
    HouseAdNetwork::TraceAd("banner_hide", unit);
    BannerUnit* b = FindBanner(unit, "HideBanner");
    if (!b) return;
    b->visible = false;
    ApplyBannerVisibility(*b);
    if (b->refreshTimer) ServiceHost::Get().Cancel(b->refreshTimer);
    b->refreshTimer = 0;
}

void MediationSdk::SetOpenToy(const std::string& toyId) {
    auto st = St();
    st->openToy = toyId;
    if (toyId.empty()) return;
    for (auto& [unit, b] : st->banners) {
        if (!b.loaded || b.info.creativeIdentifier != toyId) continue;
        // The swap pays no revenue and leaves the refresh timer as it was.
        if (FillBanner(unit, b, toyId)) {
            // As for a refresh; the event comes after the call, as every SDK event does.
            ServiceHost::Get().After(0,
                                     [unit, info = b.info] { St()->events.OnBannerAdLoadedEvent.Raise(unit, info); });
            continue;
        }
        // Nothing else to promote: the banner comes down until a load finds a toy to show.
        b.loaded = false;
        ApplyBannerVisibility(b);
        HouseAdNetwork::TraceAd("banner_cleared", unit, {{"toy", toyId}});
        // The unit already has its entry, so this inserts nothing into the map being iterated. If
        // a load is already running, the call returns and that load serves instead.
        StartBannerLoad(unit);
    }
}

// Reads the view's active flag, not visible, so a banner that was shown but has nothing loaded
// counts as not visible.
bool MediationSdk::IsBannerVisible(const std::string& unit) {
    auto st = St();
    auto it = st->banners.find(unit);
    return it != st->banners.end() && it->second.view && it->second.view->gameObject().activeSelf();
}

std::string MediationSdk::BannerExtraParameter(const std::string& unit, const std::string& key) {
    auto st = St();
    auto it = st->banners.find(unit);
    if (it == st->banners.end()) return {};
    auto p = it->second.params.find(key);
    return p == it->second.params.end() ? std::string() : p->second;
}

}  // namespace fb::sdk
