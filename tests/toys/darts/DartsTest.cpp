#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "support/ShellFixture.h"
#include "toys/darts/Dart.h"
#include "toys/darts/DartController.h"
#include "toys/darts/DartsArt.h"
#include "toys/darts/StuckDarts.h"

namespace fb {
namespace {

using Game_3::Dart;
using Game_3::DartController;
using Game_3::StuckDarts;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kHeight = 960.0f;
// Swipes start here (pixels, origin bottom left).
constexpr Vector2 kPress{270.0f, 200.0f};

/// The nose direction after the launch turns of a dart that starts straight ahead: yaw degrees
/// about world y, then tilt degrees about world x (positive lowers the nose).
Vector3 Nose(float yawDeg, float tiltDeg) {
    const float y = yawDeg * Mathf::Deg2Rad, t = tiltDeg * Mathf::Deg2Rad;
    return {std::sin(y), -std::cos(y) * std::sin(t), std::cos(y) * std::cos(t)};
}

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

/// The dart's flight values.
struct Flight {
    float speedRotate = 0, increaseSpeed = 0, speedMovement = 0, mass = 1;
};

/// One dart at the origin pointing along +z, a controller with readable numbers: at 60 fps the
/// force equals the swipe's height in pixels (speed 60), clamped to [100, 400]; a long upward swipe
/// turns the nose by -2 degrees per unit of h.
class DartsTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        Physics::Install();
        Screen::SetSize(540, static_cast<int>(kHeight));
    }

    /// With the default (zero) flight the dart keeps its launch pose, so the aim can be read.
    void Build(Flight f = {}) {
        GameObject& dartObj = GameObject::Create("Dart");
        body = &dartObj.AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetMass(f.mass);
        body->SetIsKinematic(true);
        GameObject& sound = GameObject::Create("Sound");
        auto& audio = sound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        controller = &sound.AddComponentWith<DartController>([&](DartController& c) {
            c.dartTransform = &dartObj.transform();
            c.audioSource = &audio;
            c.clipDart = Synth::Make(Game_3::DartsArt::kThunk);
            c.posStart = {0, 0, 0};
            c.eulerStart = {0, 0, 0};
            c.speed = 60.0f;
            c.minForce = 100.0f;
            c.maxForce = 400.0f;
            c.speedRotateX = -2.0f;
        });
        dart = &dartObj.AddComponentWith<Dart>([&](Dart& d) {
            d.dartController = controller;
            d.speedRotate = f.speedRotate;
            d._increaseSpeed = f.increaseSpeed;
            d.speedMovement = f.speedMovement;
        });
        Step();
    }

    /// Presses, moves and releases finger 0, one frame each, ending `delta` pixels from the press.
    void Swipe(Vector2 delta) {
        Input::FingerDown(0, kPress);
        Step();
        Input::FingerMove(0, kPress + delta * 0.5f);
        Step();
        Input::FingerUp(0, kPress + delta);
        Step();
    }
    /// Steps until the dart sticks, at most `frames` frames; the frames it took.
    int FlyUntilStuck(int frames = 600) {
        for (int i = 1; i <= frames; ++i) {
            Step();
            if (dart->IsGroundDetect) return i;
        }
        return -1;
    }
    Vector3 Position() const { return dart->transform().position(); }
    Vector3 Forward() const { return dart->transform().forward(); }
    static int OneShots() {
        int n = 0;
        for (const auto& e : Trace::OfKind("sound")) n += e["action"] == "one_shot";
        return n;
    }

    DartController* controller = nullptr;
    Dart* dart = nullptr;
    Rigidbody* body = nullptr;
};

struct SwipeCase {
    const char* name;
    Vector2 delta;  // release minus press, pixels
    float yaw;      // expected turn about world y, degrees
    float tilt;     // expected turn about world x, degrees
    float force;
};

// The swipe rules at their limits. h = dy * 4.5 / 960 lifts the nose from dy = 213.3 px on.
TEST_F(DartsTest, SwipeSetsSlantLiftAndForceWithinTheirLimits) {
    const float tan10 = std::tan(10.0f * Mathf::Deg2Rad);
    const SwipeCase cases[] = {
        {"weak straight swipe: no lift, its own force", {0, 150}, 0, 0, 150},
        {"just short of 2/9 of the screen: no lift", {0, 213}, 0, 0, 213},
        {"a third of the screen: lifted by h = 1.5", {0, 320}, 0, -3.0f, 320},
        {"strong swipe: force capped, lifted by h = 3.75", {0, 800}, 0, -7.5f, 400},
        {"zero-length swipe: straight, least force", {0, 0}, 0, 0, 100},
        {"slanted 10 degrees right", {200 * tan10, 200}, 10.0f, 0, 200},
        {"slanted 45 degrees right: capped at 15", {200, 200}, 15.0f, 0, 200},
        {"slanted 45 degrees left: capped at -15", {-200, 200}, -15.0f, 0, 200},
        {"sideways: capped slant, least force", {300, 0}, 15.0f, 0, 100},
        {"long swipe slanted left: slant, lift and cap together",
         {-100, 500},
         -11.3099f,
         -2.0f * 500 * 4.5f / kHeight,
         400},
        {"downward swipe at rest: thrown, slant capped to the right", {0, -300}, 15.0f, 0, 300},
        {"downward swipe to the left at rest", {-50, -300}, -15.0f, 0, 300},
    };
    Build();
    for (const SwipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller->isFly = false;
        Swipe(c.delta);
        EXPECT_NEAR(controller->rangeInput.x, c.delta.x, 1e-3f);
        EXPECT_NEAR(controller->rangeInput.y, c.delta.y, 1e-3f);
        EXPECT_TRUE(controller->isFly);
        EXPECT_TRUE(dart->isDrag);
        EXPECT_FALSE(dart->IsGroundDetect);
        EXPECT_NEAR(dart->_currentForce, c.force, 1e-2f);
        ExpectNear(Forward(), Nose(c.yaw, c.tilt));
        ExpectNear(Position(), {0, 0, 0});
    }
}

// However long or short the swipe, the force stays in [minForce, maxForce]; a scene that sets
// them the wrong way round gets maxForce instead of undefined order.
TEST_F(DartsTest, ForceNeverLeavesItsRange) {
    Build();
    for (float dy : {0.0f, 1.0f, 99.0f, 100.0f, 250.0f, 400.0f, 401.0f, 5000.0f, -5000.0f}) {
        SCOPED_TRACE(dy);
        controller->isFly = false;
        controller->rangeInput = {0, dy, 0};
        controller->OnDrag_Dart();
        EXPECT_GE(dart->_currentForce, 100.0f);
        EXPECT_LE(dart->_currentForce, 400.0f);
    }
    controller->minForce = 500.0f;
    controller->isFly = false;
    controller->rangeInput = {0, 50, 0};
    controller->OnDrag_Dart();
    EXPECT_FLOAT_EQ(dart->_currentForce, 400.0f);
}

// During a flight a downward swipe is ignored; an upward one, or a tap, puts the dart back at its
// start and throws again (a tap straight, with the least force).
TEST_F(DartsTest, DuringAFlightDownwardSwipesAreIgnoredAndOthersThrowAgain) {
    Build({.speedRotate = 10, .increaseSpeed = 0, .speedMovement = 0.001f});
    Swipe({60, 300});
    Step(20);
    // Frozen in the air from here, so what the swipes do to it can be read.
    dart->speedMovement = 0.0f;
    dart->speedRotate = 0.0f;
    const Vector3 flying = Position();
    const Vector3 nose = Forward();
    ASSERT_TRUE(controller->isFly);
    ASSERT_GT(flying.z, 0.0f);

    Input::FingerDown(0, kPress);
    Step();
    Input::FingerUp(0, kPress + Vector2{0, -200});
    Step();
    EXPECT_EQ(Position(), flying) << "a downward swipe reset the flying dart";
    ExpectNear(Forward(), nose);
    EXPECT_FLOAT_EQ(dart->_currentForce, 300.0f);

    Input::FingerDown(0, kPress);
    Step();
    Input::FingerUp(0, kPress);
    Step();
    ExpectNear(Position(), {0, 0, 0});
    ExpectNear(Forward(), Nose(0, 0));
    EXPECT_FLOAT_EQ(dart->_currentForce, 100.0f);
    EXPECT_TRUE(controller->isFly);
}

// Each flying frame the nose dips by speedRotate x frame time x mass about world x, the dart steps
// along its new nose by speedMovement x force (per frame), and the force falls by frame time x
// _increaseSpeed.
TEST_F(DartsTest, FlightDipsTheNoseAndStepsAlongIt) {
    Build({.speedRotate = 30, .increaseSpeed = 6, .speedMovement = 0.01f, .mass = 2});
    controller->rangeInput = {0, 200, 0};
    controller->OnDrag_Dart();
    ASSERT_FLOAT_EQ(dart->_currentForce, 200.0f);
    float pitch = 0.0f, force = 200.0f;
    Vector3 expected{0, 0, 0};
    for (int frame = 1; frame <= 5; ++frame) {
        SCOPED_TRACE(frame);
        Step();
        pitch += 30.0f * kDt * 2.0f;
        expected = expected + Nose(0, pitch) * (0.01f * force);
        force -= kDt * 6.0f;
        ExpectNear(Forward(), Nose(0, pitch));
        ExpectNear(Position(), expected, 1e-3f);
        EXPECT_NEAR(dart->_currentForce, force, 1e-3f);
    }
}

// A flight that never reaches the board runs its force below zero and then moves backwards along
// its nose; it stays in the air until the next accepted swipe.
TEST_F(DartsTest, SpentForceDrivesTheDartBackwards) {
    Build({.speedRotate = 0, .increaseSpeed = 600, .speedMovement = 0.01f});
    controller->rangeInput = {0, 100, 0};
    controller->OnDrag_Dart();
    Step(15);  // 100 - 15 x 10: force -50
    ASSERT_LT(dart->_currentForce, 0.0f);
    const float z = Position().z;
    Step();
    EXPECT_LT(Position().z, z);
    EXPECT_TRUE(controller->isFly);
    EXPECT_TRUE(dart->isDrag);
    EXPECT_FALSE(dart->IsGroundDetect);
}

struct Settings {
    const char* name;
    bool sound, vibration;
};

// Reaching depth 46.6 the dart stops exactly there, sticks (kinematic, no longer flying) and stays;
// the hit plays the clip once and buzzes once, each only when its setting allows.
TEST_F(DartsTest, DartSticksAtTheBoardWithSoundAndVibrationAsSet) {
    const Settings table[] = {{"both on", true, true},
                              {"sound off", false, true},
                              {"vibration off", true, false},
                              {"both off", false, false}};
    Build({.speedRotate = 12, .increaseSpeed = 3, .speedMovement = 0.2f});
    for (const Settings& s : table) {
        SCOPED_TRACE(s.name);
        settings->SetIsSoundOn(s.sound);
        settings->SetIsVibration(s.vibration);
        Trace::ClearCaptured();
        controller->isFly = false;
        controller->rangeInput = {0, 8, 0};  // force 8: a flight of about half a second
        controller->minForce = 4.0f;
        controller->OnDrag_Dart();
        const int frames = FlyUntilStuck();
        ASSERT_GT(frames, 0) << "the dart never reached the board";
        const Vector3 stuck = Position();
        EXPECT_FLOAT_EQ(stuck.z, Dart::kBoardDepth);
        EXPECT_LT(stuck.y, 0.0f) << "the arc should have brought the dart down";
        EXPECT_FALSE(controller->isFly);
        EXPECT_FALSE(controller->IsFly());
        EXPECT_FALSE(dart->isDrag);
        EXPECT_TRUE(body->isKinematic());
        Step(30);
        EXPECT_EQ(Position(), stuck);
        EXPECT_EQ(OneShots(), s.sound ? 1 : 0);
        EXPECT_EQ(Trace::OfKind("vibrate").size(), s.vibration ? 1u : 0u);
    }
}

// The next swipe after a hit takes the dart out of the board: back at its start pose, moving again
// (not kinematic, no velocity), flying.
TEST_F(DartsTest, NextSwipeResetsAStuckDart) {
    Build({.speedRotate = 12, .increaseSpeed = 3, .speedMovement = 0.2f});
    controller->posStart = {0.5f, -1.0f, 2.0f};
    controller->eulerStart = {-5.0f, 0.0f, 0.0f};
    controller->rangeInput = {0, 8, 0};
    controller->minForce = 4.0f;
    controller->OnDrag_Dart();
    ASSERT_GT(FlyUntilStuck(), 0);
    ASSERT_TRUE(dart->IsGroundDetect);

    controller->rangeInput = {0, 5, 0};
    controller->OnDrag_Dart();
    ExpectNear(Position(), {0.5f, -1.0f, 2.0f});
    ExpectNear(Forward(), Nose(0, -5.0f));
    EXPECT_FALSE(dart->IsGroundDetect);
    EXPECT_TRUE(dart->isDrag);
    EXPECT_TRUE(controller->isFly);
    EXPECT_FALSE(body->isKinematic());
    ExpectNear(body->velocity(), Vector3::zero());
    EXPECT_GT(FlyUntilStuck(), 0);
}

// Without a screen height the lift has no share to take: the throw goes on without it and says so
// once.
TEST_F(DartsTest, MissingScreenHeightSkipsTheLiftWithOneWarning) {
    Build();
    controller->currentHeight = 0.0f;
    for (int i = 0; i < 2; ++i) {
        controller->isFly = false;
        controller->rangeInput = {0, 700, 0};
        controller->OnDrag_Dart();
        ExpectNear(Forward(), Nose(0, 0));
        EXPECT_TRUE(std::isfinite(dart->transform().rotation().w));
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// A stuck dart that the next throw takes back leaves a copy where it stuck; the copies fill up,
// then the oldest moves to the newest spot. A throw during a flight leaves nothing.
TEST_F(DartsTest, ThrowsLeaveCopiesOfStuckDartsInTheBoard) {
    Build({.speedRotate = 12, .increaseSpeed = 3, .speedMovement = 0.2f});
    GameObject& model = GameObject::Create("Model", &dart->transform());
    GameObject& a = GameObject::Create("CopyA");
    GameObject& b = GameObject::Create("CopyB");
    a.SetActive(false);
    b.SetActive(false);
    ParticleSystem& dust = GameObject::Create("Dust").AddComponent<ParticleSystem>();
    StuckDarts& stuck = controller->gameObject().AddComponentWith<StuckDarts>([&](StuckDarts& s) {
        s.dart = dart;
        s.model = &model.transform();
        s.copies = {&a.transform(), &b.transform()};
        s.dust = &dust;
    });
    controller->minForce = 4.0f;
    const float slants[] = {-40, 0, 40};
    Vector3 spots[3];
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        controller->rangeInput = {slants[i], 8, 0};
        controller->OnDrag_Dart();
        ASSERT_GT(FlyUntilStuck(), 0);
        spots[i] = Position();
    }
    // The third dart is still the live one: two throws have taken a dart back so far. Each hit
    // puffed dust at its tip, just off the board.
    EXPECT_EQ(stuck.placed(), 2);
    EXPECT_EQ(dust.playCount(), 3);
    EXPECT_NEAR(dust.transform().position().x, spots[2].x, 1e-4f);
    EXPECT_LT(dust.transform().position().z, Dart::kBoardDepth);
    EXPECT_EQ(a.transform().position(), spots[0]);
    EXPECT_EQ(b.transform().position(), spots[1]);

    controller->rangeInput = {0, 8, 0};
    controller->OnDrag_Dart();
    Step();
    EXPECT_EQ(stuck.placed(), 2);
    EXPECT_EQ(a.transform().position(), spots[2]) << "the oldest copy should move to the newest spot";
    EXPECT_EQ(b.transform().position(), spots[1]);

    // Thrown again before it lands: no copy moves.
    controller->OnDrag_Dart();
    Step();
    EXPECT_EQ(a.transform().position(), spots[2]);
    EXPECT_EQ(b.transform().position(), spots[1]);
    EXPECT_TRUE(a.activeSelf() && b.activeSelf());
}

}  // namespace
}  // namespace fb
