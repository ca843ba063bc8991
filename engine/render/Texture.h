#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ResourceIdentity.h"

namespace fb {

/// Linear: smooth, with mipmaps. Bilinear: smooth without mipmaps, for textures changed in part
/// every frame (a painted canvas), whose mipmaps would be made again for each change.
enum class TextureFilter { Linear, Nearest, Bilinear };

/// A rectangle of texels: x, y of its lower-left texel, its width and height.
struct TextureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};
enum class TextureWrap { Repeat, Clamp };

/// An RGBA8 image on the CPU. Changes bump version(); the backend uploads a texture only when
/// its version moved since the last upload.
class Texture {
public:
    Texture(int width, int height, Color fill = Color::white());
    std::string name;
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    /// Whether the texture holds a tangent-space normal map (for "_BumpMap").
    bool isNormalMap = false;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Row 0 is the bottom row, as UV v = 0 is the bottom.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Bilinear read at UV (wrapping).
    Color GetPixelBilinear(float u, float v) const;
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& MutablePixels() { return pixels_; }
    void MarkChanged() {
        version_ = NextVersion();
        pixelsSet_ = false;
        changed_ = {0, 0, width_, height_};
    }
    /// Notes that only these texels changed (clipped to the texture): the backend may upload just
    /// them. Rectangles noted between two uploads are joined.
    void MarkChanged(TextureRect r);
    /// The texels changed since the renderer last took them (all of them at first, after
    /// MarkChanged() or SetPixel); empty when none. Renderer side.
    TextureRect TakeChanged() const;
    /// Grows on every change; values are unique across all textures (see Mesh::version).
    uint64_t version() const {
        // SetPixel only notes the change: a counter shared by every texture, bumped per pixel,
        // would make textures painted on several threads fight over it.
        if (pixelsSet_) {
            version_ = NextVersion();
            pixelsSet_ = false;
            changed_ = {0, 0, width_, height_};  // SetPixel notes no rectangle
        }
        return version_;
    }
    /// Identity for the renderer's GPU texture: stable for its life, new in a copy, never reused.
    uint64_t id() const { return identity_.value; }

    /// Renderer side: while tracking is on, ids of destroyed textures are queued (from any thread).
    static void SetDestroyTracking(bool on);
    /// Moves the queued ids into out (appends).
    static void TakeDestroyed(std::vector<uint64_t>& out);
    /// A channel in [0, 1] (clamped) as the byte SetPixel stores: 255 * c rounded half away from zero.
    static uint8_t ToByte(float c) {
        float v = c > 0.0f ? (c < 1.0f ? c : 1.0f) * 255.0f : 0.0f;
        int i = static_cast<int>(v);
        return static_cast<uint8_t>(i + (v - static_cast<float>(i) >= 0.5f ? 1 : 0));  // the fraction is exact
    }

private:
    static ResourceTracker& Tracker();
    static uint64_t NextVersion() { return Tracker().NewVersion(); }

    int width_, height_;
    std::vector<uint8_t> pixels_;
    mutable uint64_t version_ = NextVersion();
    mutable bool pixelsSet_ = false;
    mutable TextureRect changed_{0, 0, width_, height_};
    ResourceIdentity identity_{Tracker()};
};

}  // namespace fb
