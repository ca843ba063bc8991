#pragma once
// The interface between the renderer's own work (gathering, culling, sorting, packing meshes) and
// a device that draws it: OpenGL in window builds, a null twin that only counts in headless runs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/Texture.h"

namespace fb {

class DrawList2D;
class Material;

/// A mesh's arrays as the GPU takes them: one buffer per attribute, straight from the Mesh (no
/// repacking on the CPU). Every array has vertexCount entries.
struct MeshUpload {
    uint64_t meshId = 0;
    uint32_t vertexCount = 0;
    const Vector3* positions = nullptr;
    const Vector3* normals = nullptr;
    const Color* colors = nullptr;
    const Vector2* uv = nullptr;
    const uint32_t* indices = nullptr;
    uint32_t indexCount = 0;
    /// False when the mesh had GPU buffers already (an update).
    bool first = true;
};

/// One mesh part with one material, as seen by one camera (or by the key light).
struct DrawItem {
    uint64_t meshId = 0;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Matrix4x4 model;
    /// Inverse transpose of the model's 3×3 part, for normals (column-major 3×3).
    float normalMatrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Material* material = nullptr;
    /// Gradient shader: the mesh's extent along the material's axis (local units).
    float gradientMin = 0, gradientMax = 1;
    /// Distance from the camera along its forward axis (transparent sorting).
    float viewDepth = 0;
    bool receiveShadows = true;
    /// The model matrix mirrors (negative determinant): front faces wind the other way.
    bool mirrored = false;
};

struct ParticleVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
};

struct ViewData {
    /// Pixels within the picture.
    Rect viewport;
    Matrix4x4 view, projection, viewProjection;
    Vector3 cameraPosition;
    CameraClearFlags clear = CameraClearFlags::Gradient;
    Color backgroundTop, backgroundBottom;
    float backgroundGlow = 0;
    /// Items [firstItem, firstItem + opaqueCount) are opaque, the next transparentCount transparent.
    uint32_t firstItem = 0, opaqueCount = 0, transparentCount = 0;
    /// Four vertices per particle quad.
    uint32_t firstParticleVertex = 0, particleVertexCount = 0;
};

struct LightData {
    /// The way the light travels (unit).
    Vector3 direction{0, -1, 0};
    /// Colour × intensity.
    Color color = Color::white();
    Color ambientSky, ambientGround;
    bool shadows = false;
    float shadowStrength = 0.5f;
    Matrix4x4 shadowViewProjection;
    /// World size of one shadow-map texel (for the normal-offset bias).
    float shadowTexelWorld = 0.01f;
    /// World depth covered by the map's 0..1 depth range.
    float shadowDepthRange = 1.0f;
    /// Items [shadowFirstItem, +shadowItemCount) cast shadows.
    uint32_t shadowFirstItem = 0, shadowItemCount = 0;
};

struct FrameData {
    int width = 0, height = 0;
    LightData light;
    std::vector<DrawItem> items;
    std::vector<ViewData> views;
    std::vector<ParticleVertex> particles;
    /// The user interface, in picture pixels; may be empty.
    const DrawList2D* overlay = nullptr;
    /// Colour shown where no camera draws.
    Color emptyColor = Color::black();
    /// Multisampling, shadow map and resolution scale to draw with.
    QualitySettings quality;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    /// Whether frames become pixels (false for the null backend).
    virtual bool drawsPixels() const = 0;
    /// Called only in frames in which the mesh changed (or on its first draw).
    virtual void UploadMesh(const MeshUpload& upload) = 0;
    virtual void ReleaseMesh(uint64_t meshId) = 0;
    /// Called only when the texture changed since its last upload; `changed` holds the texels that
    /// changed since then (all of them on the first upload).
    virtual void UploadTexture(const Texture& texture, bool first, const TextureRect& changed) = 0;
    virtual void ReleaseTexture(uint64_t textureId) = 0;
    virtual void DrawFrame(const FrameData& frame) = 0;
    /// The last drawn picture, RGBA8, top row first. False when there is none.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    /// What draws, as the device names itself (GL_RENDERER); empty when it does not say.
    virtual std::string deviceName() const { return {}; }
};

}  // namespace fb
