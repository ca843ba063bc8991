/*
 * Loads a toy ad after a delay and shows it as a welcome card, reporting each step through a trace
 * line and an event. Load and Show hand their outcomes to ServiceHost timers, whose closures hold
 * what they need by shared pointer, so the ad outlives a caller that drops it.
 */
#include "sdk/ads/AppOpenAd.h"

#include <nlohmann/json.hpp>

#include "sdk/ServiceHost.h"

namespace fb::sdk {

void AppOpenAd::Load(const std::string& unit, ScreenOrientation, const AdRequest&, LoadCompletion completion) {
    HouseAdNetwork::TraceAd("app_open_load", unit);
    // Shared, so copies of the timer's closure use one completion.
    auto done = std::make_shared<LoadCompletion>(std::move(completion));
    ServiceHost::Get().After(HouseAdNetwork::options().loadSeconds, [unit, done] {
        AdError error;
        const HouseToy* toy = nullptr;
        if (unit.empty())
            error = {kInvalidUnit, "Invalid ad unit"};
        else if (HouseAdNetwork::DrawFailure() || !(toy = HouseAdNetwork::NextToy()))
            error = {kNoFill, "No fill"};
        // Code 0 also means toy is set: the last branch above assigns it and turns null into
        // kNoFill.
        if (error.code != 0) {
            HouseAdNetwork::TraceAd("app_open_load_failed", unit, {{"error", error.message}});
            if (*done) (*done)(nullptr, &error);
            return;
        }
        // The ad copies the toy, because a later SetToys would leave the pointer dangling.
        auto ad = std::make_shared<AppOpenAd>(unit, *toy);
        HouseAdNetwork::TraceAd("app_open_loaded", unit, {{"toy", ad->toyId()}});
        if (*done) (*done)(ad, nullptr);
    });
}

void AppOpenAd::Show() {
    HouseAdNetwork::TraceAd("app_open_show", unit_);
    // Needs an ad owned by a shared_ptr, as Load makes it.
    std::shared_ptr<AppOpenAd> self = shared_from_this();
    ServiceHost& host = ServiceHost::Get();
    auto fail = [&](int code, std::string message) {
        host.After(0, [self, code, message] {
            HouseAdNetwork::TraceAd("app_open_failed_to_present", self->unit_, {{"error", message}});
            self->OnAdFullScreenContentFailed.Raise(AdError{code, message});
        });
    };
    if (shown_) return fail(kAlreadyUsed, "The ad has already been shown");
    bool up = HouseAdNetwork::ShowCard(
        CardKind::AppOpen, toy_,
        [self] {
            HouseAdNetwork::TraceAd("app_open_clicked", self->unit_, {{"toy", self->toyId()}});
        },
        [self] {
            ServiceHost::Get().After(0, [self] {
                HouseAdNetwork::TraceAd("app_open_dismissed", self->unit_);
                self->OnAdFullScreenContentClosed.Raise();
            });
        });
    if (!up) return fail(kAlreadyShowing, "Another ad is on screen");
    // Set only once the card is up, so an ad refused with kAlreadyShowing can be shown later.
    shown_ = true;
    // Three timers of 0 s run in order of id: opened, impression, paid.
    host.After(0, [self] {
        HouseAdNetwork::TraceAd("app_open_presented", self->unit_, {{"toy", self->toyId()}});
        self->OnAdFullScreenContentOpened.Raise();
    });
    host.After(0, [self] {
        HouseAdNetwork::TraceAd("app_open_impression", self->unit_);
        self->OnAdImpressionRecorded.Raise();
    });
    host.After(0, [self] {
        AdValue value{"USD", 0};
        HouseAdNetwork::TraceAd("app_open_paid", self->unit_,
                                {{"currency", value.CurrencyCode}, {"value", value.Value}});
        self->OnAdPaid.Raise(value);
    });
}

}  // namespace fb::sdk
