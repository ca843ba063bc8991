/*
 * Plays the fidget cube's scene with a simulated finger and checks how the controls, the cube and
 * the recorded sounds and vibrations respond. A test looks a control up by its object name, turns
 * the cube until that control's face looks at the camera, and projects a world point to the screen
 * to know where to press. The finger helpers each run one frame after their input, so those frames
 * count towards the timings the tests rely on. Sounds and vibrations are read from the captured
 * trace, which has to be cleared before the part being counted; switch states, wheel angle and
 * cube rotation carry over between the passes of a loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/fidget_cube/FidgetCubeScene.h"
#include "toys/fidget_cube/Game22_FidgetButtonChange.h"
#include "toys/fidget_cube/Game22_FidgetJoystick.h"
#include "toys/fidget_cube/Game22_FidgetSideCubeController.h"
#include "toys/fidget_cube/Game22_FidgetVibration.h"
#include "toys/fidget_cube/Game22_FigetGear.h"

namespace fb::test {
namespace {

using namespace Game_22;
using Type = Game22_FidgetButtonChange::TypeButton;

class FidgetCubeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"FidgetCube", BuildFidgetCubeScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        // The scene needs frames to load and start before its controller can be asked for.
        Step(2);
        ctrl = Game22_FidgetSideCubeController::Instance();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use ctrl
        // and cube without checking them again.
        ASSERT_NE(ctrl, nullptr);
        cube = ctrl->_fidget.get();
        ASSERT_NE(cube, nullptr);
        // Whatever sounded while the scene started must not count in a test.
        Trace::ClearCaptured();
    }
    void TearDown() override {
        // A test may end with its finger still down, as the one about a lost release does; the
        // reset keeps that touch out of the next test.
        Input::Reset();
        ShellTest::TearDown();
    }

    /// The object of that name somewhere on the cube.
    GameObject& Find(const std::string& name) const {
        GameObject* found = nullptr;
        // Depth-first search with an explicit stack, starting at the cube itself. The child pushed
        // last is visited first, so names should be unique: among equal names the winner need not
        // be the first child.
        std::vector<Transform*> open{cube};
        while (!open.empty() && !found) {
            Transform* t = open.back();
            open.pop_back();
            if (t->gameObject().name == name) found = &t->gameObject();
            for (int i = 0; i < t->childCount(); ++i) open.push_back(&t->GetChild(i));
        }
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    template <class T>
    T& Control(const std::string& name) const {
        T* c = Find(name).GetComponent<T>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    /// The face frame (the cube's child) a control stands on.
    Transform& FaceOf(Transform& t) const {
        // Climbs until the parent is the cube, so `t` must lie somewhere below it. A direct child
        // of the cube is returned as it is.
        Transform* f = &t;
        while (f->parent() != cube) f = f->parent();
        return *f;
    }
    /// Turns the cube so the control's face looks straight at the camera.
    void FaceCamera(Transform& control) {
        const Vector3 toCamera = (Camera::main()->transform().position() - cube->position()).normalized();
        // The turn from the face's forward to the camera direction is in world space, so it is
        // multiplied on the left, after the rotation the cube already has. It fixes only where the
        // face looks, not the roll about that line, so tests work from projected points and not
        // from an assumed screen layout.
        cube->SetRotation(Quaternion::FromToRotation(FaceOf(control).forward(), toCamera) * cube->rotation());
        // Gives the scene a frame with the new pose before a finger is aimed at it.
        Step();
    }

    static Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Down(Vector2 p) {
        Input::FingerDown(0, p);
        Step();
    }
    void Move(Vector2 p) {
        Input::FingerMove(0, p);
        Step();
    }
    void Up(Vector2 p) {
        Input::FingerUp(0, p);
        Step();
    }
    void Tap(Transform& t) {
        // Projected once, before the press, because a pressed control may move; the release then
        // lands on the same point. A tap takes two frames, one for each half.
        const Vector2 p = ScreenOf(t.position());
        Down(p);
        Up(p);
    }

    static std::vector<std::string> OneShots() {
        std::vector<std::string> clips;
        for (const auto& e : Trace::OfKind("sound"))
            if (e["action"] == "one_shot") clips.push_back(e["clip"].get<std::string>());
        return clips;
    }
    static int Actions(const std::string& clip, const std::string& action) {
        int n = 0;
        for (const auto& e : Trace::OfKind("sound")) n += e["clip"] == clip && e["action"] == action;
        return n;
    }
    static size_t Vibrations() { return Trace::OfKind("vibrate").size(); }

    // Both pointers are borrowed from the loaded scene and set anew for each test.
    Game22_FidgetSideCubeController* ctrl = nullptr;
    Transform* cube = nullptr;
};

// ---- Switches and the slider ----

struct FlipCase {
    const char* control;
    Type type;
    // `toB` is heard on arriving at _finishVector, `toA` on arriving back at _startVector.
    const char* toB;
    const char* toA;
};

TEST_F(FidgetCubeTest, SwitchesAndTheSliderFlipEasedAndIgnorePressesDuringAFlip) {
    // The slider has no second clip: its detent sounds both ways.
    const FlipCase cases[] = {{"Switch_1", Type::RotateLocal, "fidget_switch_on", "fidget_switch_off"},
                              {"Switch_2", Type::RotateLocal, "fidget_switch_on", "fidget_switch_off"},
                              {"Slider", Type::MoveLocal, "fidget_slider_snap", "fidget_slider_snap"}};
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.control);
        auto& sw = Control<Game22_FidgetButtonChange>(c.control);
        ASSERT_EQ(sw._currentType, c.type);
        FaceCamera(sw.transform());
        // A rotating control is compared by where its forward axis points, since one rotation can
        // be written as several sets of Euler angles. Local values are used, so turning the cube
        // to the camera does not change the pose.
        auto pose = [&] {
            return c.type == Type::RotateLocal ? sw.transform().localRotation() * Vector3::forward()
                                               : sw.transform().localPosition();
        };
        auto poseOf = [&](Vector3 v) {
            // Brings the stored start and finish vectors into the same form as `pose`: Euler
            // angles become a direction, a position stays as it is.
            return c.type == Type::RotateLocal ? Quaternion::Euler(v) * Vector3::forward() : v;
        };
        const Vector3 a = poseOf(sw._startVector), b = poseOf(sw._finishVector);
        EXPECT_EQ(pose(), a);
        Trace::ClearCaptured();

        // The press starts the flip; a second press while it runs is ignored and does not queue.
        Tap(sw.transform());
        EXPECT_TRUE(sw.isChangeState);
        // isDefault changes at the press and not on arrival, so it tells where the control is
        // heading. Had the second tap been accepted, it would be true again.
        EXPECT_FALSE(sw.isDefault);
        // Two frames into the flip the control must be strictly between its ends, which rules out
        // a jump.
        const Vector3 mid = pose();
        EXPECT_NE(mid, a);
        EXPECT_NE(mid, b);
        Tap(sw.transform());
        EXPECT_FALSE(sw.isDefault);
        // With the two frames of each tap, 16 frames have passed since the first press, enough for
        // the flip to end.
        Step(12);
        EXPECT_FALSE(sw.isChangeState);
        EXPECT_EQ(pose(), b);
        EXPECT_EQ(OneShots(), std::vector<std::string>{c.toB});
        // Longer than a whole flip, so a queued press would by now have moved the control back and
        // added a second clip.
        Step(20);
        EXPECT_EQ(pose(), b) << "a press during the flip was queued";
        EXPECT_EQ(OneShots().size(), 1u);

        // The next press flips back, with its own clip at the end.
        Trace::ClearCaptured();
        Tap(sw.transform());
        EXPECT_TRUE(sw.isDefault);
        EXPECT_TRUE(OneShots().empty()) << "the clip plays when the flip ends, not at the press";
        Step(12);
        EXPECT_EQ(pose(), a);
        EXPECT_EQ(OneShots(), std::vector<std::string>{c.toA});
    }
}

// ---- Animated buttons ----

TEST_F(FidgetCubeTest, AnimatedButtonCanBePressedAgainAtOnce) {
    auto& button = Control<Game22_FidgetButtonChange>("Button_1");
    ASSERT_EQ(button._currentType, Type::Animation);
    ASSERT_TRUE(button._anim);
    FaceCamera(button.transform());
    Transform& cap = *button.transform().Find("Cap");
    EXPECT_EQ(button._anim->currentState(), "idle");

    Tap(button.transform());
    EXPECT_EQ(button._anim->currentState(), "press");
    EXPECT_LT(cap.localPosition().z, -0.01f) << "the cap goes in";
    Step(2);
    // Taken about four frames after the press. The second tap adds only two frames from its own
    // press, so a restarted state shows a smaller time, while one that simply played on would show
    // a larger one.
    const float firstTime = button._anim->stateTime();
    // At once again, while the first press still plays: it starts over and clicks again.
    Tap(button.transform());
    EXPECT_EQ(button._anim->currentState(), "press");
    EXPECT_LT(button._anim->stateTime(), firstTime);
    // An animated button leaves the flip's fields alone: isChangeState stays false, so it does not
    // hold off the next press, and isDefault does not toggle.
    EXPECT_FALSE(button.isChangeState);
    EXPECT_TRUE(button.isDefault);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"fidget_button_click", "fidget_button_click"}));
    // Enough frames to play the restarted press out; the cap must then be back at exactly its
    // resting place and size.
    Step(30);
    EXPECT_EQ(button._anim->currentState(), "idle");
    EXPECT_EQ(cap.localPosition(), Vector3::zero());
    EXPECT_EQ(cap.localScale(), Vector3::one());
}

// ---- Joystick ----

TEST_F(FidgetCubeTest, JoystickFollowsTheFingerAndSpringsBackThenVibratesOnce) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        settings->SetIsVibration(vibration);
        auto& stick = Control<Game22_FidgetJoystick>("Joystick");
        FaceCamera(stick.transform());
        // The rest rotation is taken again in each pass, because the second pass begins where the
        // first left the stick. The spring-back check below compares with this field.
        stick.rotationStart = stick.transform().localRotation();
        // A world direction, so it is taken after the cube has been turned; taken earlier, it
        // would include the cube's own turn in the angle.
        const Vector3 rest = stick.transform().forward();
        Trace::ClearCaptured();

        const Vector2 at = ScreenOf(stick.transform().position());
        Down(at);
        EXPECT_TRUE(stick.IsInterac);
        Move(at + Vector2{60, 0});
        // Leaning towards the finger: to the right on screen, within its collar.
        const Vector3 lean = stick.transform().forward();
        // Compares the screen positions of points one unit out along the resting and the leaning
        // stick; the leaning one must be over 5 pixels further right.
        EXPECT_GT(ScreenOf(stick.transform().position() + lean).x, ScreenOf(stick.transform().position() + rest).x + 5);
        EXPECT_GT(Vector3::Angle(rest, lean), 5.0f);
        // A drag 500 pixels long, to press the tilt against its limit; the extra 0.01 degree
        // allows for rounding.
        Move(at + Vector2{400, -300});
        EXPECT_LE(Vector3::Angle(rest, stick.transform().forward()), stick.maxTilt + 0.01f);
        EXPECT_EQ(Vibrations(), 0u);
        EXPECT_FALSE(ctrl->isRotate) << "a press on a control does not turn the cube";

        Up(at + Vector2{400, -300});
        EXPECT_FALSE(stick.IsInterac);
        EXPECT_EQ(OneShots(), std::vector<std::string>{"fidget_joystick_tick"});
        // The release has run one frame: the tick has sounded, but the stick is still on its way
        // back.
        EXPECT_EQ(Vibrations(), 0u) << "the buzz waits for the stick to be back";
        Step(8);
        EXPECT_LT(Quaternion::Angle(stick.transform().localRotation(), stick.rotationStart), 0.01f);
        EXPECT_EQ(Vibrations(), vibration ? 1u : 0u);
        // Further frames at rest would reveal a buzz that repeats.
        Step(20);
        EXPECT_EQ(Vibrations(), vibration ? 1u : 0u);
    }
}

// ---- Gear ----

// Points round a centre, clockwise on screen from the top (y up), every `step` degrees.
Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
    // Sine for x and cosine for y put 0 degrees at the top and make angles grow clockwise: 90
    // gives (radius, 0). Angles outside one turn are fine, so 380 is the same point as 20.
    const float r = degrees * 3.14159265f / 180.0f;
    return centre + Vector2{radius * std::sin(r), radius * std::cos(r)};
}

TEST_F(FidgetCubeTest, GearTurnsWithTheAngleOfACircularDragWithoutLimit) {
    auto& gear = Control<Game22_FigetGear>("Gear");
    FaceCamera(gear.transform());
    // The control sits on a child of the wheel; it is the parent that turns.
    Transform& wheel = *gear.transform().parent();
    const Vector2 centre = ScreenOf(gear.transform().position());
    // The offset of a point on the wheel before any drag, kept to tell later which way the wheel
    // went.
    const Vector3 mark = wheel.TransformPoint({0.5f, 0, 0}) - wheel.position();

    struct Lap {
        const char* name;
        float sweep;  ///< degrees, clockwise positive
    };
    // The sweeps add up to 720 - 360 + 90 = 450 degrees. The last lap is a quarter because whole
    // turns would bring the mark back to where it began and hide the direction.
    const Lap laps[] = {{"two turns clockwise", 720}, {"one turn back", -360}, {"a quarter clockwise", 90}};
    float expected = 0;
    for (const Lap& lap : laps) {
        SCOPED_TRACE(lap.name);
        // wheelAngle runs on from lap to lap, so each lap is measured from its own start, and the
        // sum is checked as well.
        const float start = gear.wheelAngle;
        Down(OnCircle(centre, 50, 0));
        EXPECT_TRUE(gear.isCheck);
        // Moves of 10 degrees: 72, 36 and 9 of them. Each is far below half a turn, so the way the
        // finger went is never in doubt.
        const int steps = static_cast<int>(std::fabs(lap.sweep) / 10);
        for (int i = 1; i <= steps; ++i) Move(OnCircle(centre, 50, (lap.sweep > 0 ? 10.0f : -10.0f) * i));
        // Released where the last move ended, so letting go adds no turn.
        Up(OnCircle(centre, 50, lap.sweep));
        EXPECT_FALSE(gear.isCheck);
        expected += lap.sweep;
        EXPECT_NEAR(gear.wheelAngle - start, lap.sweep, 0.5f);
        EXPECT_NEAR(gear.wheelAngle, expected, 0.5f);
    }
    // The wheel itself turned, clockwise on screen like the finger: a quarter turn in all.
    EXPECT_NEAR(Quaternion::Angle(wheel.localRotation(), Quaternion::Euler(0, 0, -gear.wheelAngle * gear.direction)), 0,
                0.05f);
    const Vector3 markNow = wheel.TransformPoint({0.5f, 0, 0}) - wheel.position();
    const Vector2 before = ScreenOf(wheel.position() + mark) - centre,
                  after = ScreenOf(wheel.position() + markNow) - centre;
    // Clockwise on screen (y up) makes the turn from before to after negative.
    const float cross = before.x * after.y - before.y * after.x;
    // For example, a mark going from right (1, 0) to down (0, -1) gives 1 * -1 - 0 * 0 = -1, a
    // clockwise quarter.
    EXPECT_LT(cross, 0.0f) << "the wheel turned against the finger";
    EXPECT_FALSE(ctrl->isRotate);
}

// Calls a static function with plain vectors, so it needs neither the scene nor the fixture.
TEST(FigetGearAngle, ClockwiseFromUpOnTheScreen) {
    struct Case {
        Vector2 v;
        float degrees;
    };
    // Only the direction counts, not the length: (0, -3) gives 180. The zero vector has no
    // direction and must give 0, and a hair to the left of straight up must come out near 0 and
    // not near 360.
    const Case cases[] = {{{0, 1}, 0},    {{1, 1}, 45},       {{1, 0}, 90}, {{0, -3}, 180},
                          {{-1, 0}, 270}, {{-1, 1e-9f}, 270}, {{0, 0}, 0},  {{-1e-7f, 1}, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(Game22_FigetGear::AngleFromUp(c.v), c.degrees, 1e-3f) << c.v.x << ", " << c.v.y;
}

TEST_F(FidgetCubeTest, GearStepsAcrossTheTopAndBottomCountTheWayTheFingerWent) {
    auto& gear = Control<Game22_FigetGear>("Gear");
    FaceCamera(gear.transform());
    const Vector2 centre = ScreenOf(gear.transform().position());
    struct Step2 {
        const char* name;
        // `to` may pass 360 or drop below 0, so that `to - from` keeps the size and sign of the
        // finger's way.
        float from, to;  ///< clockwise degrees from up
    };
    // Big single steps, each straddling the vertical through the centre.
    const Step2 steps[] = {{"bottom, clockwise", 170, 195},
                           {"bottom, counter-clockwise", 200, 160},
                           {"top, clockwise", 340, 380},
                           {"top, counter-clockwise", 15, -20}};
    for (const Step2& s : steps) {
        SCOPED_TRACE(s.name);
        const float start = gear.wheelAngle;
        Down(OnCircle(centre, 60, s.from));
        Move(OnCircle(centre, 60, s.to));
        Up(OnCircle(centre, 60, s.to));
        EXPECT_NEAR(gear.wheelAngle - start, s.to - s.from, 0.5f);
    }
}

TEST_F(FidgetCubeTest, GearWaitsNearItsCentreButItsSoundFollowsThePointer) {
    auto& gear = Control<Game22_FigetGear>("Gear");
    FaceCamera(gear.transform());
    const Vector2 centre = ScreenOf(gear.transform().position());
    Down(centre + Vector2{0, 10});
    // Eighteen moves of 20 degrees make a full circle only 12 pixels from the centre. The wheel
    // must not turn at all, while the laps at 50 pixels turn it fully.
    for (int i = 1; i <= 18; ++i) Move(OnCircle(centre, 12, 20.0f * i));
    EXPECT_FLOAT_EQ(gear.wheelAngle, 0.0f);
    EXPECT_TRUE(gear.audioSource->isPlaying()) << "the ratchet runs while the finger moves";
    // One start for all eighteen moves: the loop keeps running and is not started afresh by each
    // move.
    EXPECT_EQ(Actions("fidget_gear_ratchet_loop", "play"), 1);
    // Still: the sound stops a moment later, though the gear is held.
    Step(10);
    EXPECT_FALSE(gear.audioSource->isPlaying());
    // The gear is still held, so a move alone brings the sound back, without a new press.
    Move(centre + Vector2{0, 15});
    EXPECT_TRUE(gear.audioSource->isPlaying());
    Up(centre + Vector2{0, 15});
    Step();
    EXPECT_FALSE(gear.audioSource->isPlaying()) << "let go, the ratchet stops";
}

// ---- Vibration pad ----

TEST_F(FidgetCubeTest, PadVibratesEveryFrameWhileHeldAndHumsWithSoundOn) {
    struct Case {
        bool sound, vibration;
    };
    // Sound and vibration are switched separately, to show that neither setting silences the
    // other's effect.
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(std::string(c.sound ? "sound on" : "sound off") + ", " + (c.vibration ? "vibration on" : "off"));
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        auto& pad = Control<Game22_FidgetVibration>("VibrationPad");
        FaceCamera(pad.transform());
        Trace::ClearCaptured();
        const Vector2 at = ScreenOf(pad.transform().position());
        Down(at);
        EXPECT_TRUE(pad.isCheck);
        Step();
        // How many buzzes the first frames give is left open; only whether there are any is
        // checked. From this count on, eight frames must add exactly eight.
        const size_t first = Vibrations();
        EXPECT_EQ(first > 0, c.vibration);
        // One a frame from then on.
        Step(8);
        EXPECT_EQ(Vibrations(), first + (c.vibration ? 8u : 0u));
        EXPECT_EQ(pad.audioSource->isPlaying(), c.sound);
        // Only the visual moves inwards, and it is checked in its own local position, so the way
        // the cube is turned does not matter.
        EXPECT_LT(pad._visual->localPosition().z, -0.01f) << "the held pad sinks in";
        Up(at);
        EXPECT_FALSE(pad.isCheck);
        // Counted after the release, so later frames must add nothing.
        const size_t held = Vibrations();
        Step(10);
        EXPECT_EQ(Vibrations(), held);
        EXPECT_FALSE(pad.audioSource->isPlaying());
        EXPECT_EQ(pad._visual->localPosition(), Vector3::zero());
    }
}

TEST_F(FidgetCubeTest, APressAfterALostReleaseLetsTheHeldControlGo) {
    auto& pad = Control<Game22_FidgetVibration>("VibrationPad");
    FaceCamera(pad.transform());
    Down(ScreenOf(pad.transform().position()));
    ASSERT_TRUE(pad.isCheck);
    // The release never arrives (the input was reset under the finger); the next touch is off the cube.
    Input::Reset();
    Step();
    Down({40, 120});
    // The new press has to let the old control go before it starts turning the cube. The finger
    // stays down through the frames that follow, and still the pad must not buzz.
    EXPECT_FALSE(pad.isCheck);
    EXPECT_TRUE(ctrl->isRotate);
    const size_t after = Vibrations();
    Step(5);
    EXPECT_EQ(Vibrations(), after);
}

// ---- Turning the cube ----

TEST_F(FidgetCubeTest, DragOffTheControlsTurnsTheCube) {
    struct Drag {
        const char* name;
        Vector2 delta;
    };
    const Drag drags[] = {{"right", {90, 0}}, {"up", {0, 60}}, {"down and left", {-40, -70}}};
    const Vector2 from{40, 120};  // the lower left corner of the view: off the cube
    for (const Drag& d : drags) {
        SCOPED_TRACE(d.name);
        // Each drag goes on from where the last one left the cube, so the start is read anew.
        const Quaternion start = cube->rotation();
        Down(from);
        EXPECT_TRUE(ctrl->isRotate);
        // Turns about two axes depend on their order, so the drag is made in two equal halves that
        // the expected rotation can repeat step by step.
        Move(from + d.delta * 0.5f);
        Move(from + d.delta);
        Up(from + d.delta);
        EXPECT_FALSE(ctrl->isRotate);
        const float s = ctrl->_speedRotate;
        // Each step: about the world x by dy, then about the world y by -dx.
        Quaternion q = start;
        // New turns are multiplied on the left, which keeps them about the world's axes however
        // the cube is turned. For the drag (90, 0), each half turns by -45 * s degrees about y and
        // by nothing about x.
        for (int i = 0; i < 2; ++i)
            q = Quaternion::AngleAxis(-d.delta.x * 0.5f * s, Vector3::up()) *
                (Quaternion::AngleAxis(d.delta.y * 0.5f * s, Vector3::right()) * q);
        EXPECT_LT(Quaternion::Angle(cube->rotation(), q), 0.05f);
    }
    // A drag to the right brings the left side into view: the front face turns towards +x.
    cube->SetRotation(Quaternion::identity());
    Down(from);
    Move(from + Vector2{60, 0});
    Up(from + Vector2{60, 0});
    // With the cube unrotated, the front face looks along -z, hence the minus sign.
    EXPECT_GT((cube->rotation() * -Vector3::forward()).x, 0.1f);
    EXPECT_TRUE(OneShots().empty());
}

TEST_F(FidgetCubeTest, PressOnTheBodyTurnsTheCubeAndNeverReachesAControlBehindIt) {
    cube->SetRotation(Quaternion::identity());
    Step();
    auto& pad = Control<Game22_FidgetVibration>("VibrationPad");  // on the back face, right behind
    Transform& front = FaceOf(Find("Joystick").transform());
    // A point on the front face beside its controls. The ray through it goes on towards the back
    // face, so the body has to stop the pick before it gets to the pad.
    const Vector2 onBody = ScreenOf(front.TransformPoint({0.55f, 0.55f, 0}));
    Down(onBody);
    EXPECT_TRUE(ctrl->isRotate);
    EXPECT_FALSE(pad.isCheck);
    Move(onBody + Vector2{30, 0});
    Up(onBody + Vector2{30, 0});
    EXPECT_GT(Quaternion::Angle(cube->rotation(), Quaternion::identity()), 5.0f);
    EXPECT_EQ(Vibrations(), 0u);
}

TEST_F(FidgetCubeTest, ADragThatStartsOnAControlDoesNotTurnTheCube) {
    auto& sw = Control<Game22_FidgetButtonChange>("Switch_1");
    FaceCamera(sw.transform());
    const Quaternion start = cube->rotation();
    const Vector2 at = ScreenOf(sw.transform().position());
    Down(at);
    Move(at + Vector2{120, 80});
    Up(at + Vector2{120, 80});
    EXPECT_LT(Quaternion::Angle(cube->rotation(), start), 1e-3f);
    EXPECT_FALSE(ctrl->isRotate);
    // Released far from where it was pressed, the control must still be let go, leaving the
    // controller with no current one.
    EXPECT_FALSE(ctrl->_currentBtn);
}

// ---- Settings ----

TEST_F(FidgetCubeTest, EverySoundAsksTheSoundSetting) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        settings->SetIsSoundOn(sound);
        Trace::ClearCaptured();
        for (const char* name : {"Switch_1", "Button_2", "Slider"}) {
            auto& c = Control<Game22_FidgetButtonChange>(name);
            FaceCamera(c.transform());
            Tap(c.transform());
            // Switches and the slider sound only when their flip ends, so it must finish before
            // the next control is tried.
            Step(15);
        }
        auto& stick = Control<Game22_FidgetJoystick>("Joystick");
        FaceCamera(stick.transform());
        Tap(stick.transform());
        auto& gear = Control<Game22_FigetGear>("Gear");
        FaceCamera(gear.transform());
        const Vector2 c = ScreenOf(gear.transform().position());
        // A quarter turn at 50 pixels from the centre, which starts the ratchet with a "play" and
        // not a one-shot.
        Down(c + Vector2{0, 50});
        Move(c + Vector2{50, 0});
        Up(c + Vector2{50, 0});
        int started = 0;
        for (const auto& e : Trace::OfKind("sound")) started += e["action"] == "one_shot" || e["action"] == "play";
        // Five with sound on: Switch_1, Button_2, Slider, the joystick's tick and the gear's
        // ratchet, one each.
        EXPECT_EQ(started, sound ? 5 : 0);
    }
}

TEST_F(FidgetCubeTest, AnItemWithoutAControlIsLoggedOnceAndLeftAlone) {
    // A stray object tagged like a control, in front of the cube on the controls' layer.
    GameObject& stray = GameObject::Create("Stray");
    stray.tag = "Item";
    // Borrowed from a real control, so the stray is picked just as a control would be.
    stray.layer = Find("Joystick").layer;
    stray.transform().SetPosition({0, 0, -6});
    stray.AddComponent<BoxCollider>().SetSize({1, 1, 0.2f});
    Step();
    const Quaternion start = cube->rotation();
    const Vector2 at = ScreenOf({0, 0, -6});
    // Two full presses against a single expected log line show that the message is not repeated.
    for (int i = 0; i < 2; ++i) {
        Down(at);
        Move(at + Vector2{40, 0});
        Up(at + Vector2{40, 0});
    }
    // The stray takes the press although it has nothing to operate, so the drag must not fall
    // through to turning the cube.
    EXPECT_LT(Quaternion::Angle(cube->rotation(), start), 1e-3f);
    int lines = 0;
    for (const Log::Line& line : Log::Lines()) lines += line.text.find("'Stray'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace fb::test
