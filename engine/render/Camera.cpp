/*
 * Picks the active camera and background, and converts points between screen pixels, viewport (0
 * to 1 across the camera's rectangle) and world. Screen conversions go through the viewport ones,
 * which rest on HalfExtents and so on the aspect of pixelRect. The camera looks along its local
 * +z, and the z of a screen or viewport point is the distance along that axis, not a depth-buffer
 * value.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"

namespace fb {

// The first active camera tagged MainCamera wins, then the first active one in list order; null
// when none is active.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderList<Camera>::items()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

const std::vector<Camera*>& Camera::allCameras() { return RenderList<Camera>::items(); }

void Camera::OnEnable() {
    RenderList<Camera>::Add(this);
    listed_ = true;
}

void Camera::OnDisable() {
    RenderList<Camera>::Remove(this);
    listed_ = false;
}

Camera::~Camera() {
    // Covers a camera destroyed without OnDisable, which would leave a dangling pointer in the
    // list.
    if (listed_) RenderList<Camera>::Remove(this);
}

Rect Camera::pixelRect() const {
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    // The edges are clamped, not the size: x -0.25 with width 1 runs from 0 to 0.75, so the view
    // loses a quarter of its width.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty rectangle gives 1, which avoids a division by zero.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

// Gives half the view's size: in world units when orthographic, else at distance 1, so perspective
// callers multiply by z. A field of view of 90 degrees gives hy 1, and aspect 0.5 then gives hx
// 0.5.
void Camera::HalfExtents(float& hx, float& hy) const {
    if (orthographic) {
        hy = orthographicSize;
    } else {
        float fov = Mathf::Clamp(fieldOfView, 1.0f, 179.0f);
        hy = std::tan(fov * Mathf::Deg2Rad * 0.5f);
    }
    hx = hy * aspect();
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Unit scale keeps the object's own scale from stretching the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond it, since a perspective projection needs both.
    float n = std::fmax(nearClipPlane, 1e-4f), f = std::fmax(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float hx, hy;
        HalfExtents(hx, hy);
        return Matrix4x4::Ortho(-hx, hx, -hy, hy, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1.0f, 179.0f), aspect(), n, f);
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    Rect r = pixelRect();
    float w = r.width > 0 ? r.width : 1.0f, h = r.height > 0 ? r.height : 1.0f;
    return {(p.x - r.x) / w, (p.y - r.y) / h, p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    float hx, hy;
    HalfExtents(hx, hy);
    // Maps 0..1 to -1..1. With a 90 degree square view, v.x 0.75 gives nx 0.5, and at z 10 a local
    // x of 5.
    float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vector3 local = orthographic ? Vector3(nx * hx, ny * hy, v.z) : Vector3(nx * hx * v.z, ny * hy * v.z, v.z);
    return transform().position() + transform().rotation() * local;
}

// Reverses ViewportToWorldPoint; a negative z in the result marks a point behind the camera.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    float hx, hy;
    HalfExtents(hx, hy);
    Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    float sx = hx, sy = hy;
    if (!orthographic) {
        // A point in the camera plane has no projection; nudge it so the answer stays finite.
        float z = std::fabs(local.z) < 1e-6f ? (local.z < 0 ? -1e-6f : 1e-6f) : local.z;
        sx *= z;
        sy *= z;
    }
    return {(local.x / sx + 1.0f) * 0.5f, (local.y / sy + 1.0f) * 0.5f, local.z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    float n = std::fmax(nearClipPlane, 1e-4f);
    Vector3 origin = ViewportToWorldPoint({v.x, v.y, n});
    // Orthographic rays run parallel; perspective ones leave the eye through the point on the near
    // plane, and this difference is not of unit length.
    Vector3 dir = orthographic ? transform().forward() : origin - transform().position();
    return Ray(origin, dir);
}

Ray Camera::ScreenPointToRay(Vector3 p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }
Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// The first active background in list order is used, or null when there is none.
SceneBackground* SceneBackground::current() {
    for (SceneBackground* b : RenderList<SceneBackground>::items())
        if (b->isActiveAndEnabled()) return b;
    return nullptr;
}

void SceneBackground::OnEnable() {
    RenderList<SceneBackground>::Add(this);
    listed_ = true;
}

void SceneBackground::OnDisable() {
    RenderList<SceneBackground>::Remove(this);
    listed_ = false;
}

SceneBackground::~SceneBackground() {
    if (listed_) RenderList<SceneBackground>::Remove(this);
}

}  // namespace fb
