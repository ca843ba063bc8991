#pragma once
#include <memory>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace fb::test {

/// A backend that keeps what it was asked to do: uploads, releases and a copy of the last frame.
class RecordingBackend : public RenderBackend {
public:
    struct Log {
        std::vector<uint64_t> uploads;         // mesh ids, in order
        std::vector<uint32_t> uploadVertices;  // vertex counts, same order
        std::vector<uint64_t> releases;
        std::vector<uint64_t> textureUploads;
        std::vector<TextureRect> uploadRects;
        FrameData lastFrame;
        int frames = 0;
    };
    explicit RecordingBackend(std::shared_ptr<Log> log) : log_(std::move(log)) {}
    const char* name() const override { return "recording"; }
    bool drawsPixels() const override { return false; }
    void UploadMesh(const MeshUpload& up) override {
        log_->uploads.push_back(up.meshId);
        log_->uploadVertices.push_back(up.vertexCount);
    }
    void ReleaseMesh(uint64_t id) override { log_->releases.push_back(id); }
    void UploadTexture(const Texture& t, bool, const TextureRect& changed) override {
        log_->textureUploads.push_back(t.id());
        log_->uploadRects.push_back(changed);
    }
    void ReleaseTexture(uint64_t) override {}
    void DrawFrame(const FrameData& frame) override {
        log_->lastFrame = frame;
        ++log_->frames;
    }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

private:
    std::shared_ptr<Log> log_;
};

/// A headless engine with a recording renderer and a 100 × 200 screen.
class RenderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(100, 200);
        InstallRenderer(std::make_unique<RecordingBackend>(log));
    }

    /// A camera at the origin looking along +z.
    Camera& MakeCamera(const char* name = "Cam", const char* tag = "MainCamera") {
        GameObject& go = GameObject::Create(name);
        go.tag = tag;
        return go.AddComponent<Camera>();
    }
    /// A shape with its own mesh and a shared material.
    GameObject& MakeShape(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 pos) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(pos);
        go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
        go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(mat));
        return go;
    }
    const RenderStats& stats() const { return Renderer::stats(); }

    std::shared_ptr<RecordingBackend::Log> log = std::make_shared<RecordingBackend::Log>();
};

}  // namespace fb::test
