#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/paint/PaintCanvas.h"
#include "support/ShellFixture.h"
#include "toys/painting/MousePainter.h"
#include "toys/painting/PaintingArt.h"

namespace fb {
namespace {

using Game_13::MousePainter;
using Game_13::UseMethodType;

constexpr int kSize = 64;
const char* const kWarning = "Raycast may be unexpected if you do not use MeshCollider.";
const char* const kFailed = "Failed to paint.";

/// A camera over a grey 2 × 2 tile (mesh collider, canvas), a cube to its right (box collider,
/// canvas), a plain cube to its left (box collider, no canvas), the brush sound and the painter.
class MousePainterTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 7, -3});
        cam.transform().LookAt(Vector3::zero());
        cam.AddComponent<Camera>();

        auto plane = MeshGen::Plane(2.0f, 2.0f, 4, 4);
        GameObject& t = Paintable("Tile", plane, {0, 0, 0});
        t.AddComponent<MeshCollider>().SetMesh(plane);
        tile = t.GetComponent<PaintCanvas>();
        GameObject& c = Paintable("Cube", MeshGen::Box(Vector3::one()), {2.5f, 0.5f, 0});
        c.AddComponent<BoxCollider>();
        cube = c.GetComponent<PaintCanvas>();
        plain = &GameObject::Create("Plain");
        plain->transform().SetPosition({-2.5f, 0.5f, 0});
        plain->AddComponent<BoxCollider>();

        audio = &GameObject::Create("Sound").AddComponentWith<AudioSource>([](AudioSource& a) {
            a.clip = Synth::Make(Game_13::PaintingArt::kScratchLoop);
            a.loop = true;
            a.playOnAwake = false;
        });
        painter = &GameObject::Create("Painter").AddComponentWith<MousePainter>([&](MousePainter& p) {
            p.brush.shape = BrushShape::RoundHard;
            p.brush.radius = 3.0f;
            p.brush.color = Color::red();
            p._audioSource = audio;
        });
        Step();  // Start: the canvases take their textures
        tileOriginal = tile->texture()->pixels();
        cubeOriginal = cube->texture()->pixels();
    }

    GameObject& Paintable(const char* name, std::shared_ptr<Mesh> mesh, Vector3 at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<MeshFilter>().SetMesh(mesh);
        auto material = std::make_shared<Material>();
        material->SetMainTexture(std::make_shared<Texture>(kSize, kSize, Color(0.8f, 0.8f, 0.8f, 1.0f)));
        go.AddComponent<MeshRenderer>().SetSharedMaterial(material);
        go.AddComponentWith<PaintCanvas>([](PaintCanvas& c) { c.size = kSize; });
        return go;
    }

    static Vector2 Screen(Vector3 world) {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    static Vector2 Empty() { return {5, 5}; }  // a corner of the screen: nothing there
    static Vector2 OnPlain() { return Screen({-2.5f, 1.0f, 0}); }

    /// The red channel of the tile's texel under a point of its surface.
    int TileRedAt(Vector3 world) const {
        const Vector2 t = tile->TexelOf(tile->NearestSurfacePoint(world).uv);
        const int x = static_cast<int>(std::lround(t.x)), y = static_cast<int>(std::lround(t.y));
        return tile->texture()->pixels()[(static_cast<size_t>(y) * kSize + x) * 4];
    }
    static int Lines(const std::string& text) { return Log::Count(text); }
    std::vector<std::string> SoundActions() const {
        std::vector<std::string> out;
        for (auto& e : Trace::OfKind("sound")) out.push_back(e["action"].get<std::string>());
        return out;
    }
    void Hold(Vector2 at, int frames) {
        Input::FingerDown(0, at);
        Step(frames);
    }
    void Release(Vector2 at = Empty()) {
        Input::FingerUp(0, at);
        Step();
    }

    GameObject* plain = nullptr;
    PaintCanvas *tile = nullptr, *cube = nullptr;
    std::vector<uint8_t> tileOriginal, cubeOriginal;
    AudioSource* audio = nullptr;
    MousePainter* painter = nullptr;
};

// Each way of handing the hit to the kit paints under the finger, and erasing takes it back.
TEST_F(MousePainterTest, EveryMethodPaintsUnderThePointerAndErasesBack) {
    const struct {
        const char* name;
        UseMethodType method;
    } cases[] = {{"RaycastHitInfo", UseMethodType::RaycastHitInfo},
                 {"WorldPoint", UseMethodType::WorldPoint},
                 {"NearestSurfacePoint", UseMethodType::NearestSurfacePoint},
                 {"DirectUV", UseMethodType::DirectUV}};
    const Vector3 point{0.37f, 0.0f, -0.41f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tile->Clear();
        painter->useMethodType = c.method;
        painter->erase = false;
        Hold(Screen(point), 1);
        EXPECT_EQ(TileRedAt(point), 255);
        EXPECT_LT(TileRedAt({-0.5f, 0, 0.5f}), 255) << "painted away from the finger";
        Release();
        // A wider eraser: the same size would leave the paint's soft rim half there.
        painter->erase = true;
        painter->brush.radius = 6.0f;
        Hold(Screen(point), 1);
        Release();
        painter->brush.radius = 3.0f;
        EXPECT_EQ(tile->texture()->pixels(), tileOriginal);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// DirectUV needs the coordinate of a mesh collider's hit: on any other collider it warns every
// frame and paints all the same (at the zero coordinate the hit carries).
TEST_F(MousePainterTest, DirectUvWarnsEachFrameOffAMeshColliderAndStillPaints) {
    painter->useMethodType = UseMethodType::DirectUV;
    Hold(Screen({2.5f, 1.0f, 0}), 4);
    EXPECT_EQ(Lines(kWarning), 4);
    EXPECT_NE(cube->texture()->pixels(), cubeOriginal);
    EXPECT_EQ(cube->texture()->GetPixel(0, 0).g, 0.0f) << "the stamp lands at the zero coordinate";
    EXPECT_TRUE(audio->isPlaying());
    Release();

    // A mesh collider: no warning. A convex one carries no coordinate either: warned.
    Log::Clear();
    Hold(Screen({0.2f, 0, 0.2f}), 2);
    Release();
    EXPECT_EQ(Lines(kWarning), 0);
    tile->GetComponent<MeshCollider>()->SetConvex(true);
    Step();
    Hold(Screen({0.2f, 0, 0.2f}), 2);
    Release();
    EXPECT_EQ(Lines(kWarning), 2);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
}

// A stamp the kit refuses is logged each frame; the sound plays all the same.
TEST_F(MousePainterTest, AFailedStampIsLoggedAndPlayGoesOn) {
    const struct {
        const char* name;
        UseMethodType method;
        bool erase;
        Vector3 at;
    } cases[] = {
        // A canvas without a renderer has no texture to paint.
        {"no renderer, paint", UseMethodType::RaycastHitInfo, false, {-2.5f, 1.0f, 0}},
        {"no renderer, erase", UseMethodType::NearestSurfacePoint, true, {-2.5f, 1.0f, 0}},
    };
    plain->AddComponent<PaintCanvas>();
    Step();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Clear();
        painter->useMethodType = c.method;
        painter->erase = c.erase;
        Hold(Screen(c.at), 3);
        EXPECT_EQ(Lines(kFailed), 3);
        EXPECT_TRUE(audio->isPlaying());
        Release();
    }
    for (const Log::Line& line : Log::Lines())
        if (line.level == LogLevel::Error) {
            EXPECT_EQ(line.text, kFailed);
        }
}

TEST_F(MousePainterTest, AnUnknownMethodCountsAsSuccessWithoutPainting) {
    painter->useMethodType = static_cast<UseMethodType>(7);
    Hold(Screen({0.2f, 0, 0.2f}), 3);
    EXPECT_EQ(tile->texture()->pixels(), tileOriginal);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0);
    EXPECT_TRUE(audio->isPlaying());
}

// The sound starts with painting, keeps going over empty space and over objects without a
// canvas while the finger is down, and pauses in the frame the finger lifts.
TEST_F(MousePainterTest, SoundPlaysWhilePaintingAndPausesOnlyOnRelease) {
    Hold(Empty(), 3);
    EXPECT_FALSE(audio->isPlaying()) << "nothing painted yet";
    Input::FingerMove(0, OnPlain());
    Step(3);
    EXPECT_FALSE(audio->isPlaying()) << "no canvas there";
    Input::FingerMove(0, Screen({0, 0, 0}));
    Step(30);
    ASSERT_TRUE(audio->isPlaying());
    Input::FingerMove(0, Empty());
    Step(10);
    EXPECT_TRUE(audio->isPlaying()) << "over empty space";
    Input::FingerMove(0, OnPlain());
    Step(10);
    EXPECT_TRUE(audio->isPlaying()) << "over an object without a canvas";
    const float at = audio->time();
    Release();
    EXPECT_FALSE(audio->isPlaying());
    Step(5);
    EXPECT_FALSE(audio->isPlaying());
    Hold(Screen({0.3f, 0, 0}), 1);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_GE(audio->time(), at) << "resumed where it paused";
    EXPECT_EQ(SoundActions(), (std::vector<std::string>{"play", "pause", "play"}));
}

// Nothing filters the pointer by the user interface: a button over the model paints it too.
TEST_F(MousePainterTest, PaintsUnderTheUserInterface) {
    Input::SetOverUIHook([](Vector2) { return true; });
    Hold(Screen({0.1f, 0, 0.1f}), 2);
    EXPECT_EQ(TileRedAt({0.1f, 0, 0.1f}), 255);
    EXPECT_TRUE(audio->isPlaying());
    Input::SetOverUIHook(nullptr);
}

// A press right after a release starts a new stroke: nothing is drawn between the two points,
// even when the release and the next press come in one frame (the press is seen a frame later).
TEST_F(MousePainterTest, ANewPressDoesNotJoinTheLastStroke) {
    // Near enough to each other for the kit to join them within one frame.
    const Vector3 a{-0.24f, 0, 0}, b{0.24f, 0, 0};
    Hold(Screen(a), 1);
    Input::FingerUp(0, Screen(a));
    Input::FingerDown(0, Screen(b));
    Step(2);
    ASSERT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(TileRedAt(a), 255);
    EXPECT_EQ(TileRedAt(b), 255);
    for (float x : {-0.08f, 0.0f, 0.08f}) EXPECT_LT(TileRedAt({x, 0, 0}), 255) << "joined at x " << x;
    // Held and dragged, the stroke is continuous.
    Input::FingerMove(0, Screen(a));
    Step();
    for (float x : {-0.08f, 0.0f, 0.08f}) EXPECT_EQ(TileRedAt({x, 0, 0}), 255) << "gap at x " << x;
}

// The hook runs while IsSoundOn still reads the old value: off gives 0, on gives 1.
TEST_F(MousePainterTest, SoundSettingDrivesTheMasterVolumeThroughTheHook) {
    EXPECT_TRUE(Trace::OfKind("master_volume").empty());
    ASSERT_TRUE(settings->OnSoundChange);
    settings->SetIsSoundOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    ASSERT_EQ(Trace::OfKind("master_volume").size(), 2u);

    // Enabling replaces another toy's hook; one left behind by a gone painter does nothing.
    int other = 0;
    settings->OnSoundChange = [&] { ++other; };
    painter->SetEnabled(false);
    painter->SetEnabled(true);
    settings->SetIsSoundOn(false);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    auto hook = settings->OnSoundChange;
    GameObject::Destroy(&painter->gameObject());
    Step();
    hook();
    EXPECT_EQ(Trace::OfKind("master_volume").size(), 3u);
}

TEST_F(MousePainterTest, SoundOffKeepsTheLoopSilentButPaints) {
    settings->SetIsSoundOn(false);
    Hold(Screen({0.1f, 0, 0.1f}), 10);
    EXPECT_EQ(TileRedAt({0.1f, 0, 0.1f}), 255);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_TRUE(Trace::OfKind("sound").empty());
    settings->SetIsSoundOn(true);  // switched on mid-stroke: the next painted frame plays
    Step();
    EXPECT_TRUE(audio->isPlaying());
}

}  // namespace
}  // namespace fb
