#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ShellFixture.h"
#include "toys/slime/Slime.h"
#include "toys/slime/SlimeArt.h"
#include "toys/slime/SlimeAsmrController.h"
#include "toys/slime/SlimeInput.h"
#include "toys/slime/SlimeScene.h"

namespace fb {
namespace {

using Game_11::Slime;
using Game_11::SlimeInput;

constexpr float kDt = 1.0f / 60.0f;

/// A camera above a small slime (642 vertices) at the origin, its sound and its input.
class SlimeTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        Physics::Install();
    }

    void Build(Vector3 scale = Vector3::one()) {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 7, -3});
        cam.transform().LookAt(Vector3::zero());
        cam.AddComponent<Camera>();

        MoundDesc desc;
        desc.subdivisions = 3;
        desc.wobble = 0.0f;
        auto mesh = MeshGen::Mound(desc);
        GameObject& go = GameObject::Create("Slime");
        go.transform().SetLocalScale(scale);
        go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        go.AddComponent<MeshCollider>().SetMesh(mesh);
        slime = &go.AddComponent<Slime>();

        GameObject& snd = GameObject::Create("Sound");
        audio = &snd.AddComponentWith<AudioSource>([](AudioSource& a) {
            a.clip = Synth::Make(Game_11::SlimeArt::kSlimeLoop);
            a.loop = true;
            a.playOnAwake = false;
        });
        input = &GameObject::Create("Input").AddComponentWith<SlimeInput>([&](SlimeInput& in) { in._audio = audio; });
        Step();  // Start
    }

    /// Screen pixel of a world point.
    static Vector2 Screen(Vector3 world) {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// A point on the slime's top, offset across it in world units.
    Vector2 OnSlime(float dx = 0.0f) const {
        return Screen(slime->transform().TransformPoint(Vector3{0, 0.45f, 0}) + Vector3{dx, 0, 0});
    }
    static Vector2 Empty() { return {5, 5}; }  // a corner of the screen: only background there

    /// Largest distance of a live vertex from its rest position (model units).
    float MaxOffset() const {
        float m = 0;
        for (size_t i = 0; i < slime->displacedVertices().size(); ++i)
            m = std::max(m, (slime->displacedVertices()[i] - slime->originalVertices()[i]).magnitude());
        return m;
    }
    /// Largest offset among vertices within r (model units) of a model-space point.
    float OffsetNear(Vector3 local, float r) const {
        float m = 0;
        for (size_t i = 0; i < slime->originalVertices().size(); ++i)
            if ((slime->originalVertices()[i] - local).magnitude() < r)
                m = std::max(m, (slime->displacedVertices()[i] - slime->originalVertices()[i]).magnitude());
        return m;
    }
    std::vector<std::string> SoundActions() const {
        std::vector<std::string> out;
        for (auto& e : Trace::OfKind("sound")) out.push_back(e["action"].get<std::string>());
        return out;
    }

    Slime* slime = nullptr;
    AudioSource* audio = nullptr;
    SlimeInput* input = nullptr;
};

TEST_F(SlimeTest, StartCopiesTheMeshAndScale) {
    Build({1.5f, 0.7f, 2.0f});
    const auto& mesh = *slime->GetComponent<MeshFilter>()->sharedMesh();
    ASSERT_TRUE(slime->m_isStart);
    EXPECT_EQ(slime->deformingMesh.value.get(), &mesh);  // the object's own instance
    EXPECT_EQ(slime->originalVertices(), mesh.vertices());
    EXPECT_EQ(slime->displacedVertices(), mesh.vertices());
    EXPECT_EQ(slime->vertexVelocities(), std::vector<Vector3>(mesh.vertices().size(), Vector3::zero()));
    EXPECT_FLOAT_EQ(slime->uniformScale, 1.5f);  // x only, whatever the other axes
}

TEST_F(SlimeTest, APressDentsUnderTheFingerAndSpringsBackToRest) {
    Build();
    Input::FingerDown(0, OnSlime());
    Step(20);
    // Under the finger the top goes in; the far side barely moves.
    const Vector3 top{0, 0.45f, 0};
    float dent = OffsetNear(top, 0.2f);
    EXPECT_GT(dent, 0.08f);
    EXPECT_LT(OffsetNear({0, -0.12f, 0}, 0.3f), dent * 0.05f);
    size_t deepest = 0;
    for (size_t i = 0; i < slime->originalVertices().size(); ++i) {
        float dy = slime->displacedVertices()[i].y - slime->originalVertices()[i].y;
        if ((slime->originalVertices()[i] - top).magnitude() < 0.1f) {
            EXPECT_LT(dy, 0.0f) << "vertex " << i;
        }
        if (dy < slime->displacedVertices()[deepest].y - slime->originalVertices()[deepest].y) deepest = i;
    }
    // The mesh shows the live shape with fresh normals.
    const Mesh& mesh = *slime->deformingMesh.value;
    EXPECT_EQ(mesh.vertices(), slime->displacedVertices());
    Mesh check = mesh;
    check.RecalculateNormals();
    for (size_t i = 0; i < mesh.normals().size(); ++i) ASSERT_TRUE(mesh.normals()[i] == check.normals()[i]) << i;

    // Released, the dent springs back past its rest height (a wobble) and then settles.
    Input::FingerUp(0, OnSlime());
    float highest = -1.0f;
    for (int f = 0; f < 60; ++f) {
        Step();
        highest = std::max(highest, slime->displacedVertices()[deepest].y - slime->originalVertices()[deepest].y);
    }
    EXPECT_GT(highest, 0.005f);
    // Settled: exactly at rest and still (no endless decay into ever tinier floats).
    Step(600);
    for (size_t i = 0; i < slime->originalVertices().size(); ++i) {
        const Vector3 p = slime->displacedVertices()[i], o = slime->originalVertices()[i];
        const Vector3 v = slime->vertexVelocities()[i];
        ASSERT_TRUE(p.x == o.x && p.y == o.y && p.z == o.z) << "vertex " << i;
        ASSERT_TRUE(v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) << "vertex " << i;
    }
    EXPECT_EQ(mesh.vertices(), slime->displacedVertices());  // still written while at rest
}

// Press rule, checked one vertex at a time at chosen distances from the press point, on a
// model scaled by 2 so world and model distances differ.
TEST_F(SlimeTest, PressPushesEachVertexAwayWithTheShapedFalloff) {
    Build(Vector3::one() * 2.0f);
    slime->valueChange = 5.0f;
    const float force = 10.0f;
    struct Case {
        float worldDistance;
        float k;  // the shaping factor the rule gives at that distance
    } cases[] = {{0.0f, 0.0f}, {0.25f, 4.0f}, {0.49f, 4.0f}, {0.5f, 7.5f}, {1.0f, 10.0f}};
    const Vector3 pointWorld{0.3f, 1.0f, -0.2f};
    const Vector3 pointLocal = slime->transform().InverseTransformPoint(pointWorld);
    const Vector3 dir = Vector3{1, 2, -2}.normalized();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldDistance);
        std::vector<Vector3> shape = slime->originalVertices();
        shape[7] = pointLocal + dir * (c.worldDistance / 2.0f);
        slime->SetDisplacedVertices(shape);
        std::vector<Vector3> before = slime->vertexVelocities();
        slime->AddDeformingForce(pointWorld, force);
        Vector3 got = slime->vertexVelocities()[7] - before[7];
        float shaped = c.worldDistance * c.k;
        Vector3 want = c.worldDistance == 0.0f ? Vector3::zero() : dir * (force / (1 + shaped * shaped) * kDt);
        EXPECT_NEAR(got.x, want.x, 1e-6f);
        EXPECT_NEAR(got.y, want.y, 1e-6f);
        EXPECT_NEAR(got.z, want.z, 1e-6f);
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z));
    }
}

TEST_F(SlimeTest, TwoFingersMakeTwoDentsInOneFrameAndTheirPushesAdd) {
    Build();
    const Vector2 leftPx = OnSlime(-0.5f), rightPx = OnSlime(0.5f);
    // Velocities after one frame of these fingers, starting from rest (disabling resets).
    auto oneFrame = [&](std::vector<Vector2> fingers) {
        slime->SetEnabled(false);
        slime->SetEnabled(true);
        for (size_t k = 0; k < fingers.size(); ++k) Input::FingerDown(static_cast<int>(k), fingers[k]);
        Step();
        std::vector<Vector3> v = slime->vertexVelocities();
        for (size_t k = 0; k < fingers.size(); ++k) Input::FingerUp(static_cast<int>(k), fingers[k]);
        Step();
        return v;
    };
    auto left = oneFrame({leftPx}), right = oneFrame({rightPx}), both = oneFrame({leftPx, rightPx});
    for (size_t i = 0; i < both.size(); ++i) {
        Vector3 sum = left[i] + right[i];
        ASSERT_NEAR(both[i].x, sum.x, 2e-5f) << i;
        ASSERT_NEAR(both[i].y, sum.y, 2e-5f) << i;
        ASSERT_NEAR(both[i].z, sum.z, 2e-5f) << i;
    }

    // Held, they leave two separate dents.
    const Vector3 l = slime->transform().InverseTransformPoint({-0.5f, 0.35f, 0});
    const Vector3 r = slime->transform().InverseTransformPoint({0.5f, 0.35f, 0});
    slime->SetEnabled(false);
    slime->SetEnabled(true);
    Input::FingerDown(0, leftPx);
    Input::FingerDown(1, rightPx);
    Step(10);
    EXPECT_GT(OffsetNear(l, 0.12f), 0.02f);
    EXPECT_GT(OffsetNear(r, 0.12f), 0.02f);
    EXPECT_LT(OffsetNear({0, 0.45f, 0}, 0.08f), OffsetNear(l, 0.12f));  // less between them
}

// The sound follows the last touch in touch order: a miss pauses, a hit plays.
TEST_F(SlimeTest, SoundFollowsTheLastTouchInTouchOrder) {
    struct Case {
        const char* name;
        bool firstOnSlime, secondOnSlime;
        bool playing;
    } cases[] = {
        {"slime then empty", true, false, false},
        {"empty then slime", false, true, true},
        {"slime twice", true, true, true},
        {"empty twice", false, false, false},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio->Stop();
        Input::FingerDown(0, c.firstOnSlime ? OnSlime() : Empty());
        Input::FingerDown(1, c.secondOnSlime ? OnSlime(0.3f) : Empty());
        Step();
        EXPECT_EQ(audio->isPlaying(), c.playing);
        Step(3);
        EXPECT_EQ(audio->isPlaying(), c.playing);
        Input::FingerUp(0, Empty());
        Input::FingerUp(1, Empty());
        Step();
        EXPECT_FALSE(audio->isPlaying());
        Step();
    }
}

TEST_F(SlimeTest, ReleasePausesInTheSameFrameAndTheNextPressResumes) {
    Build();
    Input::FingerDown(0, OnSlime());
    Step(30);
    ASSERT_TRUE(audio->isPlaying());
    float at = audio->time();
    EXPECT_GT(at, 0.3f);
    Input::FingerUp(0, OnSlime());
    Step();
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_GT(MaxOffset(), 0.01f);  // still wobbling, silently
    Input::FingerDown(0, OnSlime());
    Step();
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_GE(audio->time(), at);  // resumed where it stopped
    EXPECT_EQ(SoundActions(), (std::vector<std::string>{"play", "pause", "play"}));
}

TEST_F(SlimeTest, ZeroLengthPressDentsForOneFrameAndPausesAtOnce) {
    Build();
    Input::FingerDown(0, OnSlime());
    Input::FingerUp(0, OnSlime());
    Step();  // the press is kept visible for one frame
    EXPECT_TRUE(audio->isPlaying());
    float speed = 0;
    for (const Vector3& v : slime->vertexVelocities()) speed = std::max(speed, v.magnitude());
    EXPECT_GT(speed, 0.0f);
    Step();  // released
    EXPECT_FALSE(audio->isPlaying());
    Step(300);
    EXPECT_LT(MaxOffset(), 1e-4f);
    EXPECT_EQ(SoundActions(), (std::vector<std::string>{"play", "pause"}));
}

TEST_F(SlimeTest, PressesWaitForThePointerAndSkipTouchesOverTheUi) {
    Build();
    // Finger 1 alone: the pointer (finger 0) is not held, so nothing is pressed.
    Input::FingerDown(1, OnSlime());
    Step(5);
    EXPECT_EQ(MaxOffset(), 0.0f);
    EXPECT_FALSE(audio->isPlaying());
    Input::FingerUp(1, OnSlime());
    Step();
    // Everything counts as over the UI: the pointer test skips the whole frame.
    Input::SetOverUIHook([](Vector2) { return true; });
    Input::FingerDown(0, OnSlime());
    Step(5);
    EXPECT_EQ(MaxOffset(), 0.0f);
    EXPECT_FALSE(audio->isPlaying());
    Input::SetOverUIHook(nullptr);
}

// The hook runs while IsSoundOn still reads the old value: off gives 0, on gives 1.
TEST_F(SlimeTest, SoundSettingDrivesTheMasterVolumeThroughTheHook) {
    Build();
    EXPECT_TRUE(Trace::OfKind("master_volume").empty());  // untouched on start
    ASSERT_TRUE(settings->OnSoundChange);
    settings->SetIsSoundOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    settings->SetIsSoundOn(false);  // unchanged: no call
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    auto events = Trace::OfKind("master_volume");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["value"], 0.0);
    EXPECT_EQ(events[1]["value"], 1.0);

    // Enabling replaces whatever hook was there; the home button's reset leaves none and sets the
    // volume from the setting, so switching sound on in the next toy gives it full volume back.
    int other = 0;
    settings->OnSoundChange = [&] { ++other; };
    input->SetEnabled(false);
    input->SetEnabled(true);
    settings->SetIsSoundOn(false);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    settings->ResetEventSound();
    EXPECT_EQ(AudioListener::volume(), 0.0f);  // sound is off
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

TEST_F(SlimeTest, SoundOffKeepsThePressSilentButStillDents) {
    settings->SetIsSoundOn(false);
    Build();
    Input::FingerDown(0, OnSlime());
    Step(10);
    EXPECT_GT(MaxOffset(), 0.02f);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_TRUE(Trace::OfKind("sound").empty());
    settings->SetIsSoundOn(true);  // switched on mid-press: the next frame plays
    Step();
    EXPECT_TRUE(audio->isPlaying());
}

TEST_F(SlimeTest, HookLeftBehindByAnUnloadedToyDoesNothing) {
    Build();
    auto hook = settings->OnSoundChange;
    GameObject::Destroy(&input->gameObject());
    Step();
    hook();
    EXPECT_TRUE(Trace::OfKind("master_volume").empty());
}

TEST_F(SlimeTest, DisablingReturnsToRestWithNoWobble) {
    Build();
    Input::FingerDown(0, OnSlime());
    Step(15);
    Input::FingerUp(0, OnSlime());
    Step();
    ASSERT_GT(MaxOffset(), 0.02f);
    slime->SetEnabled(false);
    EXPECT_EQ(MaxOffset(), 0.0f);
    EXPECT_NE(slime->deformingMesh.value->vertices(), slime->originalVertices());  // rewritten on the next run
    slime->SetEnabled(true);
    Step();
    EXPECT_EQ(slime->deformingMesh.value->vertices(), slime->originalVertices());
    for (const Vector3& v : slime->vertexVelocities()) ASSERT_EQ(v.magnitude(), 0.0f);
}

TEST_F(SlimeTest, FlatModelStaysStillWithOneWarning) {
    Build({0.0f, 1.0f, 1.0f});
    slime->AddDeformingForce({0, 0.45f, 0}, 10.0f);
    Step(3);
    for (const Vector3& v : slime->deformingMesh.value->vertices())
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(SlimeTest, BadVertexArraysAreRefused) {
    Build();
    auto before = slime->displacedVertices();
    slime->SetDisplacedVertices({Vector3::one()});
    slime->SetOriginalVertices({});
    EXPECT_EQ(slime->displacedVertices(), before);
    EXPECT_EQ(slime->originalVertices().size(), before.size());
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

// The shipped scene: a press in the middle dents the slime and plays its loop; a texture button
// changes the slime material without denting it.
TEST_F(SlimeTest, SceneWiresTheToy) {
    BuildSlimeScene(SceneManager::GetActiveScene());
    Step(2);
    slime = FindObjectOfType<Slime>();
    auto* ctrl = FindObjectOfType<Game_11::SlimeAsmrController>();
    ASSERT_TRUE(slime && ctrl && ctrl->_maSlime);
    EXPECT_EQ(slime->GetComponent<MeshRenderer>()->sharedMaterial(), ctrl->_maSlime);
    EXPECT_GT(slime->originalVertices().size(), 2000u);
    EXPECT_LT(slime->originalVertices().size(), 3000u);

    Input::FingerDown(0, Screen(slime->transform().position() + Vector3{0, 0.9f, 0}));
    Step(10);
    EXPECT_GT(MaxOffset(), 0.02f);
    EXPECT_EQ(SoundActions(), std::vector<std::string>{"play"});
    EXPECT_EQ(Trace::OfKind("sound")[0]["clip"], "slime_loop");
    Input::FingerUp(0, Screen(slime->transform().position()));
    Step(400);
    Jobs::WaitIdle();  // workers paint the looks after the first
    Step();

    std::vector<Button*> buttons;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        for (Button* b : root->GetComponentsInChildren<Button>()) buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 5u);
    for (Button* b : buttons) EXPECT_TRUE(b->GetComponent<Image>()->sprite.texture) << "every button shows its look";
    auto before = ctrl->_maSlime->mainTexture();
    Button& third = *buttons[2];
    Rect r = third.GetComponent<RectTransform>()->screenRect();
    Vector2 c{r.x + r.width / 2, r.y + r.height / 2};
    Input::FingerDown(0, c);
    Step();
    Input::FingerUp(0, c);
    Step();
    EXPECT_NE(ctrl->_maSlime->mainTexture(), before);
    EXPECT_NE(ctrl->_maSlime->mainTexture(), nullptr);
    EXPECT_LT(MaxOffset(), 1e-4f);
}

TEST(SlimeIcon, PaintsASquareWithTheSlimeInTheMiddle) {
    auto icon = Game_11::SlimeArt::PaintIcon(96);
    ASSERT_EQ(icon->width(), 96);
    ASSERT_EQ(icon->height(), 96);
    EXPECT_LT(icon->GetPixel(0, 0).a, 0.1f);     // rounded corner
    EXPECT_GT(icon->GetPixel(48, 40).a, 0.99f);  // the slime
}

}  // namespace
}  // namespace fb
