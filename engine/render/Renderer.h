#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/math/Bounds.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderQuality.h"

namespace fb {

class Mesh;
class MeshRenderer;
class ParticleSystem;

/// What the renderer did: totals since start-up and figures of the last frame.
struct RenderStats {
    uint64_t frames = 0;
    uint64_t meshUploads = 0;
    uint64_t textureUploads = 0;
    uint64_t meshReleases = 0;
    uint64_t textureReleases = 0;
    // Last frame.
    int meshUploadsThisFrame = 0;
    /// Mesh parts drawn by all cameras.
    int drawCalls = 0;
    /// Mesh parts drawn into the shadow map.
    int shadowDrawCalls = 0;
    int particleQuads = 0;
    int overlayCommands = 0;
    int views = 0;
    /// Meshes and textures with GPU copies.
    int liveMeshes = 0;
    int liveTextures = 0;
};

/// The engine system that draws every frame: gathers cameras, renderers, the key light and
/// particles, uploads what changed, culls and sorts, and hands the frame to its backend.
class RenderSystem : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Render() override;

    RenderBackend& backend() { return *backend_; }
    const RenderStats& stats() const { return stats_; }
    /// Writes the last drawn picture as a PNG now, or after the next frame when none was drawn yet.
    bool RequestScreenshot(const std::string& path);
    /// "low", "medium", "high" or "auto" (a software rasteriser starts low, anything else high,
    /// then frame times move it). A renderer that draws no pixels ignores it.
    void SetQuality(const std::string& name);
    /// One frame's timing from the window (see QualityGovernor::AddFrame).
    void AddFrameTiming(double intervalSeconds, double workSeconds, double budgetSeconds);
    const QualityGovernor& quality() const { return quality_; }

private:
    struct MeshState {
        uint64_t version = 0;
        uint64_t warnedVersion = 0;
        Bounds localBounds;
    };
    struct Visible {
        const MeshRenderer* renderer;
        const Mesh* mesh;
        const MeshState* state;
        Matrix4x4 model;
        float normalMatrix[9];
        Bounds worldBounds;
        uint32_t layerBit;
        bool mirrored;
    };
    const MeshState& EnsureUploaded(const Mesh& mesh);
    void EnsureTexture(const Texture* texture);
    void ReleaseDead();
    void GatherVisible();
    void BuildShadowPass(const Camera* camera);
    void BuildView(const Camera& camera);
    void BuildParticles(ViewData& view, const Camera& camera);
    void UploadTextures();
    bool WriteScreenshot(const std::string& path);

    std::unique_ptr<RenderBackend> backend_;
    RenderStats stats_;
    std::unordered_map<uint64_t, MeshState> meshes_;
    std::unordered_map<uint64_t, uint64_t> textures_;  // id -> uploaded version
    std::vector<uint64_t> dead_;
    // Stand-ins for arrays a mesh lacks; they only grow and are never written otherwise.
    std::vector<Color> white_;
    std::vector<Vector2> zeroUV_;
    std::vector<Vector3> scratchNormals_;
    std::vector<uint32_t> scratchIndices_;
    std::vector<uint8_t> screenshot_;
    std::vector<DrawItem> transparent_;
    float shadowDistance_ = 25.0f;
    std::vector<Visible> visible_;
    std::vector<Camera*> cameras_;
    FrameData frame_;
    bool drewFrame_ = false;
    std::string pendingScreenshot_;
    QualityGovernor quality_{QualityTier::High};
};

/// The installed renderer, reached from anywhere.
class Renderer {
public:
    /// Writes a PNG of the last drawn frame to path (rows top first). With nothing drawn yet it is
    /// written after the next frame; headless runs draw nothing and only log a warning.
    /// Returns whether the file was written now.
    static bool RequestScreenshot(const std::string& path);
    /// Zeroes when no renderer is installed.
    static const RenderStats& stats();
    /// "null", "opengl", or "none".
    static const char* backendName();
    /// The quality the picture is drawn at, e.g. "high" or "low at 80% (auto)"; "none" without
    /// a renderer that draws pixels.
    static std::string qualityName();
    static RenderSystem* system();

private:
    friend class RenderSystem;
    static inline RenderSystem* current_ = nullptr;
};

/// The backend that draws nothing and counts what it was asked to do.
std::unique_ptr<RenderBackend> CreateNullRenderBackend();
/// Adds a render system over the given backend to the engine (after Engine::Init).
RenderSystem& InstallRenderer(std::unique_ptr<RenderBackend> backend);

}  // namespace fb
