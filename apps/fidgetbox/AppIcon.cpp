#include "apps/fidgetbox/AppIcon.h"

#include "app/ToyCatalog.h"
#include "engine/log/Log.h"
#include "engine/render/Texture.h"
#include "toys/kit/IconPaint.h"

// The renderer keeps its PNG writer to itself; this one is ours, as private.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace fb {

std::shared_ptr<Texture> PaintAppIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    const Vector2 centre{0.5f, 0.5f};
    auto tile = [centre](Vector2 p) { return IconPaint::RoundBox(p, centre, {0.46f, 0.46f}, 0.2f); };
    // Lavender at the top fading to pink at the bottom, the shell's palette.
    const Color top = Color::Hex(0xEEEAFF), bottom = Color::Hex(0xFFE3EE);
    IconPaint::FillShape(*tex, tile, [&](Vector2 p) { return Color::Lerp(bottom, top, p.y); });
    const auto& toys = ToyCatalog::All();
    if (toys.empty() || !toys.front().paintIcon) {
        Log::Warning("The app icon has no toy to show; it is the bare tile.");
        return tex;
    }
    // The toy's picture fills most of the tile.
    constexpr float kInner = 0.8f;
    std::shared_ptr<Texture> toy = toys.front().paintIcon(static_cast<int>(size * kInner));
    IconPaint::FillShape(*tex, tile, [&](Vector2 p) {
        Vector2 q = (p - centre) / kInner + centre;
        if (q.x < 0 || q.y < 0 || q.x > 1 || q.y > 1) return Color::clear();
        return toy->GetPixelBilinear(q.x, q.y);
    });
    return tex;
}

bool WriteAppIcon(const std::string& path, int size) {
    std::shared_ptr<Texture> icon = PaintAppIcon(size);
    // Texture rows go bottom up, PNG rows top down.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), size, size, 4, icon->pixels().data(), size * 4)) {
        Log::Error("Cannot write the icon " + path + "; check that its folder exists.");
        return false;
    }
    return true;
}

}  // namespace fb
