/*
 * Makes the push-pop toy's pictures and its click in code. SheetIcon and PaintIcon fill outlines
 * placed in texel coordinates on a clear texture, and PaintIcon adds domes coloured by row as on
 * the real sheets. Click is handed out through kClick, from which the scene makes its clip.
 */
#include "toys/push_pop/PushPopArt.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/SynthKit.h"
#include "engine/render/gen/Shapes2D.h"
#include "toys/kit/IconPaint.h"

namespace Game_1::PushPopArt {

using namespace fb;

namespace {

using namespace fb::SynthKit;

// A dry mechanical click: a bright tick over a tiny plastic body.
Buf Click(Rng& rng) {
    Buf b(0.06, false);
    AddBurst(b, rng, {.amp = 1.0f, .decay = 0.0012f, .center = 4800, .q = 1.4f});
    AddTone(b, {.amp = 0.45f, .freq = 2150, .decay = 0.006f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.25f, .freq = 3420, .decay = 0.004f, .attack = 0.0002f});
    AddTone(b, {.amp = 0.35f, .freq = 930, .decay = 0.009f, .attack = 0.0003f, .glide = 1.15f, .glideTime = 0.003f});
    // Applied to the finished mix, so the layers are shaped together; the fade follows, so it acts
    // on the saturated sound.
    Saturate(b, 1.3f);
    FadeTail(b);
    return b;
}

}  // namespace

std::shared_ptr<Texture> SheetIcon(const Outline& outline, Color c) {
    const int size = 96;
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    Vector2 lo, hi;
    Shapes2D::GetBounds(outline, lo, hi);
    // The longer side gets 80% of the picture: 76.8 texels, so a 4 by 4 outline is scaled by 19.2.
    // An outline without extent would divide by zero.
    float scale = (size * 0.8f) / std::max(hi.x - lo.x, hi.y - lo.y);
    Vector2 mid = (lo + hi) * 0.5f;
    IconPaint::FillOutline(
        *tex, Shapes2D::Transformed(outline, {scale, scale}, Vector2{size * 0.5f, size * 0.5f} - mid * scale), c);
    return tex;
}

std::shared_ptr<Texture> PaintIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    float s = static_cast<float>(size);
    Outline heart = Shapes2D::Heart(s * 0.86f, 128);
    Outline placed = Shapes2D::Transformed(heart, {1, 1}, {s * 0.5f, s * 0.5f});
    // The shadow goes first, so the heart covers all but its offset edge.
    IconPaint::FillOutline(*tex, Shapes2D::Transformed(heart, {1, 1}, {s * 0.5f + s * 0.015f, s * 0.5f - s * 0.03f}),
                           Color::Hex(0x9C7FD0, 0.35f));
    IconPaint::FillOutline(*tex, placed, Color::Hex(0xFFD6E2));
    float r = s * 0.068f;
    auto centres = Shapes2D::LayoutCells(placed, r * 2.35f, r * 1.45f, CellGrid::Hex);
    float top = 0.0f;
    for (const Vector2& c : centres) top = std::max(top, c.y);
    for (size_t i = 0; i < centres.size(); ++i) {
        // Hex rows lie 0.866 spacings apart, and rounding absorbs float error: at size 100 the
        // step is about 13.8, so a centre 27.7 below the top is row 2.
        auto row = static_cast<size_t>(std::lround((top - centres[i].y) / (r * 2.35f * 0.8660254f)));
        IconPaint::Dome(*tex, centres[i], r, Color::Hex(kRainbow[row % 7]), i % 4 == 1);
    }
    return tex;
}

constinit const fb::ClipDef kClick{"click", "dry mechanical tick with a tiny plastic body (switches, ratchets)", Click};

}  // namespace Game_1::PushPopArt
