#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/ResourceIdentity.h"

namespace fb {

enum class TextureFilter { Linear, Nearest };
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
    void MarkChanged() { version_ = NextVersion(); }
    /// Grows on every change; values are unique across all textures (see Mesh::version).
    uint64_t version() const { return version_; }
    /// Identity for the renderer's GPU texture: stable for its life, new in a copy, never reused.
    uint64_t id() const { return identity_.value; }

    /// Renderer side: while tracking is on, ids of destroyed textures are queued (from any thread).
    static void SetDestroyTracking(bool on);
    /// Moves the queued ids into out (appends).
    static void TakeDestroyed(std::vector<uint64_t>& out);

private:
    static ResourceTracker& Tracker();
    static uint64_t NextVersion() { return Tracker().NewVersion(); }

    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = NextVersion();
    ResourceIdentity identity_{Tracker()};
};

}  // namespace fb
