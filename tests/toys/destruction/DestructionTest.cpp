/*
 * Plays taps and drags into a DestructionController and checks what follows in the scene. The
 * fixture builds a small world of inactive templates and hands them to the controller, which
 * clones a structure at start and a ball per shot. Each test then feeds finger events through
 * Input, steps frames so the controller sees them, and reads back its fields, the ball clones, the
 * pivot's yaw and the captured traces and warnings. Waits are written as frame counts, 60 to the
 * second, so a changed flight or cool-down time means new counts here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "kits/destruction/DestructionBody.h"
#include "kits/destruction/Structure.h"
#include "support/ShellFixture.h"
#include "toys/destruction/DestructionArt.h"
#include "toys/destruction/DestructionController.h"

namespace fb {
namespace {

using Destruction::Fragment;
using Destruction::Structure;
using Game_20::DestructionController;
using Game_20::DestructionVoice;

// Layer index given to the blocks. The controller takes it as a bit mask, 1 << 9 = 512, so a shot
// is aimed at blocks and not at whatever else the ray meets.
constexpr int kAim = 9;

/// The shooter 8 units in front of a block on the aimable layer, a camera on a pivot behind it,
/// two one-block structure templates and a ball template.
class DestructionTest : public test::ShellTest {
protected:
    // The order matters: templates and ball are finished and switched off before the controller
    // receives them, and the closing Step runs its start-up, so every test begins with one
    // structure already standing. One test also calls this by hand to get a fresh world for each
    // case.
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        GameObject& floor = GameObject::Create("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});

        // Camera and shooter both hang under this pivot, so turning it swings them together and
        // shots keep following the view. It stays at the origin, which makes the children's world
        // and local positions the same until a drag turns it.
        GameObject& pivot = GameObject::Create("Pivot");
        GameObject& cam = GameObject::Create("Camera", &pivot.transform());
        cam.transform().SetPosition({0, 1, -10});
        camera = &cam.AddComponent<Camera>();
        camera->fieldOfView = 40;

        std::vector<Ref<GameObject>> templates;
        // Two templates with the same block, so aiming works alike whichever one the controller
        // picks.
        for (const char* name : {"First", "Second"}) {
            GameObject& root = GameObject::Create(name);
            root.AddComponent<Structure>();
            GameObject& block = GameObject::Create("Block", &root.transform());
            block.layer = kAim;
            block.transform().SetPosition({0, 1, 0});
            block.AddComponent<BoxCollider>().SetSize({2, 2, 2});
            // Held in place, so every shot meets it where the test aims.
            block.AddComponent<Rigidbody>().SetIsKinematic(true);
            block.AddComponentWith<Fragment>([](Fragment& f) { f.size = {2, 2, 2}; });
            // Glued only once the block has its collider, body and Fragment, then switched off so
            // that the template itself takes no part in the scene.
            Structure::Glue(root);
            root.SetActive(false);
            templates.emplace_back(&root);
        }
        // Also a template: shots use clones named "Ball(Clone)", which is how Balls() tells them
        // from this one.
        GameObject& ball = GameObject::Create("Ball");
        ball.AddComponent<SphereCollider>().SetRadius(0.2f);
        ball.AddComponent<Rigidbody>();
        ball.AddComponent<Destruction::DestructionBody>();
        ball.SetActive(false);

        GameObject& shooter = GameObject::Create("Shooter", &pivot.transform());
        shooter.transform().SetPosition({0, 1, -8});
        // With playOnAwake off the source adds no sound of its own, so the tap test can expect
        // exactly one sound trace from the shot.
        AudioSource& audio = shooter.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        shooter.AddComponentWith<DestructionVoice>([&](DestructionVoice& v) {
            v.audioSource = &audio;
            v.clipShot = Synth::Make(Game_20::DestructionArt::kShot);
        });
        controller = &shooter.AddComponentWith<DestructionController>([&](DestructionController& c) {
            c.dameInput = 400;
            c._rangeCheck = 50;
            c._layerCheck = 1 << kAim;
            c.speedRotate = 10;
            c._mainCamera = camera;
            c.m_listDestroy = templates;
            c._bulletObj = &ball;
        });
        Step();
    }
    // Screen point of the centre of the block's front face: the block is 2 deep around z = 0, so
    // that face lies at z = -1. The result depends on the pivot's current yaw.
    Vector2 OnBlock() const {
        const Vector3 p = camera->WorldToScreenPoint({0, 1, -1});
        return {p.x, p.y};
    }
    // Same depth as the front face but at x = 4.5, well outside the block's half width of 1, so a
    // press here meets no structure.
    Vector2 BesideBlock() const {
        const Vector3 p = camera->WorldToScreenPoint({4.5f, 1, -1});
        return {p.x, p.y};
    }
    // Takes two frames, one for the press and one for the release. Tests that count frames have to
    // add these two.
    void Press(Vector2 at) {
        Input::FingerDown(0, at);
        Step();
        Input::FingerUp(0, at);
        Step();
    }
    // Moves in equal parts and releases where the last move ended, so the whole travel is dx. It
    // calls Engine::Frame itself because the frame time is a parameter. The product dx * i is a
    // float, so dividing by frames does not truncate.
    void Drag(Vector2 from, float dx, int frames, double dt = 1.0 / 60.0) {
        Input::FingerDown(0, from);
        Engine::Frame(dt);
        for (int i = 1; i <= frames; ++i) {
            Input::FingerMove(0, {from.x + dx * i / frames, from.y});
            Engine::Frame(dt);
        }
        Input::FingerUp(0, {from.x + dx, from.y});
        Engine::Frame(dt);
    }
    // Unity-style angle that wraps at 360, so a turn to the left from 0 reads as a large positive
    // number.
    float PivotYaw() const { return controller->_parentCamera->eulerAngles().y; }
    /// The clones of the ball, flying or pooled.
    static std::vector<Destruction::DestructionBody*> Balls() {
        std::vector<Destruction::DestructionBody*> out;
        // Searches from the scene's roots with inactive objects included; without that flag pooled
        // balls would drop out and the clone counts would shrink.
        for (GameObject* root : SceneManager::GetActiveScene().rootObjects())
            for (auto* b : root->GetComponentsInChildren<Destruction::DestructionBody>(true))
                if (b->name() == "Ball(Clone)") out.push_back(b);
        return out;
    }
    static int BallsInScene() { return static_cast<int>(Balls().size()); }

    Camera* camera = nullptr;
    DestructionController* controller = nullptr;
};

// Either template may be chosen, so both names pass. The "(Clone)" ending shows that an instance
// was put up and the template was left alone.
TEST_F(DestructionTest, StartTakesTheCamerasParentAndPutsUpOneStructure) {
    ASSERT_TRUE(controller->_parentCamera);
    EXPECT_EQ(controller->_parentCamera->gameObject().name, "Pivot");
    ASSERT_TRUE(controller->_currentInstance);
    const std::string name = controller->_currentInstance->name;
    EXPECT_TRUE(name == "First(Clone)" || name == "Second(Clone)") << name;
    EXPECT_TRUE(controller->_currentInstance->activeSelf());
}

TEST_F(DestructionTest, ATapOnTheStructureFiresABallTowardIt) {
    Press(OnBlock());
    EXPECT_TRUE(controller->isShoot);
    EXPECT_EQ(BallsInScene(), 1);
    auto balls = Balls();
    ASSERT_EQ(balls.size(), 1u);
    Rigidbody* rb = balls[0]->physicsData();
    // Straight ahead, at the force over one step: 400 N × 0.02 s on 1 kg.
    EXPECT_GT(rb->velocity().z, 6.0f);
    EXPECT_LT(std::fabs(rb->velocity().x), 0.5f);
    EXPECT_EQ(Trace::OfKind("sound").size(), 1u);
    EXPECT_EQ(Trace::OfKind("vibrate").size(), 1u);
}

// The cool-down runs from the latest shot. With shots at 0 and 36, a reset at frame 80 comes 44
// frames (0.73 s) after the second and is refused, though 1.33 s have passed since the first; at
// frame 110 it is 74 frames (1.23 s) and goes through.
TEST_F(DestructionTest, ResetWorksOnlyAfterAShotAndOneSecondOfQuiet) {
    struct Case {
        const char* name;
        std::vector<int> shotFrames;  // frames from now at which a ball is fired
        int resetFrame;
        bool replaced;
    };
    const Case cases[] = {
        {"no shot yet", {}, 90, false},
        {"during the cool-down", {0}, 40, false},
        {"after the cool-down", {0}, 70, true},
        {"a second shot restarts it", {0, 36}, 80, false},
        {"and it passes after the second", {0, 36}, 110, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world for each case, so no shot, cool-down or replaced structure carries
        // over to the next row.
        TearDown();
        SetUp();
        // A Ref turns false once its object is destroyed, which lets the check below see that the
        // old structure is gone.
        Ref<GameObject> before = controller->_currentInstance;
        int frame = 0;
        for (int shot : c.shotFrames) {
            Step(shot - frame);
            Press(OnBlock());
            // Press has used two frames itself. For shots at 0 and 36 the next wait is 36 - 2 = 34
            // frames, so the second shot falls on frame 36.
            frame = shot + 2;
        }
        Step(c.resetFrame - frame);
        controller->OnClickReset();
        Step();
        EXPECT_EQ(!before, c.replaced) << "the old structure is destroyed when replaced";
        ASSERT_TRUE(controller->_currentInstance);
        EXPECT_EQ(controller->_currentInstance.get() != before.get(), c.replaced);
        // A successful reset clears isShoot; a refused one leaves it as the shots set it, which is
        // false when there were none.
        EXPECT_EQ(controller->isShoot, !c.replaced && !c.shotFrames.empty());
    }
}

TEST_F(DestructionTest, BallsReturnToThePoolAfterTheirFlightAndAreReusedFirstInFirstOut) {
    std::vector<Ref<GameObject>> fired;
    // Each round takes 2 + 4 = 6 frames, so all three shots fall within 18 frames, before the
    // first ball's second of flight is over and the pool could supply one.
    for (int i = 0; i < 3; ++i) {
        Press(OnBlock());
        Step(4);
    }
    EXPECT_EQ(BallsInScene(), 3) << "an empty pool clones a ball per shot";
    EXPECT_TRUE(controller->pools.empty());
    // 1 s of flight and 0.25 s of shrinking after the last shot.
    Step(80);
    ASSERT_EQ(controller->pools.size(), 3u);
    for (const Ref<GameObject>& b : controller->pools) {
        EXPECT_FALSE(b->activeSelf());
        EXPECT_TRUE(b->transform().localScale() == Vector3::one()) << "the scale is restored";
    }
    // Kept before the next shot, because taking the front ball moves the others up in the list.
    Ref<GameObject> first = controller->pools[0], second = controller->pools[1];
    Press(OnBlock());
    EXPECT_EQ(BallsInScene(), 3) << "a pooled ball is reused before a new one is cloned";
    EXPECT_TRUE(first->activeSelf());
    ASSERT_EQ(controller->pools.size(), 2u);
    EXPECT_EQ(controller->pools[0].get(), second.get());
    // Reused from the shooter, at rest before the push: it flies like a new one.
    EXPECT_GT(first->GetComponent<Rigidbody>()->velocity().z, 6.0f);
    Step(80);
    ASSERT_EQ(controller->pools.size(), 3u);
    EXPECT_EQ(controller->pools[2].get(), first.get()) << "it queues up behind the others";
}

TEST_F(DestructionTest, ADragBesideTheStructureSwingsTheCameraOneOnItDoesNot) {
    const float start = PivotYaw();
    // Decided at the press: one that lands on the structure fires, and the finger's later movement
    // is not used for turning.
    Drag(OnBlock(), 200, 20);
    EXPECT_NEAR(PivotYaw(), start, 1e-3f) << "the press fired a ball; the drag turns nothing";
    Drag(BesideBlock(), -200, 20);
    // 200 px × 1/60 s × 10 degrees per pixel-second, leftwards.
    float turned = PivotYaw() - start;
    // The expected turn is -33.3 degrees, which reads as about 326.7; taking off 360 brings the
    // sign back.
    if (turned > 180) turned -= 360;
    EXPECT_NEAR(turned, -200 * (1.0f / 60) * 10, 0.2f);
    EXPECT_FALSE(controller->isRotate);
}

TEST_F(DestructionTest, TheSwingScalesWithFrameTime) {
    // The same drag at twice the frame rate turns the camera half as far.
    float turned[2];
    const double rates[] = {1.0 / 60, 1.0 / 120};
    for (int k = 0; k < 2; ++k) {
        // Both drags start from yaw 0. The camera turns with the pivot, so without this
        // BesideBlock() would give another screen point for the second drag. The turns, 20 and 10
        // degrees, stay far from the wrap at 360.
        controller->_parentCamera->SetRotation(Quaternion::identity());
        Drag(BesideBlock(), 120, 12, rates[k]);
        turned[k] = PivotYaw();
    }
    EXPECT_NEAR(turned[0], 120 * (1.0f / 60) * 10, 0.2f);
    EXPECT_NEAR(turned[1], turned[0] * 0.5f, 0.2f);
}

TEST_F(DestructionTest, APressOnAButtonNeitherFiresNorSwings) {
    // A button over the middle of the screen, where the block is.
    GameObject& canvas = CreateCanvasObject("Canvas");
    GameObject& face = CreateUIObject("Button", &canvas.transform());
    face.GetComponent<RectTransform>()->SetSizeDelta({600, 600});
    face.AddComponent<Image>();
    bool clicked = false;
    face.AddComponent<Button>().onClick.AddListener([&] { clicked = true; });
    Step();
    const float start = PivotYaw();
    const Vector2 at{Screen::width() * 0.5f, Screen::height() * 0.5f};
    Drag(at, 100, 10);
    EXPECT_EQ(BallsInScene(), 0);
    EXPECT_FALSE(controller->isShoot);
    EXPECT_NEAR(PivotYaw(), start, 1e-3f);
    Press(at);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(BallsInScene(), 0);
}

TEST_F(DestructionTest, WithoutTemplatesOrBallItWarnsAndGoesOn) {
    controller->m_listDestroy.clear();
    controller->_bulletObj = nullptr;
    Press(OnBlock());
    EXPECT_FALSE(controller->isShoot) << "no ball, no shot";
    // Without a ball no shot can set these, so the test sets them by hand to let the reset go
    // ahead. It then removes the old structure and, with no templates, puts up none.
    controller->isShoot = true;
    controller->timeClick = -1;
    controller->OnClickReset();
    Step();
    EXPECT_FALSE(controller->_currentInstance);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

}  // namespace
}  // namespace fb
