#pragma once
// What the OpenGL backend needs from the window that owns the context. The window backend
// implements it; no SDL or GL header is needed to use it.
#include <memory>

#include "engine/math/Rect.h"

namespace fb {

class RenderBackend;

class GlSurface {
public:
    virtual ~GlSurface() = default;
    /// Address of a GL entry point in the current context, or null.
    virtual void* GetProcAddress(const char* name) = 0;
    /// Size of the window's framebuffer in pixels.
    virtual void DrawableSize(int& width, int& height) const = 0;
    /// Where the picture goes inside the framebuffer (pixels, origin bottom-left); the rest is
    /// letterbox.
    virtual Rect PictureRect() const = 0;
};

/// An OpenGL 3.3 core (or OpenGL ES 3.0) backend drawing into the surface's current context.
/// Null, with an error in the log, when the context lacks what the renderer needs.
std::unique_ptr<RenderBackend> CreateGlRenderBackend(std::shared_ptr<GlSurface> surface);

}  // namespace fb
