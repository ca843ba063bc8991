#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace fb {

/// Widths of a sprite's fixed edges for nine-slice drawing, in texture pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

/// A picture for an Image: a texture (kept alive by the sprite), the part of it to show and an
/// optional nine-slice border. No texture means the image is a plain colour.
struct Sprite {
    std::shared_ptr<Texture> texture;
    /// Part of the texture in pixels (origin bottom-left); width 0 takes the whole texture.
    Rect rect;
    SpriteBorder border;

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Sprite& o) const { return texture == o.texture && rect == o.rect; }
    /// The shown part in pixels, resolved against the texture.
    Rect pixelRect() const {
        if (!texture) return {};
        if (rect.width > 0 && rect.height > 0) return rect;
        return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    }
};

}  // namespace fb
