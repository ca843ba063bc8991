/*
 * Throws bursts of glitter over a UI rectangle from a fixed pool of images. Awake builds the pool
 * hidden, Burst gives every piece a new random start, and Update moves the live ones until their
 * age reaches lifetime. Burst also stores pixelScale_, which Update applies to gravity so that
 * launch speed and fall stay in the same units.
 */
#include "toys/color_sort/SolveSparkle.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace fb::Game_18 {

namespace {
constexpr float kGravity = 1500.0f;  // canvas units / s²
constexpr float kDrag = 1.6f;
}  // namespace

void SolveSparkle::Awake() {
    pieces_.resize(static_cast<size_t>(std::max(0, pieces)));
    for (size_t i = 0; i < pieces_.size(); ++i) {
        GameObject& go = CreateUIObject("Glint", &transform());
        auto& rt = *go.GetComponent<RectTransform>();
        const bool dot = i % 3 == 0;
        rt.SetSizeDelta(dot ? Vector2{20, 20} : Vector2{30, 30});
        Image& img = go.AddComponent<Image>();
        img.raycastTarget = false;
        img.cornerRadius = dot ? 10.0f : 4.0f;
        img.SetEnabled(false);
        pieces_[i].image = &img;
    }
}

// Xorshift step; the top 24 bits times 2^-24 give a float from 0 up to but not including 1. The
// state must stay non-zero, since zero would map to itself for good.
float SolveSparkle::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) * (1.0f / 16777216.0f);
}

void SolveSparkle::Burst(const Transform& around, const std::vector<Color>& colors) {
    const auto* rt = around.gameObject().GetComponent<RectTransform>();
    if (!rt || pieces_.empty()) return;
    const Rect r = rt->screenRect();
    // Canvas units to pixels, from the row's own scale.
    pixelScale_ = std::max(0.05f, around.lossyScale().x);
    for (size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        p.at = {r.x + r.width * Next(), r.y + r.height * (0.55f + 0.45f * Next())};
        // 40 to 140 degrees, a fan centred on straight up.
        const float angle = (40.0f + 100.0f * Next()) * 3.14159265f / 180.0f;
        const float speed = (500.0f + 700.0f * Next()) * pixelScale_;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        // A negative age is a start delay of up to 0.12 s: Update only counts it up, and live()
        // already includes the piece.
        p.age = -0.12f * Next();
        p.spin = (Next() - 0.5f) * 720.0f;
        p.size = 0.6f + 0.7f * Next();
        // Every fourth piece is white; testing for an empty list first avoids a modulo by zero.
        p.color = i % 4 == 0 || colors.empty() ? Color::white()
                                               : colors[static_cast<size_t>(Next() * colors.size()) % colors.size()];
        p.alive = true;
        if (p.image) p.image->SetEnabled(false);
    }
}

int SolveSparkle::live() const {
    return static_cast<int>(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.alive; }));
}

void SolveSparkle::Update() {
    const float dt = Time::deltaTime();
    for (Piece& p : pieces_) {
        if (!p.alive || !p.image) continue;
        p.age += dt;
        if (p.age < 0) continue;
        if (p.age >= lifetime) {
            p.alive = false;
            p.image->SetEnabled(false);
            continue;
        }
        p.velocity.y -= kGravity * pixelScale_ * dt;
        // Exponential decay keeps the drag the same at different frame rates; about 20 % of the
        // speed is left after a second.
        p.velocity = p.velocity * std::exp(-kDrag * dt);
        p.at = p.at + p.velocity * dt;
        const float k = p.age / lifetime;
        Transform& t = p.image->transform();
        t.SetPosition({p.at.x, p.at.y, 0});
        t.SetLocalEulerAngles({0, 0, 45.0f + p.spin * p.age});
        // Pops in, then shrinks and fades towards the end.
        const float grow = std::min(1.0f, p.age / 0.08f);
        t.SetLocalScale(Vector3::one() * (p.size * grow * (1.0f - 0.6f * k)));
        Color c = p.color;
        c.a = 1.0f - k * k;
        p.image->color = c;
        // Shown only once placed, so a reused image never flashes at its old spot.
        p.image->SetEnabled(true);
    }
}

}  // namespace fb::Game_18
