/*
 * Text passes through three stages here: UTF-8 bytes are decoded to codepoints, codepoints become
 * glyph slots broken into lines, and the lines are aligned in the box. Layout scales font-unit
 * metrics to the requested size, while drawing takes quads from an atlas baked by AtlasFor; the
 * slot number ties the two together. A font is loaded at the first request for its style and keeps
 * the atlases it has baked. Line breaking and measuring reuse static buffers, so layouts must not
 * run on two threads at once.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"
#include "engine/render/Texture.h"

// Static linkage keeps these copies of stb private to this file; most of their functions go unused.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include "stb_rect_pack.h"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include "stb_truetype.h"
#pragma GCC diagnostic pop

#ifndef FB_FONT_PATH
// A build may define its own path; the bold face is looked up in the same directory, so both files
// have to sit side by side.
#define FB_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace fb {

// The three vectors run in parallel by slot, so an entry goes into all of them or none. info keeps
// pointers into data, so the bytes must stay in place for as long as the font is used.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    std::vector<int> codepoints;  // sorted; index = slot
    std::vector<int> glyphs;      // font glyph index per slot
    std::vector<int> advances;    // font units per slot
    int question = 0;             // slot of '?'
    float emScale = 0;            // font units to em
    int ascent = 0, descent = 0, lineGap = 0;
    std::string name;
};

namespace {
// Pixel sizes per em of the atlases. Text takes the nearest one, so glyphs are scaled by less than
// about ten percent: close enough to stay crisp, few enough that an animated scale does not bake
// an atlas per frame.
constexpr int kBuckets[] = {10, 12, 14, 16, 18, 20, 22, 24, 27, 30,  33,  36, 40,
                            44, 48, 54, 60, 66, 72, 80, 88, 96, 108, 120, 128};

// Keeps everything up to the last slash, so /a/b/X.ttf gives /a/b/DejaVuSans-Bold.ttf; a path
// without a slash gives the bare file name.
std::string BoldPath() {
    std::string p = FB_FONT_PATH;
    auto slash = p.find_last_of('/');
    return (slash == std::string::npos ? std::string() : p.substr(0, slash + 1)) + "DejaVuSans-Bold.ttf";
}

// The list must stay in ascending order, because Load keeps that order and Slot does a binary
// search on it.
std::vector<int> WantedCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c < 127; ++c) cps.push_back(c);
    for (int c = 160; c < 256; ++c) cps.push_back(c);
    // Typographic marks that show up in messages.
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2192, 0x2605})
        cps.push_back(c);
    return cps;
}

// Decodes UTF-8; malformed bytes become U+FFFD, which lays out as '?'.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an invalid lead. For C3 A9, C3 >> 5 is 6, so the length is 2, the lead contributes 3,
        // and (3 << 6) | 0x29 gives U+00E9.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh
            // and a valid character there survives.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}
}  // namespace

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Font file " + path +
                   " is missing; install fonts-dejavu-core or point FB_FONT_PATH at DejaVuSans.ttf.");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl->data.empty() ||
        !stbtt_InitFont(&impl->info, impl->data.data(), stbtt_GetFontOffsetForIndex(impl->data.data(), 0))) {
        Log::Error("Font file " + path + " could not be read as TrueType; text will not show.");
        return nullptr;
    }
    // Moving the unique_ptr further down leaves the Impl itself where it is, so the pointers info
    // holds into data stay valid.
    Impl& f = *impl;
    // Without a slash, npos + 1 wraps to 0 and the whole path becomes the name.
    f.name = path.substr(path.find_last_of('/') + 1);
    // This is the scale for an em of one pixel, so font units times emScale times a size gives a
    // length at that size.
    f.emScale = stbtt_ScaleForMappingEmToPixels(&f.info, 1.0f);
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);
    for (int cp : WantedCodepoints()) {
        int g = stbtt_FindGlyphIndex(&f.info, cp);
        // Glyph 0 means the font has no shape for the codepoint; leaving it out makes Slot fall
        // back to '?'. Space is kept regardless, so it never turns into a question mark.
        if (g == 0 && cp != 32) continue;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&f.info, g, &adv, &lsb);
        f.codepoints.push_back(cp);
        f.glyphs.push_back(g);
        f.advances.push_back(adv);
    }
    f.question =
        static_cast<int>(std::lower_bound(f.codepoints.begin(), f.codepoints.end(), '?') - f.codepoints.begin());
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::move(impl);
    return font;
}

// A failed load counts as tried, so later calls return null without opening the file again. The
// static slots own the fonts; callers must not delete the pointer.
Font* Font::Get(FontStyle style) {
    struct Slot {
        std::unique_ptr<Font> font;
        bool tried = false;
    };
    static Slot slots[2];
    Slot& s = slots[style == FontStyle::Bold ? 1 : 0];
    if (!s.tried) {
        s.tried = true;
        s.font = Load(style == FontStyle::Bold ? BoldPath() : std::string(FB_FONT_PATH));
    }
    return s.font.get();
}

int Font::Slot(uint32_t cp) const {
    const auto& cps = impl_->codepoints;
    auto it = std::lower_bound(cps.begin(), cps.end(), static_cast<int>(cp));
    if (it != cps.end() && *it == static_cast<int>(cp)) return static_cast<int>(it - cps.begin());
    return impl_->question;
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->emScale * size; }
float Font::Descent(float size) const { return impl_->descent * impl_->emScale * size; }
// Descent is negative, so subtracting it adds the depth below the baseline.
float Font::LineHeight(float size) const {
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->emScale * size;
}
float Font::Advance(int slot, float size) const { return impl_->advances[slot] * impl_->emScale * size; }
float Font::Kerning(int a, int b, float size) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, impl_->glyphs[a], impl_->glyphs[b]) * impl_->emScale * size;
}

const FontAtlas& Font::AtlasFor(float pixels) {
    int want = kBuckets[0];
    float best = 1e30f;
    for (int b : kBuckets) {
        // The logarithm compares ratios, not differences: for 42 pixels, 40 and 44 are both 2
        // away, but 44 is closer in proportion and wins. The floor of 1 keeps the logarithm finite
        // for zero or negative sizes.
        float d = std::fabs(std::log(b / std::max(pixels, 1.0f)));
        if (d < best) {
            best = d;
            want = b;
        }
    }
    for (auto& a : atlases_)
        if (a->pixelSize == want) return *a;

    Impl& f = *impl_;
    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize = want;
    // Filled in the order of codepoints, so index i here is also the slot in the finished atlas.
    std::vector<stbtt_packedchar> packed(f.codepoints.size());
    std::vector<unsigned char> bitmap;
    int w = 256, h = 256;
    // Each retry doubles one side, width first: 256x256, 512x256, 512x512 and so on. Growth stops
    // at a width of 4096.
    for (;;) {
        bitmap.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        // The 2 pixels of padding keep linear filtering from picking up a neighbouring glyph.
        bool ok = stbtt_PackBegin(&pc, bitmap.data(), w, h, 0, 2, nullptr) != 0;
        if (ok) {
            // No oversampling: a texture wider than its pixels would make mipmapped sampling blur.
            stbtt_PackSetOversampling(&pc, 1, 1);
            stbtt_pack_range range{};
            // STBTT_POINT_SIZE makes stb read the size as pixels per em instead of ascent to
            // descent, which matches the em-based emScale used for layout.
            range.font_size = STBTT_POINT_SIZE(static_cast<float>(want));
            range.array_of_unicode_codepoints = f.codepoints.data();
            range.num_chars = static_cast<int>(f.codepoints.size());
            range.chardata_for_range = packed.data();
            ok = stbtt_PackFontRanges(&pc, f.data.data(), 0, &range, 1) != 0;
            stbtt_PackEnd(&pc);
        }
        if (ok || w >= 4096) break;
        if (h < w)
            h *= 2;
        else
            w *= 2;
    }
    // The colour is white throughout and only alpha receives the glyph coverage, so filtering at
    // glyph edges blends no other colour in.
    auto tex = std::make_shared<Texture>(w, h, Color(1, 1, 1, 0));
    tex->name = f.name + "@" + std::to_string(want);
    tex->filter = TextureFilter::Linear;
    tex->wrap = TextureWrap::Clamp;
    auto& px = tex->MutablePixels();
    // The packer writes rows top-down; textures keep row 0 at the bottom.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[(static_cast<size_t>(h - 1 - y) * w + x) * 4 + 3] = bitmap[static_cast<size_t>(y) * w + x];
    tex->MarkChanged();
    atlas->texture = std::move(tex);
    atlas->glyphs.resize(packed.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        AtlasGlyph& g = atlas->glyphs[i];
        g.x0 = p.xoff;
        g.x1 = p.xoff2;
        // stb measures y downwards from the baseline, so the signs flip and top and bottom swap:
        // yoff -9 and yoff2 2 become y1 9 and y0 -2.
        g.y0 = -p.yoff2;
        g.y1 = -p.yoff;
        // The rows were flipped above, so v is flipped too, and uv0 belongs to the lower-left
        // corner: with h 256, a glyph bottom at row 64 gives v 0.75.
        g.uv0 = {p.x0 / static_cast<float>(w), 1.0f - p.y1 / static_cast<float>(h)};
        g.uv1 = {p.x1 / static_cast<float>(w), 1.0f - p.y0 / static_cast<float>(h)};
    }
    // The vector holds pointers, so references returned earlier stay valid when it grows.
    atlases_.push_back(std::move(atlas));
    return *atlases_.back();
}

namespace {

// One flag per entry of out.glyphs; each push or erase on one has to be repeated on the other.
std::vector<char>& SpaceScratch() {
    static std::vector<char> v;
    return v;
}

// Breaks the codepoints into lines at this size; glyph pens are relative to their line's start.
void BreakLines(const Font& font, float size, float wrapWidth, TextLayout& out, bool& brokeWord) {
    out.glyphs.clear();
    out.lines.clear();
    if (out.codepoints.empty()) return;
    auto& isSpace = SpaceScratch();
    isSpace.clear();
    auto count = [&] { return static_cast<int>(out.glyphs.size()); };
    auto finish = [&](int first, int end) {
        // Spaces do not count towards the width that alignment sees.
        float width = 0;
        for (int i = first; i < end; ++i)
            if (!isSpace[i]) width = std::max(width, out.glyphs[i].pen.x + font.Advance(out.glyphs[i].slot, size));
        out.lines.push_back({first, end - first, width});
    };
    // lineStart and lastSpace index out.glyphs, while prev is a slot used for kerning; -1 means
    // none.
    int lineStart = 0, lastSpace = -1, prev = -1;
    float pen = 0;
    bool wrapped = false;  // the current line began at a wrap
    for (uint32_t cp : out.codepoints) {
        // Dropping '\r' makes a CRLF pair count as one line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            finish(lineStart, count());
            lineStart = count();
            lastSpace = prev = -1;
            pen = 0;
            wrapped = false;
            continue;
        }
        if (cp == '\t') cp = ' ';
        bool space = cp == ' ';
        // A wrapped line does not start with the spaces where it wrapped.
        if (space && wrapped && count() == lineStart) continue;
        int slot = font.Slot(cp);
        float adv = font.Advance(slot, size);
        float x = pen + (prev >= 0 ? font.Kerning(prev, slot, size) : 0.0f);
        // A glyph that would cross the right edge moves to a new line with the rest of its word;
        // a word wider than the whole line is broken where it crosses.
        while (wrapWidth > 0 && !space && x + adv > wrapWidth + 0.01f && count() > lineStart) {
            int end = count();
            // Wrap at the last space. With 10-unit glyphs and a width of 50, the e of "ab cdef"
            // would end at 60: the line closes as "ab", shift is 30, c and d move to 0 and 10, and
            // e lands at 20.
            if (lastSpace >= lineStart) {
                float shift = lastSpace + 1 < end ? out.glyphs[lastSpace + 1].pen.x : x;
                finish(lineStart, lastSpace);
                // The space belongs to neither line. Erasing it moves later glyphs down by one, so
                // index lastSpace now holds the first glyph of the moved word.
                out.glyphs.erase(out.glyphs.begin() + lastSpace);
                isSpace.erase(isSpace.begin() + lastSpace);
                for (int i = lastSpace; i < end - 1; ++i) out.glyphs[i].pen.x -= shift;
                lineStart = lastSpace;
                x -= shift;
                lastSpace = -1;
                wrapped = true;
                // Test again, since the moved part of the word may itself be too wide; with
                // lastSpace cleared it is then broken in place.
                continue;
            }
            brokeWord = true;
            finish(lineStart, end);
            lineStart = end;
            // The new line is still empty, so the loop ends and a glyph wider than the box is
            // placed anyway instead of wrapping forever.
            x = 0;
            lastSpace = -1;
            wrapped = true;
        }
        if (space) lastSpace = count();
        out.glyphs.push_back({slot, {x, 0.0f}});
        isSpace.push_back(space ? 1 : 0);
        pen = x + adv;
        prev = slot;
    }
    // Closes the last line; text ending in a newline therefore gets an empty line at the end.
    finish(lineStart, count());
}

void LayoutAt(const Font& font, float size, const TextSettings& s, Vector2 box, TextLayout& out, bool& fits) {
    bool wrap = s.horizontalOverflow == HorizontalWrapMode::Wrap && box.x > 0;
    bool brokeWord = false;
    BreakLines(font, size, wrap ? box.x : 0.0f, out, brokeWord);
    float lineH = font.LineHeight(size) * s.lineSpacing;
    out.fontSize = size;
    out.lineHeight = lineH;
    out.truncatedLines = 0;
    int n = static_cast<int>(out.lines.size());
    float widest = 0;
    for (auto& l : out.lines) widest = std::max(widest, l.width);
    // Judged before truncation, which would hide the overflow. A broken word counts as not
    // fitting, so best fit tries a smaller size; the half unit absorbs rounding.
    fits = !brokeWord && n * lineH <= box.y + 0.5f && (wrap || widest <= box.x + 0.5f);
    if (s.verticalOverflow == VerticalWrapMode::Truncate && box.y > 0 && lineH > 0) {
        // Lines that do not fit are dropped, but the first one always shows: a box a little too
        // short should not make its label vanish.
        int maxLines = std::max(1, static_cast<int>(std::floor((box.y + 0.5f) / lineH)));
        if (n > maxLines) {
            out.truncatedLines = n - maxLines;
            // Glyphs are stored line by line, so cutting at the first dropped line's first glyph
            // removes the rest. This must come before lines shrinks.
            out.glyphs.resize(static_cast<size_t>(out.lines[maxLines].firstGlyph));
            out.lines.resize(static_cast<size_t>(maxLines));
            n = maxLines;
        }
    }
    widest = 0;
    for (auto& l : out.lines) widest = std::max(widest, l.width);
    float blockH = n * lineH;
    out.size = {widest, blockH};

    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    int col = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // y points up, so top is the block's upper edge: for a box of 100 and a block of 60 it is 100,
    // 80 or 60.
    float top = row == 0 ? box.y : row == 1 ? (box.y + blockH) * 0.5f : blockH;
    float asc = font.Ascent(size), desc = font.Descent(size);
    // Spare line height is split evenly above and below the glyphs; it goes negative when
    // lineSpacing squeezes the lines.
    float halfLeading = (lineH - (asc - desc)) * 0.5f;
    for (int i = 0; i < n; ++i) {
        const TextLine& l = out.lines[i];
        float x0 = col == 0 ? 0.0f : col == 1 ? (box.x - l.width) * 0.5f : box.x - l.width;
        float baseline = top - i * lineH - halfLeading - asc;
        for (int g = l.firstGlyph; g < l.firstGlyph + l.glyphCount; ++g) {
            out.glyphs[g].pen.x += x0;
            out.glyphs[g].pen.y = baseline;
        }
    }
}

}  // namespace

void LayoutText(std::string_view utf8, const TextSettings& s, Vector2 box, TextLayout& out) {
    DecodeUtf8(utf8, out.codepoints);
    Font* font = Font::Get(s.style);
    if (!font) {
        // Buffers from an earlier layout are emptied, so without a font no stale glyphs are drawn.
        out.glyphs.clear();
        out.lines.clear();
        out.size = {};
        out.fontSize = s.fontSize;
        out.truncatedLines = 0;
        return;
    }
    bool fits = false;
    float size = std::max(s.fontSize, 0.0f);
    // Binary search over whole sizes; fontSize is ignored. From 10 to 40 it tries 25, then 33 if
    // that fits or 17 if not. When no size fits, the minimum is used.
    if (s.bestFit) {
        int lo = std::max(1, static_cast<int>(std::ceil(s.bestFitMinSize)));
        int hi = std::max(lo, static_cast<int>(std::floor(s.bestFitMaxSize)));
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            LayoutAt(*font, static_cast<float>(mid), s, box, out, fits);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    // The last size tried may not be the best one, so out is laid out again at the chosen size.
    LayoutAt(*font, size, s, box, out, fits);
}

// With wrapping and truncation off, the zero box affects only glyph positions, not the size
// returned.
Vector2 MeasureText(std::string_view utf8, FontStyle style, float fontSize, float lineSpacing) {
    static TextLayout scratch;
    TextSettings s;
    s.style = style;
    s.fontSize = fontSize;
    s.lineSpacing = lineSpacing;
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    LayoutText(utf8, s, {0, 0}, scratch);
    return scratch.size;
}

}  // namespace fb
