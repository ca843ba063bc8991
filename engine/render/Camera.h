#pragma once
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {

/// What a camera draws before its objects.
enum class CameraClearFlags {
    /// The scene's SceneBackground gradient (or one made from backgroundColor when there is none).
    Gradient,
    SolidColor,
    /// Keeps the colour of cameras drawn before; clears depth only.
    Depth,
};

/// A view into the scene: perspective or orthographic, drawn into a part of the screen.
/// Screen positions are pixels from the bottom-left corner of the picture.
class Camera : public Component {
public:
    bool orthographic = false;
    /// Vertical field of view in degrees (perspective), 1..179.
    float fieldOfView = 60.0f;
    /// Half the vertical size of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Distances from the camera along its forward axis, world units.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Gradient;
    Color backgroundColor = Color::Hex(0xD9E4F5);
    /// Part of the screen this camera draws to, in fractions (0..1) of the screen.
    Rect rect{0, 0, 1, 1};
    /// Cameras draw from low depth to high.
    float depth = 0.0f;
    /// Layers (bit per GameObject::layer) this camera draws.
    uint32_t cullingMask = 0xffffffffu;

    /// The first active camera tagged "MainCamera", else the first active camera, else null.
    static Camera* main();
    /// Active cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    /// The drawn area in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float aspect() const;

    /// World to view space (view space: x right, y up, z forward, unscaled).
    Matrix4x4 worldToCameraMatrix() const;
    /// View to clip space (OpenGL clip depth).
    Matrix4x4 projectionMatrix() const;

    /// The ray from the camera through a screen pixel (z ignored); it starts on the near plane.
    Ray ScreenPointToRay(Vector3 pixelPos) const;
    /// Pixel position of a world point; z is its depth in world units in front of the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// The world point at a pixel and a depth z in front of the camera (the inverse of the above).
    Vector3 ScreenToWorldPoint(Vector3 pixelPos) const;
    /// As above with viewport positions (0..1 over the camera's rect).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewportPos) const;
    Ray ViewportPointToRay(Vector3 viewportPos) const;
    Vector3 ScreenToViewportPoint(Vector3 pixelPos) const;
    Vector3 ViewportToScreenPoint(Vector3 viewportPos) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

private:
    /// Half extents of the view at depth 1 (perspective) or absolute (orthographic).
    void HalfExtents(float& hx, float& hy) const;
    Transient<bool> listed_;
};

/// The per-scene background gradient drawn behind cameras that clear with CameraClearFlags::Gradient.
class SceneBackground : public Component {
public:
    Color top = Color::Hex(0xCFE3FF);
    Color bottom = Color::Hex(0xFBE7F1);
    /// A soft lighter glow in the upper middle, 0..1.
    float glow = 0.35f;

    /// The first active one, or null.
    static SceneBackground* current();
    void OnEnable() override;
    void OnDisable() override;
    ~SceneBackground() override;

private:
    Transient<bool> listed_;
};

}  // namespace fb
