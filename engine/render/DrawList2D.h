#pragma once
// Flat 2D geometry drawn over the 3D picture: the user interface (and ad cards) fill it each
// frame in screen pixels (origin bottom-left); the renderer draws it in order, last on top.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace fb {

class Texture;

struct Vertex2D {
    Vector2 position;  // pixels
    Vector2 uv;
    Color color;
};

struct DrawCommand2D {
    /// Null draws untextured (vertex colour only).
    const Texture* texture = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    /// Scissor rectangle in pixels; width 0 means no clipping.
    Rect clip;
    /// Text atlases hold coverage in alpha; the colour comes from the vertex.
    bool alphaMask = false;
};

class DrawList2D {
public:
    std::vector<Vertex2D> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Starts (or continues) a command with this texture and clip; returns the first vertex index.
    uint32_t Begin(const Texture* texture, Rect clip = {}, bool alphaMask = false) {
        if (commands.empty() || commands.back().texture != texture || !(commands.back().clip == clip) ||
            commands.back().alphaMask != alphaMask)
            commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0, clip, alphaMask});
        return static_cast<uint32_t>(vertices.size());
    }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        commands.back().indexCount += 3;
    }
    /// An axis-aligned quad with UVs from uv0 (bottom-left) to uv1 (top-right).
    void AddQuad(const Texture* texture, Rect r, Color color, Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1},
                 Rect clip = {}, bool alphaMask = false) {
        uint32_t base = Begin(texture, clip, alphaMask);
        vertices.push_back({{r.x, r.y}, {uv0.x, uv0.y}, color});
        vertices.push_back({{r.x + r.width, r.y}, {uv1.x, uv0.y}, color});
        vertices.push_back({{r.x + r.width, r.y + r.height}, {uv1.x, uv1.y}, color});
        vertices.push_back({{r.x, r.y + r.height}, {uv0.x, uv1.y}, color});
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
    }
    /// The list the user interface fills for the current frame.
    static DrawList2D& Overlay() {
        static DrawList2D list;
        return list;
    }
};

}  // namespace fb
