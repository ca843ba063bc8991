#include <memory>

#include "engine/render/Renderer.h"

namespace fb {

namespace {
// Headless twin of the GL backend: accepts everything, draws nothing. The render system's
// statistics carry the counts tests look at.
class NullRenderBackend final : public RenderBackend {
public:
    const char* name() const override { return "null"; }
    bool drawsPixels() const override { return false; }
    void UploadMesh(const MeshUpload&) override {}
    void ReleaseMesh(uint64_t) override {}
    void UploadTexture(const Texture&, bool, const TextureRect&) override {}
    void ReleaseTexture(uint64_t) override {}
    void DrawFrame(const FrameData&) override {}
    bool ReadPixels(std::vector<uint8_t>&, int& w, int& h) override {
        w = h = 0;
        return false;
    }
};
}  // namespace

std::unique_ptr<RenderBackend> CreateNullRenderBackend() { return std::make_unique<NullRenderBackend>(); }

}  // namespace fb
