#pragma once
// The house ad network: a local stand-in for the ad-mediation SDK and the app-open SDK. Its ads
// promote the toys the app hands it (the sdk knows nothing of the app). What the two SDK faces
// share lives here: options, the promoted toys, the network's own random generator (the game's
// one is never touched, so replays stay exact), the trace of ad events and the full-screen card.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace fb {
class Button;
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace fb

namespace fb::sdk {

struct HouseAdOptions {
    /// Unscaled seconds an ad takes to load (>= 0).
    double loadSeconds = 1.5;
    /// Chance in 0..1 that a load ends in "No fill".
    double failureRate = 0.0;
    /// Unscaled seconds the SDK takes to start.
    double initSeconds = 0.25;
    /// Unscaled seconds between two loads of a banner on screen.
    double bannerRefreshSeconds = 30.0;
    /// Unscaled seconds before an interstitial's close button works.
    double closeDelaySeconds = 2.0;
};

/// Describes a loaded or shown ad.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName = "House";
    /// The promoted toy.
    std::string creativeIdentifier;
    /// House ads earn nothing.
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

/// Error codes of the network.
enum AdErrorCode : int {
    kNoFill = 204,
    kNotInitialized = -5,
    kInvalidUnit = -2,
    kNotReady = -23,
    kAlreadyShowing = -24,
    kAlreadyUsed = -25,
};

/// A toy the network promotes.
struct HouseToy {
    /// Names the toy to the app (its scene name); ads report it as their creative.
    std::string id;
    /// The name on the card and the banner.
    std::string name;
    Color color;
    /// The toy's icon, asked for each time an ad is drawn; null (or no function): a plain badge.
    std::function<std::shared_ptr<Texture>()> icon;
};

enum class CardKind { Interstitial, AppOpen };

/// Canvas sorting orders of the network's own screens. A real SDK draws them over the app's
/// window; here they sit above every canvas the app makes below kBannerSortingOrder.
constexpr int kBannerSortingOrder = 29000;
constexpr int kCardSortingOrder = 30000;

class HouseAdNetwork {
public:
    /// Sets the options of this run (the adapters pass the build's settings).
    static void Configure(const HouseAdOptions& options);
    static const HouseAdOptions& options();
    static void SetFailureRate(double rate);

    /// Draws whether a load fails, from the network's own generator.
    static bool DrawFailure();

    /// The toys to promote, in the app's order; none: every load ends in "No fill".
    static void SetToys(std::vector<HouseToy> toys);
    /// The toy with this id, or null.
    static const HouseToy* FindToy(const std::string& id);
    /// The next toy to promote, other than `exclude` and, when there is a choice, other than the
    /// one picked last; null when there is none.
    static const HouseToy* NextToy(const std::string& exclude = {});

    /// A trace event of kind "ad" with "event" and "unit" (and any extra fields). The extra
    /// fields are a separate overload so that this header needs only the JSON declarations.
    static void TraceAd(const std::string& event, const std::string& unit);
    static void TraceAd(const std::string& event, const std::string& unit, const nlohmann::ordered_json& extra);

    /// Puts a full-screen card up; false when one is already up. onClick runs on a tap on the
    /// card, onClose once when it is closed.
    static bool ShowCard(CardKind kind, const HouseToy& toy, std::function<void()> onClick,
                         std::function<void()> onClose);
    /// The full-screen card on screen, or null.
    static class AdCardView* CurrentCard();
    static bool FullScreenShowing() { return CurrentCard() != nullptr; }
};

/// The full-screen card: a rounded card with the toy's icon and name, a "Play" button and a close
/// button. A tap on the card counts as a click; "Play" clicks and closes the card at once; the
/// close button works after the close delay (interstitials) or at once (app-open welcome card).
/// Time is unscaled.
class AdCardView : public Component {
public:
    CardKind kind = CardKind::Interstitial;
    std::string toyName;
    /// Unscaled time at which the close button starts to work.
    double closableAt = 0.0;
    Ref<Button> closeButton;
    Ref<Text> countdown;

    bool closable() const;
    /// What a tap on the card does.
    void Click();
    /// What the close button does; nothing before it is closable. Closes once.
    void Close();
    /// What "Play" does: a click, then the close, countdown or not. Nothing once closed.
    void Play();

    void Update() override;

private:
    friend class HouseAdNetwork;
    /// Takes the card down and runs the close callback, once.
    void Finish();

    std::function<void()> onClick_, onClose_;
    bool closed_ = false;
    int shownLeft_ = -1;
};

/// A banner strip at the bottom of the screen showing one toy.
class BannerView : public Component {
public:
    Ref<Text> label;
    /// The round tile at the left, in the toy's colour while it has no icon.
    Ref<GameObject> swatch;
    /// The toy's icon on the tile.
    Ref<Image> icon;
    /// Runs on a tap on the strip.
    std::function<void()> onClick;
    void ShowToy(const HouseToy& toy);
    /// Builds a hidden banner strip under the service host.
    static BannerView& Create(Color background);
    void SetBackground(Color c);

private:
    Ref<GameObject> strip_;
};

}  // namespace fb::sdk
