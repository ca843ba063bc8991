/*
 * Picks toys to promote, draws load failures, and builds and runs the ad card and the banner
 * strip. Shared data sits in one NetworkState kept by the service host and reached through Net().
 * ShowCard refuses while CurrentCard finds an open card; otherwise it builds one, stores both
 * callbacks in its AdCardView and records it in NetworkState. The card's buttons then call Click,
 * Close and Play, Update runs the countdown, and Finish takes the card down. BannerView works
 * apart from this: Create returns a hidden strip and ShowToy fills it.
 */
#include "sdk/ads/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/Engine.h"
#include "engine/log/Trace.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilders.h"
#include "engine/ui/UiIcons.h"
#include "sdk/ServiceHost.h"

namespace fb::sdk {

namespace {

// Lives as long as the service host, so a new host starts with default options, no toys and a
// freshly seeded generator.
struct NetworkState {
    HouseAdOptions options;
    // Seeded from the engine's config: the same seed and the same order of calls give the same
    // failures and picks.
    std::mt19937_64 rng{Engine::config().seed ^ 0x5eedadbeefULL};
    std::vector<HouseToy> toys;
    std::string lastToy;
    std::vector<size_t> pool;  // NextToy's candidates, kept to reuse its storage
    Ref<AdCardView> card;
};

// The reference outlives the temporary shared_ptr because the host keeps its own; don't hold it
// beyond the host's life.
NetworkState& Net() { return *ServiceHost::Get().State<NetworkState>(); }

Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

using uibuild::Box;
using uibuild::Fill;
using uibuild::Label;
using uibuild::Rt;

// The promoted toy's icon on a pale rounded tile; a toy without one gets a pop-it badge.
void ToyArt(Transform& parent, const HouseToy& toy, Vector2 pos, float size) {
    // Calling an empty std::function throws, hence the test; a function that returns null ends in
    // the badge as well.
    std::shared_ptr<Texture> icon = toy.icon ? toy.icon() : nullptr;
    GameObject& art = Box("Art", parent, {0.5f, 0.5f}, pos, {size, size});
    if (icon) {
        Fill(art, Color::Lerp(toy.color, Color::white(), 0.7f), size * 0.22f).raycastTarget = false;
        GameObject& pic = Box("Icon", art.transform(), {0.5f, 0.5f}, {0, 0}, {size * 0.86f, size * 0.86f});
        Image& img = pic.AddComponent<Image>();
        img.sprite.texture = std::move(icon);
        img.preserveAspect = true;
        img.raycastTarget = false;
        return;
    }
    Fill(art, Darker(toy.color, 0.82f), size * 0.5f).raycastTarget = false;
    // The 3 by 3 grid fits inside the round badge: a corner dimple's centre is 0.273 * 1.414 =
    // 0.386 of size from the middle, and its radius of 0.105 brings that to 0.491, just under the
    // badge's 0.5. At size 440 that is about 216 of 220.
    const float pitch = size * 0.273f, dimple = size * 0.21f;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            GameObject& dot =
                Box("Dimple", art.transform(), {0.5f, 0.5f}, {(i - 1) * pitch, (j - 1) * pitch}, {dimple, dimple});
            Fill(dot, Color::Lerp(toy.color, Color::white(), 0.45f), dimple * 0.5f).raycastTarget = false;
        }
}

}  // namespace

void HouseAdNetwork::Configure(const HouseAdOptions& options) {
    // Works on a copy, so the caller's options stay as they were while out-of-range values are
    // pulled in: a failureRate of 1.5 becomes 1, a loadSeconds of -2 becomes 0, and a banner
    // refresh of 0 becomes 1 s.
    HouseAdOptions o = options;
    o.failureRate = std::clamp(o.failureRate, 0.0, 1.0);
    o.loadSeconds = std::max(0.0, o.loadSeconds);
    o.initSeconds = std::max(0.0, o.initSeconds);
    o.bannerRefreshSeconds = std::max(1.0, o.bannerRefreshSeconds);
    o.closeDelaySeconds = std::max(0.0, o.closeDelaySeconds);
    Net().options = o;
}

const HouseAdOptions& HouseAdNetwork::options() { return Net().options; }

void HouseAdNetwork::SetFailureRate(double rate) { Net().options.failureRate = std::clamp(rate, 0.0, 1.0); }

bool HouseAdNetwork::DrawFailure() {
    NetworkState& n = Net();
    // Rates of 0 and 1 are settled without a draw, so they use up no random numbers and leave
    // NextToy's sequence alone. In between, a rate of 0.25 fails when the draw from [0, 1) falls
    // below 0.25.
    if (n.options.failureRate <= 0.0) return false;
    if (n.options.failureRate >= 1.0) return true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(n.rng) < n.options.failureRate;
}

// Replaces the whole list, so pointers got earlier from FindToy or NextToy become invalid; copy a
// toy that must be kept.
void HouseAdNetwork::SetToys(std::vector<HouseToy> toys) { Net().toys = std::move(toys); }

const HouseToy* HouseAdNetwork::FindToy(const std::string& id) {
    for (const HouseToy& t : Net().toys)
        if (t.id == id) return &t;
    return nullptr;
}

const HouseToy* HouseAdNetwork::NextToy(const std::string& exclude) {
    NetworkState& n = Net();
    n.pool.clear();
    for (size_t i = 0; i < n.toys.size(); ++i)
        if (n.toys[i].id != exclude) n.pool.push_back(i);
    // The last pick is dropped only if there is a choice. With toys A, B and C, A excluded and B
    // picked last, the pool B, C shrinks to C; with A alone and nothing excluded, A is picked
    // again and again.
    if (n.pool.size() > 1) std::erase_if(n.pool, [&](size_t i) { return n.toys[i].id == n.lastToy; });
    // Must come before the draw: size() - 1 would wrap round on an empty pool.
    if (n.pool.empty()) return nullptr;
    const HouseToy& pick = n.toys[n.pool[std::uniform_int_distribution<size_t>(0, n.pool.size() - 1)(n.rng)]];
    n.lastToy = pick.id;
    return &pick;
}

void HouseAdNetwork::TraceAd(const std::string& event, const std::string& unit) {
    TraceAd(event, unit, nlohmann::ordered_json::object());
}

void HouseAdNetwork::TraceAd(const std::string& event, const std::string& unit, const nlohmann::ordered_json& extra) {
    nlohmann::ordered_json f;
    f["event"] = event;
    f["unit"] = unit;
    // Copied after the two fixed fields, so an extra field named "event" or "unit" would replace
    // the fixed one.
    for (auto it = extra.begin(); it != extra.end(); ++it) f[it.key()] = it.value();
    Trace::Emit("ad", f);
}

AdCardView* HouseAdNetwork::CurrentCard() {
    // Find rather than Get, so that asking about a card never creates a host.
    ServiceHost* host = ServiceHost::Find();
    if (!host) return nullptr;
    AdCardView* card = host->State<NetworkState>()->card.get();
    // A closed card no longer counts even if its object still exists, so an onClose callback can
    // already put up the next one.
    return card && !card->closed_ ? card : nullptr;
}

bool HouseAdNetwork::ShowCard(CardKind kind, const HouseToy& toy, std::function<void()> onClick,
                              std::function<void()> onClose) {
    if (FullScreenShowing()) return false;
    ServiceHost& host = ServiceHost::Get();
    GameObject& root = CreateCanvasObject("[ad card]", kCardSortingOrder);
    // As a child of the persistent host, the card stays up across a scene load.
    root.transform().SetParent(&host.transform(), false);
    AdCardView& view = root.AddComponent<AdCardView>();
    view.kind = kind;
    view.toyName = toy.name;
    view.onClick_ = std::move(onClick);
    view.onClose_ = std::move(onClose);
    // Only interstitials wait: with a delay of 2 s, one shown at time 10 can be closed from 12,
    // while a welcome card can be closed at once.
    view.closableAt =
        Time::unscaledTimeAsDouble() + (kind == CardKind::Interstitial ? options().closeDelaySeconds : 0.0);
    Net().card = &view;

    // The backdrop takes every tap around the card, so nothing below reacts while the ad is up.
    GameObject& backdrop = CreateUIObject("Backdrop", &root.transform());
    Rt(backdrop).Stretch();
    Fill(backdrop, Color(0.08f, 0.07f, 0.12f, 0.72f), 0);

    // The listeners hold a Ref and test it, so a tap that comes after the card is gone does
    // nothing.
    Ref<AdCardView> self(&view);
    GameObject& card = Box("Card", root.transform(), {0.5f, 0.5f}, {0, 0}, {880, 1340});
    Image& cardImg = Fill(card, Color::Lerp(toy.color, Color::white(), 0.55f), 64);
    cardImg.shadowColor = Color(0, 0, 0, 0.28f);
    cardImg.shadowOffset = {0, -14};
    cardImg.shadowSoftness = 36;
    // The card itself is a button, so a tap beside "Play" and the close button counts as a click
    // but leaves the card up.
    Button& cardButton = card.AddComponent<Button>();
    cardButton.pressedScale = 0.985f;
    cardButton.onClick.AddListener([self] {
        if (self) self->Click();
    });

    GameObject& badge = Box("Badge", card.transform(), {0, 1}, {100, -60}, {120, 64});
    Fill(badge, Color(1, 1, 1, 0.85f), 32).raycastTarget = false;
    GameObject& badgeText = CreateUIObject("Text", &badge.transform());
    Rt(badgeText).Stretch();
    Label(badgeText, "Ad", 38, Color::Hex(0x5B5670), true);

    if (kind == CardKind::AppOpen) {
        GameObject& hello = Box("Welcome", card.transform(), {0.5f, 1}, {0, -150}, {800, 110});
        Label(hello, "Welcome back!", 64, Color::Hex(0x4A4560), true);
    }
    // The welcome card makes room for its greeting and its "Continue" button.
    const bool welcome = kind == CardKind::AppOpen;
    ToyArt(card.transform(), toy, {0, welcome ? 220.0f : 230.0f}, welcome ? 380.0f : 440.0f);
    GameObject& title = Box("Title", card.transform(), {0.5f, 0.5f}, {0, welcome ? -60.0f : -130.0f}, {820, 130});
    Label(title, toy.name, 86, Color::Hex(0x3F3A52), true);
    GameObject& tagline = Box("Tagline", card.transform(), {0.5f, 0.5f}, {0, welcome ? -150.0f : -230.0f}, {820, 70});
    Label(tagline, "One of the toys in this box", 42, Color::Hex(0x6B6680), false);

    GameObject& play = Box("Play", card.transform(), {0.5f, 0.5f}, {0, welcome ? -320.0f : -390.0f}, {560, 170});
    Fill(play, Darker(toy.color, 0.72f), 85);
    play.AddComponent<Button>().onClick.AddListener([self] {
        if (self) self->Play();
    });
    GameObject& playText = CreateUIObject("Text", &play.transform());
    Rt(playText).Stretch();
    Label(playText, "Play", 80, Color::white(), true);

    if (kind == CardKind::Interstitial) {
        GameObject& close = Box("Close", card.transform(), {1, 1}, {-74, -74}, {104, 104});
        Fill(close, Color(0.2f, 0.18f, 0.28f, 0.78f), 52);
        Button& b = close.AddComponent<Button>();
        // Stays off until AdCardView::Update finds the delay over.
        b.interactable = false;
        b.onClick.AddListener([self] {
            if (self) self->Close();
        });
        view.closeButton = &b;
        // Must stay the first child of the close button: Update shows and hides child 0 as the
        // cross.
        GameObject& icon = Box("Icon", close.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
        Image& iconImg = icon.AddComponent<Image>();
        iconImg.sprite = UiIcons::Get("close");
        iconImg.raycastTarget = false;
        GameObject& count = CreateUIObject("Countdown", &close.transform());
        Rt(count).Stretch();
        view.countdown = &Label(count, "", 50, Color::white(), true);
    } else {
        // No countdown is set here, so Update leaves this button's first child, its text, alone.
        GameObject& go = Box("Continue", card.transform(), {0.5f, 0}, {0, 90}, {620, 120});
        Fill(go, Color(0.2f, 0.18f, 0.28f, 0.85f), 60);
        Button& b = go.AddComponent<Button>();
        b.onClick.AddListener([self] {
            if (self) self->Close();
        });
        view.closeButton = &b;
        GameObject& text = CreateUIObject("Text", &go.transform());
        Rt(text).Stretch();
        Label(text, "Continue to app", 50, Color::white(), true);
    }
    // Run once by hand so that button and countdown are right before the first frame; shownLeft_
    // starts at -1, which no real count equals, so this call always applies.
    view.Update();
    return true;
}

// The tiny slack absorbs rounding when the clock lands on closableAt.
bool AdCardView::closable() const { return Time::unscaledTimeAsDouble() + 1e-9 >= closableAt; }

// Doesn't close the card, so each further tap runs onClick_ again until Finish clears it.
void AdCardView::Click() {
    if (closed_) return;
    if (onClick_) onClick_();
}

void AdCardView::Close() {
    if (closed_ || !closable()) return;
    Finish();
}

void AdCardView::Play() {
    if (closed_) return;
    // Before Finish, which sets closed_ and drops onClick_; the other way round the click would be
    // lost.
    Click();
    // The player chose the toy: nothing to wait out, the card goes as its close button takes it.
    Finish();
}

void AdCardView::Finish() {
    // Set first, so that taps or calls arriving from here on are ignored and CurrentCard stops
    // returning this card.
    closed_ = true;
    // Moved to a local so that the callback runs last without touching the card's members, and
    // whatever it captured is released when this returns.
    auto done = std::move(onClose_);
    onClose_ = nullptr;
    onClick_ = nullptr;
    GameObject::Destroy(&gameObject());
    if (done) done();
}

void AdCardView::Update() {
    bool open = closable();
    // Rounded up, so a closed button shows at least 1: with closableAt 12, time 10.3 gives 2, 11.2
    // gives 1 and 12 gives 0. As 0 occurs only when open, comparing left also catches the moment
    // the button opens.
    int left = open ? 0 : static_cast<int>(std::ceil(closableAt - Time::unscaledTimeAsDouble()));
    if (left == shownLeft_) return;  // only when the countdown changes
    shownLeft_ = left;
    if (closeButton) closeButton->interactable = open;
    if (countdown) {
        countdown->SetText(left > 0 ? std::to_string(left) : std::string());
        // The cross shows once the countdown is over.
        if (closeButton && closeButton->transform().childCount() > 0)
            closeButton->transform().GetChild(0).gameObject().SetActive(open);
    }
}

BannerView& BannerView::Create(Color background) {
    ServiceHost& host = ServiceHost::Get();
    GameObject& root = CreateCanvasObject("[ad banner]", kBannerSortingOrder);
    root.transform().SetParent(&host.transform(), false);
    BannerView& view = root.AddComponent<BannerView>();
    GameObject& strip = CreateUIObject("Strip", &root.transform());
    RectTransform& rt = Rt(strip);
    rt.SetAnchors({0, 0}, {1, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetSizeDelta({0, 150});
    rt.SetAnchoredPosition({0, 0});
    Fill(strip, background, 0);
    view.strip_ = &strip;
    Button& b = strip.AddComponent<Button>();
    // Scale 1 keeps the strip from shrinking under a press, unlike the card.
    b.pressedScale = 1.0f;
    // onClick is looked up at the time of the tap, so the owner may set or change it after Create.
    Ref<BannerView> self(&view);
    b.onClick.AddListener([self] {
        if (self && self->onClick) self->onClick();
    });
    GameObject& sw = Box("Swatch", strip.transform(), {0, 0.5f}, {95, 0}, {110, 110});
    Fill(sw, Color::white(), 55).raycastTarget = false;
    view.swatch = &sw;
    GameObject& icon = Box("Icon", sw.transform(), {0.5f, 0.5f}, {0, 0}, {96, 96});
    view.icon = &icon.AddComponent<Image>();
    view.icon->preserveAspect = true;
    view.icon->raycastTarget = false;
    icon.SetActive(false);
    GameObject& label = CreateUIObject("Label", &strip.transform());
    RectTransform& lrt = Rt(label);
    // The insets keep the name clear of the swatch on the left and the "Play" pill on the right;
    // best fit then shrinks long names from 56 down to 30.
    lrt.Stretch({180, 0}, {-260, 0});
    view.label = &Label(label, "", 56, Color::white(), true);
    view.label->alignment = TextAnchor::MiddleLeft;
    view.label->resizeTextForBestFit = true;
    view.label->resizeTextMinSize = 30;
    view.label->resizeTextMaxSize = 56;
    GameObject& pill = Box("Play", strip.transform(), {1, 0.5f}, {-130, 0}, {200, 90});
    Fill(pill, Color::Hex(0x7BD389), 45).raycastTarget = false;
    GameObject& pillText = CreateUIObject("Text", &pill.transform());
    Rt(pillText).Stretch();
    Label(pillText, "Play", 46, Color::white(), true);
    // The caller has to activate the object, normally after ShowToy has filled it.
    root.SetActive(false);
    return view;
}

void BannerView::ShowToy(const HouseToy& toy) {
    if (label) label->SetText(toy.name);
    std::shared_ptr<Texture> art = toy.icon ? toy.icon() : nullptr;
    if (swatch)
        if (auto* img = swatch->GetComponent<Image>()) img->color = art ? Color::white() : toy.color;
    if (icon) {
        // Has to read art before the next line moves it away and leaves it null.
        icon->gameObject().SetActive(art != nullptr);
        icon->sprite.texture = std::move(art);
    }
}

void BannerView::SetBackground(Color c) {
    // Recolours the Image that Create put on the strip, without touching the swatch or the label.
    if (strip_)
        if (auto* img = strip_->GetComponent<Image>()) img->color = c;
}

}  // namespace fb::sdk
