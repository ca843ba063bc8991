#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/ShellFixture.h"
#include "toys/kit/ButtonBar.h"
#include "toys/squishy/ReversibleSquishy.h"
#include "toys/squishy/Squishy.h"
#include "toys/squishy/SquishyArt.h"
#include "toys/squishy/SquishyScene.h"
#include "toys/squishy/SquishyUI.h"

namespace fb {
namespace {

using Game_7::ReversibleSquishy;
using Game_7::Squishy;
using Game_7::SquishyUI;

constexpr int kToyLayer = 8;
// Frames of the half turn (0.5 s at 60 Hz) and a few more for the last tween step.
constexpr int kFlipFrames = 30;

const Vector3 kShown{1.1f, 1.0f, 1.1f}, kHidden{0.3f, 0.3f, 0.3f};
constexpr float kHeight = 0.2f;

/// What a figure looks like at one moment.
struct FigureState {
    bool shown;
    Vector3 scale;
    float height;
};

/// A camera in front of a small toy at the origin: a sphere collider on its own layer, two
/// figures (the first shown above, the second tucked away below), the flip sound and the figures'
/// materials; the settings managers are there, sound on.
class SquishyTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        Physics::Install();
    }

    void Build(bool withBody = true) {
        GameObject& cam = GameObject::Create("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().SetPosition({0, 4, -6});
        cam.transform().LookAt(Vector3::zero());
        camera = &cam.AddComponent<Camera>();

        GameObject& go = GameObject::Create("Toy");
        go.layer = kToyLayer;
        go.AddComponent<SphereCollider>().SetRadius(1.0f);
        AudioSource& audio = go.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        GameObject* body = nullptr;
        if (withBody) {
            body = &GameObject::Create("Body", &go.transform());
            body->transform().SetLocalScale({1.0f, 0.5f, 1.0f});
        }
        first = &MakeFigure("First", go, true, 1.0f);
        second = &MakeFigure("Second", go, false, -1.0f);
        toy = &go.AddComponentWith<ReversibleSquishy>([&](ReversibleSquishy& t) {
            t._rangeCheck = 50.0f;
            t._layerCheck = 1 << kToyLayer;
            t._mainCamera = camera;
            t.audioSource = &audio;
            t.ma_Squishy_1 = Material::Create();
            t.ma_Squishy_2 = Material::Create();
            t.clip1 = Synth::Make(Game_7::SquishyArt::kFlip);
            if (body) t._body = &body->transform();
            t._hopHeight = withBody ? 0.9f : 0.0f;
        });
        Step();  // Start
    }

    Squishy& MakeFigure(const char* name, GameObject& parent, bool shown, float side) {
        GameObject& go = GameObject::Create(name, &parent.transform());
        go.transform().SetLocalPosition({0, shown ? side * kHeight : 0.0f, 0});
        go.transform().SetLocalEulerAngles({0, 0, side > 0 ? 0.0f : 180.0f});
        go.transform().SetLocalScale(shown ? kShown : kHidden);
        return go.AddComponentWith<Squishy>([&](Squishy& s) {
            s.IsInteractive = shown;
            s.defaultScale = kShown;
            s.defaultPos = {0, side * kHeight, 0};
            s.scaleHide = kHidden;
        });
    }

    /// A clean engine and settings for the next case of a table; the first case has them already.
    void Restart(bool& fresh) {
        if (!fresh) {
            TearDown();
            SetUp();
        }
        fresh = false;
    }

    static Vector2 Screen(Vector3 world) {
        Vector3 p = Camera::main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    /// Presses and releases finger 0 at a screen point, a frame each.
    void TapAt(Vector2 p) {
        Input::FingerDown(0, p);
        Step();
        Input::FingerUp(0, p);
        Step();
    }
    void TapToy() { TapAt(Screen(Vector3::zero())); }

    static FigureState State(const Squishy& s) {
        return {s.IsInteractive, s.transform().localScale(), s.transform().localPosition().y};
    }
    static void ExpectState(const Squishy& s, const FigureState& want) {
        SCOPED_TRACE(s.name());
        const FigureState got = State(s);
        EXPECT_EQ(got.shown, want.shown);
        EXPECT_NEAR((got.scale - want.scale).magnitude(), 0.0f, 1e-4f);
        EXPECT_NEAR(got.height, want.height, 1e-4f);
    }
    /// The toy's Euler z folded into (-180, 180], so 360 and 0 read alike.
    float ToyZ() const {
        float z = toy->transform().eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    int FlipSounds() const {
        int n = 0;
        for (const auto& e : Trace::OfKind("sound")) n += e["action"] == "one_shot" && e["clip"] == "squishy_flip";
        return n;
    }

    Camera* camera = nullptr;
    ReversibleSquishy* toy = nullptr;
    Squishy* first = nullptr;
    Squishy* second = nullptr;
};

TEST_F(SquishyTest, StartTakesTheActiveFiguresInOrderAndItsOwnTransform) {
    Build();
    ASSERT_EQ(toy->squishies.size(), 2u);
    EXPECT_EQ(toy->squishies[0].get(), first);
    EXPECT_EQ(toy->squishies[1].get(), second);
    EXPECT_EQ(toy->tran.get(), &toy->transform());
    EXPECT_FALSE(toy->isChange);
}

TEST_F(SquishyTest, ATapFlipsHalfATurnWhileTheFiguresSwap) {
    Build();
    TapToy();
    EXPECT_TRUE(toy->isChange);
    EXPECT_EQ(FlipSounds(), 1);
    // The shown figure already counts as tucked away, the other as shown, while they tween.
    EXPECT_FALSE(first->IsInteractive);
    EXPECT_TRUE(second->IsInteractive);
    Step(12);
    // Mid-turn: the toy on its rim, up in the air, one figure shrinking as the other grows.
    EXPECT_GT(std::fabs(ToyZ()), 60.0f);
    EXPECT_LT(std::fabs(ToyZ()), 175.0f);
    EXPECT_GT(toy->transform().position().y, 0.3f);
    EXPECT_LT(first->transform().localScale().x, kShown.x - 0.1f);
    EXPECT_GT(second->transform().localScale().x, kHidden.x + 0.1f);
    EXPECT_GT(second->transform().localPosition().y, -kHeight);
    EXPECT_LT(second->transform().localPosition().y, 0.0f);
    Step(kFlipFrames);
    EXPECT_FALSE(toy->isChange);
    EXPECT_NEAR(std::fabs(ToyZ()), 180.0f, 1e-3f);
    EXPECT_NEAR(toy->transform().eulerAngles().x, 0.0f, 1e-3f);
    EXPECT_NEAR(toy->transform().eulerAngles().y, 0.0f, 1e-3f);
    EXPECT_NEAR(toy->transform().position().y, 0.0f, 1e-5f);
    ExpectState(*first, {false, kHidden, 0.0f});
    ExpectState(*second, {true, kShown, -kHeight});
    // The grumpy side now faces up.
    EXPECT_GT(second->transform().TransformDirection(Vector3::up()).y, 0.999f);
}

TEST_F(SquishyTest, TwoFlipsBringTheToyAndBothFiguresBackToTheirFirstState) {
    Build();
    const FigureState a = State(*first), b = State(*second);
    const Vector3 bodyScale = toy->_body->localScale();
    TapToy();
    Step(kFlipFrames);
    TapToy();
    Step(kFlipFrames + 40);  // the cushion's wobble rings out too
    EXPECT_EQ(FlipSounds(), 2);
    EXPECT_FALSE(toy->isChange);
    const Vector3 e = toy->transform().eulerAngles();
    for (float angle : {e.x, e.y, e.z}) EXPECT_NEAR(std::fmod(angle + 0.5f, 360.0f), 0.5f, 1e-3f);
    EXPECT_NEAR(toy->transform().position().magnitude(), 0.0f, 1e-5f);
    EXPECT_NEAR((toy->_body->localScale() - bodyScale).magnitude(), 0.0f, 1e-5f);
    ExpectState(*first, a);
    ExpectState(*second, b);
}

// A tap early, midway or on the last frame of a flip changes nothing: no sound, no second turn.
TEST_F(SquishyTest, TapsDuringAFlipAreIgnored) {
    bool fresh = true;
    for (int into : {0, 12, 26}) {
        SCOPED_TRACE("tap " + std::to_string(into) + " frames into the flip");
        Restart(fresh);
        Build();
        TapToy();
        Step(into);
        ASSERT_TRUE(toy->isChange);
        TapToy();
        Step(kFlipFrames);
        EXPECT_EQ(FlipSounds(), 1);
        EXPECT_NEAR(std::fabs(ToyZ()), 180.0f, 1e-3f);
        ExpectState(*first, {false, kHidden, 0.0f});
        ExpectState(*second, {true, kShown, -kHeight});
        // Once it is over the next tap flips again.
        TapToy();
        EXPECT_TRUE(toy->isChange);
        EXPECT_EQ(FlipSounds(), 2);
    }
}

// A tap the ray does not bring to the toy does nothing and plays nothing: beside it, or on an
// object of another layer in front of it.
TEST_F(SquishyTest, ATapThatMissesTheToyDoesNothing) {
    Build();
    GameObject& other = GameObject::Create("Shelf");
    other.transform().SetPosition({2.5f, 0, 0});
    other.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    Step();
    for (Vector2 p : {Vector2{5, 5}, Screen({2.5f, 0, 0})}) {
        TapAt(p);
        Step(5);
        EXPECT_FALSE(toy->isChange);
    }
    EXPECT_EQ(FlipSounds(), 0);
    EXPECT_EQ(Trace::OfKind("sound").size(), 0u);
    ExpectState(*first, {true, kShown, kHeight});
    EXPECT_NEAR(ToyZ(), 0.0f, 1e-4f);
}

TEST_F(SquishyTest, WithSoundOffTheFlipIsSilentButStillFlips) {
    Build();
    settings->SetIsSoundOn(false);
    TapToy();
    Step(kFlipFrames);
    EXPECT_EQ(Trace::OfKind("sound").size(), 0u);
    EXPECT_NEAR(std::fabs(ToyZ()), 180.0f, 1e-3f);
    EXPECT_TRUE(second->IsInteractive);
    // And back on, the next flip sounds.
    settings->SetIsSoundOn(true);
    TapToy();
    EXPECT_EQ(FlipSounds(), 1);
}

/// A look button's component with textures of its own.
SquishyUI& MakeLook(const char* name) {
    SquishyUI& ui = GameObject::Create(name).AddComponent<SquishyUI>();
    ui._tex2D_Squishy_1 = std::make_shared<Texture>(4, 4, Color::Hex(0xFF0000));
    ui._tex2D_Squishy_2 = std::make_shared<Texture>(4, 4, Color::Hex(0x0000FF));
    ui._tex2D_Squishy_Normal_1 = std::make_shared<Texture>(4, 4, Color(0.6f, 0.5f, 1.0f));
    ui._tex2D_Squishy_Normal_2 = std::make_shared<Texture>(4, 4, Color(0.4f, 0.5f, 1.0f));
    return ui;
}

void ExpectDressed(const ReversibleSquishy& toy, const SquishyUI& ui) {
    EXPECT_EQ(toy.ma_Squishy_1->mainTexture(), ui._tex2D_Squishy_1);
    EXPECT_EQ(toy.ma_Squishy_2->mainTexture(), ui._tex2D_Squishy_2);
    EXPECT_EQ(toy.ma_Squishy_1->GetTexture("_BumpMap"), ui._tex2D_Squishy_Normal_1);
    EXPECT_EQ(toy.ma_Squishy_2->GetTexture("_BumpMap"), ui._tex2D_Squishy_Normal_2);
}

TEST_F(SquishyTest, ALookChangeDuringAFlipShowsAtOnceAndLeavesTheFlipAsItWas) {
    // The same flip twice, once with two look changes in the middle: every frame matches.
    std::vector<std::vector<float>> runs;
    bool fresh = true;
    for (bool change : {false, true}) {
        Restart(fresh);
        Build();
        SquishyUI& red = MakeLook("Red");
        SquishyUI& other = MakeLook("Other");
        TapToy();
        std::vector<float> track;
        for (int f = 0; f < kFlipFrames; ++f) {
            if (change && (f == 5 || f == 17)) {
                SquishyUI& ui = f == 5 ? red : other;
                toy->OnChangeMaterial(&ui);
                ExpectDressed(*toy, ui);  // before any further frame
                EXPECT_TRUE(toy->isChange);
            }
            Step();
            track.insert(track.end(), {ToyZ(), toy->transform().position().y, first->transform().localScale().x,
                                       second->transform().localPosition().y});
        }
        EXPECT_FALSE(toy->isChange);
        if (change) ExpectDressed(*toy, other);
        runs.push_back(track);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(SquishyTest, EveryRendererOfAFigureMaterialShowsTheNewLook) {
    Build();
    GameObject& twin = GameObject::Create("Twin");
    twin.AddComponent<MeshRenderer>().SetSharedMaterial(toy->ma_Squishy_1);
    SquishyUI& ui = MakeLook("Look");
    toy->OnChangeMaterial(&ui);
    EXPECT_EQ(twin.GetComponent<MeshRenderer>()->sharedMaterial()->mainTexture(), ui._tex2D_Squishy_1);
}

TEST_F(SquishyTest, ALookChangeWithoutItsButtonOrMaterialsWarnsAndGoesOn) {
    Build();
    auto before = toy->ma_Squishy_1->mainTexture();
    toy->OnChangeMaterial(nullptr);
    EXPECT_EQ(toy->ma_Squishy_1->mainTexture(), before);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    // With one material missing the other still changes.
    SquishyUI& ui = MakeLook("Look");
    toy->ma_Squishy_2 = nullptr;
    toy->OnChangeMaterial(&ui);
    EXPECT_EQ(toy->ma_Squishy_1->mainTexture(), ui._tex2D_Squishy_1);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

TEST_F(SquishyTest, WithoutACameraTapsWarnOnceAndNothingFlips) {
    Build();
    toy->_mainCamera = nullptr;
    TapToy();
    TapToy();
    EXPECT_FALSE(toy->isChange);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// A figure swapped again while its swap runs ends where the second swap sends it.
TEST_F(SquishyTest, ASecondSwapReplacesTheOneRunning) {
    Build();
    first->OnEnter();
    Step(10);
    first->OnEnter();
    Step(kFlipFrames + 5);
    ExpectState(*first, {true, kShown, kHeight});
}

TEST_F(SquishyTest, WithoutABodyOrHopTheToyTurnsInPlace) {
    Build(false);
    TapToy();
    Step(10);
    EXPECT_NEAR(toy->transform().position().y, 0.0f, 1e-6f);
    Step(kFlipFrames);
    EXPECT_NEAR(std::fabs(ToyZ()), 180.0f, 1e-3f);
}

// The shipped scene: a tap on the toy flips it with its sound; four look buttons show their
// swatches, and one picked mid-flip dresses both figures at once with its colours and relief
// and takes the ring, while the flip runs on.
TEST_F(SquishyTest, SceneWiresTheToy) {
    BuildSquishyScene(SceneManager::GetActiveScene());
    Step();
    Jobs::WaitIdle();
    Step();
    toy = FindObjectOfType<ReversibleSquishy>();
    ASSERT_TRUE(toy && toy->ma_Squishy_1 && toy->ma_Squishy_2);
    ASSERT_EQ(toy->squishies.size(), 2u);
    EXPECT_TRUE(toy->squishies[0]->IsInteractive);
    EXPECT_FALSE(toy->squishies[1]->IsInteractive);
    ASSERT_TRUE(toy->ma_Squishy_1->mainTexture()) << "the first look dresses the toy";
    EXPECT_TRUE(toy->ma_Squishy_1->GetTexture("_BumpMap")->isNormalMap);

    std::vector<Button*> buttons;
    for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
        for (Button* b : root->GetComponentsInChildren<Button>()) buttons.push_back(b);
    ASSERT_GE(buttons.size(), 4u);
    for (Button* b : buttons) {
        EXPECT_TRUE(b->interactable);
        EXPECT_TRUE(b->GetComponent<Image>()->sprite.texture) << "every button shows its look";
        EXPECT_TRUE(b->GetComponent<SquishyUI>());
    }

    TapAt(Screen(toy->transform().position()));
    EXPECT_TRUE(toy->isChange);
    EXPECT_EQ(FlipSounds(), 1);
    Step(5);
    Tap(buttons[2]->gameObject());
    const SquishyUI& third = *buttons[2]->GetComponent<SquishyUI>();
    ExpectDressed(*toy, third);
    EXPECT_NE(third._tex2D_Squishy_1, third._tex2D_Squishy_2) << "each face has its own picture";
    EXPECT_EQ(FindObjectOfType<ButtonBar>()->selected(), 2);
    EXPECT_TRUE(toy->isChange);
    EXPECT_EQ(FlipSounds(), 1) << "a button tap does not reach the toy";
    Step(kFlipFrames);
    EXPECT_FALSE(toy->isChange);
    EXPECT_TRUE(toy->squishies[1]->IsInteractive);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

}  // namespace
}  // namespace fb
