// CPU time of the renderer's own work per frame: gathering, culling, sorting and packing the
// meshes that changed, then handing the frame to the backend. 200 meshes of about 2,000
// vertices each, 50 of them changing every frame. The null backend shows the renderer's own
// share; the OpenGL backend (SDL's offscreen driver without a display) adds the driver calls.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/backends/sdl/WindowSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"

namespace fb {
namespace {

constexpr int kMeshes = 200;
constexpr int kSide = 44;  // 45 × 45 = 2,025 vertices per mesh

struct Scene200 {
    std::vector<std::shared_ptr<Mesh>> meshes;

    explicit Scene200(bool window) {
        Log::SetSilent(true);
        EngineConfig config;
        config.headless = !window;
        config.dataDir = "/tmp/fidgetbox-bench";
        Engine::Init(config);
        ok = InstallWindowAndRenderer(config);
        GameObject& cam = GameObject::Create("Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 22, -18});
        cam.transform().LookAt(Vector3{0, 0, 0});
        cam.AddComponent<Camera>();
        const uint32_t colors[] = {0xFFB5C2, 0xFFD8A8, 0xFFF1A6, 0xB9F0C8, 0xB5DDFF, 0xD8C4FF};
        std::vector<std::shared_ptr<Material>> mats;
        for (uint32_t c : colors) mats.push_back(Material::Create(Shader::Lit, Color::Hex(c)));
        for (int i = 0; i < kMeshes; ++i) {
            GameObject& go = GameObject::Create("Sheet");
            go.transform().SetPosition({(i % 20 - 9.5f) * 1.1f, 0, (i / 20 - 4.5f) * 1.1f});
            auto mesh = MeshGen::Plane(1, 1, kSide, kSide);
            meshes.push_back(mesh);
            go.AddComponent<MeshFilter>().SetMesh(mesh);
            go.AddComponent<MeshRenderer>().SetSharedMaterial(mats[i % mats.size()]);
        }
        Engine::Frame(1.0 / 60.0);  // first uploads
    }
    ~Scene200() { Engine::Shutdown(); }

    /// What a deforming toy does: move vertices in place, recompute normals, mark changed.
    void Deform(int frame) {
        for (int i = 0; i < 50; ++i) {
            Mesh& m = *meshes[(frame * 50 + i) % kMeshes];
            auto& v = m.MutableVertices();
            float phase = frame * 0.1f + i;
            for (size_t k = 0; k < v.size(); ++k) v[k].y = 0.05f * std::sin(phase + v[k].x * 6.0f + v[k].z * 4.0f);
            m.RecalculateNormals();
        }
    }
    bool ok = false;
};

void RunRenderOnly(benchmark::State& state, bool window) {
    Scene200 scene(window);
    if (!scene.ok) {
        state.SkipWithError("no OpenGL window here");
        return;
    }
    RenderSystem* rs = Renderer::system();
    int frame = 0;
    uint64_t uploadsBefore = Renderer::stats().meshUploads;
    for (auto _ : state) {
        state.PauseTiming();
        if (state.range(0)) scene.Deform(frame);
        ++frame;
        state.ResumeTiming();
        rs->Render();
    }
    state.counters["uploads/frame"] = static_cast<double>(Renderer::stats().meshUploads - uploadsBefore) / frame;
    state.counters["draws"] = Renderer::stats().drawCalls;
    state.counters["shadowDraws"] = Renderer::stats().shadowDrawCalls;
}

void BM_RenderNull(benchmark::State& state) { RunRenderOnly(state, false); }
void BM_RenderGL(benchmark::State& state) { RunRenderOnly(state, true); }

// A whole window frame (render, present, no pacing) for the GL backend.
void BM_FrameGL(benchmark::State& state) {
    Scene200 scene(true);
    if (!scene.ok) {
        state.SkipWithError("no OpenGL window here");
        return;
    }
    Screen::SetTargetFrameRate(0);  // measure, do not sleep
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.Deform(frame++);
        state.ResumeTiming();
        Engine::Frame(1.0 / 60.0);
    }
}

// Arg: 1 = 50 meshes change every frame, 0 = nothing changes.
BENCHMARK(BM_RenderNull)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderGL)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameGL)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fb

int main(int argc, char** argv) {
    // Without a display, SDL's offscreen driver still gives an OpenGL context (EGL, Mesa).
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
