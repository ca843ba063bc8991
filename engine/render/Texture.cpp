/*
 * Stores texels row by row, four bytes each, and tracks which of them the renderer still has to
 * upload. SetPixel only raises a flag, MarkChanged joins rectangles and takes a new version at
 * once, and TakeChanged hands over the pending area and resets it.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace fb {

ResourceTracker& Texture::Tracker() {
    // Never destroyed: meshes and textures held by other statics outlive any normal static.
    static ResourceTracker* tracker = new ResourceTracker;
    return *tracker;
}

void Texture::SetDestroyTracking(bool on) { Tracker().SetTracking(on); }

void Texture::TakeDestroyed(std::vector<uint64_t>& out) { Tracker().TakeReleased(out); }

// Sizes below 1 become 1, so the clamps and modulos in the readers never meet an empty range or a
// zero divisor.
Texture::Texture(int width, int height, Color fill) : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    const uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(texel, texel + 4, &pixels_[i]);
}

void Texture::MarkChanged(TextureRect r) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.width, width_), y1 = std::min(r.y + r.height, height_);
    // A rectangle wholly outside changes neither the version nor the pending area.
    if (x0 >= x1 || y0 >= y1) return;
    if (!changed_.empty()) {
        // The join is a bounding box: columns 1 to 2 and 6 to 7 become 1 to 7, untouched ones
        // included.
        x0 = std::min(x0, changed_.x), y0 = std::min(y0, changed_.y);
        x1 = std::max(x1, changed_.x + changed_.width), y1 = std::max(y1, changed_.y + changed_.height);
    }
    changed_ = {x0, y0, x1 - x0, y1 - y0};
    version_ = NextVersion();
}

TextureRect Texture::TakeChanged() const {
    if (pixelsSet_) changed_ = {0, 0, width_, height_};
    TextureRect r = changed_;
    changed_ = {};
    return r;
}

namespace {
// b / 255 for every byte: painters read texels per pixel, and a load is cheaper than a division.
struct ByteToFloat {
    float value[256];
    constexpr ByteToFloat() : value() {
        for (int b = 0; b < 256; ++b) value[b] = static_cast<float>(b) / 255.0f;
    }
};
constexpr ByteToFloat kByteToFloat;
}  // namespace

Color Texture::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float* f = kByteToFloat.value;
    return {f[p[0]], f[p[1]], f[p[2]], f[p[3]]};
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
    pixelsSet_ = true;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    // Texel centres sit at half coordinates: with width 4, u = 0 gives fx = -0.5, so x0 = -1 and
    // tx = 0.5, an even blend of columns 3 and 0.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto wrapped = [&](int x, int y) {
        // C++ remainders keep the sign, so adding the width turns -1 % 4 = -1 into 3.
        x = ((x % width_) + width_) % width_;
        y = ((y % height_) + height_) % height_;
        return GetPixel(x, y);
    };
    Color a = Color::Lerp(wrapped(x0, y0), wrapped(x0 + 1, y0), tx);
    Color b = Color::Lerp(wrapped(x0, y0 + 1), wrapped(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

}  // namespace fb
