#include "toys/pop_it/PopItArt.h"

#include "engine/render/gen/Shapes2D.h"
#include "toys/kit/IconPaint.h"

namespace Game_2::PopItArt {

using namespace fb;

std::shared_ptr<Texture> PaintIcon(int size) {
    auto tex = std::make_shared<Texture>(size, size, Color::clear());
    float s = static_cast<float>(size);
    Color a = Color::Hex(kSchemes[0].a), b = Color::Hex(kSchemes[0].b);
    Outline board = Shapes2D::RoundedRect(s * 0.78f, s * 0.9f, s * 0.12f, 10);
    IconPaint::FillOutline(*tex, Shapes2D::Transformed(board, {1, 1}, {s * 0.515f, s * 0.475f}),
                           Color::Hex(0x6A7AA0, 0.3f));
    IconPaint::FillOutline(*tex, Shapes2D::Transformed(board, {1, 1}, {s * 0.5f, s * 0.5f}), a);
    const int cols = 4, rows = 5;
    float step = s * 0.17f, r = s * 0.068f;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            Vector2 c{s * 0.5f + (col - (cols - 1) * 0.5f) * step, s * 0.5f + ((rows - 1) * 0.5f - row) * step};
            bool pushed = (row * 3 + col * 5) % 7 == 2;
            IconPaint::Dome(*tex, c, r, (row + col) % 2 == 0 ? Color::Lerp(a, Color::white(), 0.12f) : b, pushed);
        }
    return tex;
}

}  // namespace Game_2::PopItArt
