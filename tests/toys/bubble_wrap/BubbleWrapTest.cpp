/*
 * Plays the bubble sheet as a user would and checks what each pop leaves behind. The fixture loads
 * the toy scene, runs one frame so the bubbles have their meshes, and clears the trace, so each
 * test starts with untouched bubbles and zero counts. Tests then pop a bubble either by placing a
 * finger on its projected position and stepping frames, or by calling its enter handler directly.
 * Results are read from the mesh's vertices and colours, the popped flag, the collider, the
 * captured sound and vibration events, and the number of warnings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "support/ShellFixture.h"
#include "toys/bubble_wrap/Bubble.h"
#include "toys/bubble_wrap/BubbleController.h"
#include "toys/bubble_wrap/BubbleWrapArt.h"
#include "toys/bubble_wrap/BubbleWrapScene.h"
#include "toys/kit/PopSounds.h"

namespace fb::test {
namespace {

using Game_21::Bubble;
using Game_21::BubbleController;
using namespace Game_21::BubbleWrapArt;

class BubbleWrapTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        SceneManager::SetBuildList({{"Toy", BuildBubbleWrapScene}});
        SceneManager::LoadScene(0);
        MakeManagers();
        Step();  // Start: every bubble takes its mesh
        ctrl = BubbleController::Instance();
        ASSERT_NE(ctrl, nullptr);
        sheet = FindObjectOfType<Bubble>()->transform().parent();
        ASSERT_NE(sheet, nullptr);
        Trace::ClearCaptured();
    }
    // The row and column must name a bubble of the sheet, because the result is dereferenced even
    // when the name check has failed.
    Bubble& At(int row, int col) {
        Transform* t = sheet->Find("Bubble_" + std::to_string(row) + "_" + std::to_string(col));
        EXPECT_NE(t, nullptr);
        return *t->gameObject().GetComponent<Bubble>();
    }
    static Vector2 ScreenOf(const Bubble& b) {
        Vector3 s = Camera::main()->WorldToScreenPoint(b.transform().position());
        return {s.x, s.y};
    }
    // The comparison is exact, so a bubble halfway through a blend matches neither its flat shape
    // nor its whole one.
    static bool Shows(const Bubble& b, const std::vector<Vector3>& shape) { return b.mesh.value->vertices() == shape; }
    static bool Colored(const Bubble& b, const std::vector<Color>& colors) { return b.mesh.value->colors() == colors; }
    // Counts only what was captured since the last clear; a test that loops over cases clears the
    // trace before each one.
    static size_t Count(const char* kind) { return Trace::OfKind(kind).size(); }

    BubbleController* ctrl = nullptr;
    Transform* sheet = nullptr;
};

TEST_F(BubbleWrapTest, PopStaysFlatThenRefillsAfterOnePointNineSeconds) {
    Bubble& b = At(5, 3);
    // If both shapes were equal, the flat and whole columns below could not be told apart.
    ASSERT_NE(b.originalVertices(), b.targetVertices());
    Input::FingerDown(0, ScreenOf(b));
    Step();
    Input::FingerUp(0, ScreenOf(b));
    EXPECT_TRUE(b.isDone);
    EXPECT_FALSE(b.boxCollider->enabled());
    EXPECT_EQ(Count("sound"), 1u);
    EXPECT_EQ(Count("vibrate"), 1u);
    // Seconds since the touch -> popped shape shown, rest shape shown, still popped.
    struct Case {
        int frame;
        bool flat, whole, done;
    };
    // Frames run at 60 per second and are counted from the touch. The refill ends at 1.9 s, which
    // is frame 114, so the last two rows sit three frames before and after it. A row with neither
    // flat nor whole set means the mesh is between the two shapes.
    const Case cases[] = {
        {30, true, false, true},    // 0.5 s: the 0.15 s pop is over
        {72, true, false, true},    // 1.2 s: still in the flat pause (ends near 1.24 s)
        {90, false, false, true},   // 1.5 s: filling up
        {111, false, false, true},  // 1.85 s: nearly full, not poppable yet
        {117, false, true, false},  // 1.95 s: whole again
    };
    // The popped look (the popped model's colours) comes and goes with the shape.
    const std::vector<Color> poppedLook = b._targetMesh_1->colors();
    const std::vector<Color> wholeLook(poppedLook.size(), Color::white());
    ASSERT_NE(poppedLook, wholeLook);
    int frame = 1;
    for (const Case& c : cases) {
        // The rows hold absolute frames, so only the difference is stepped: one frame has already
        // run, and the first row advances 29.
        Step(c.frame - frame);
        frame = c.frame;
        SCOPED_TRACE("frame " + std::to_string(c.frame));
        EXPECT_EQ(Shows(b, b.targetVertices()), c.flat);
        EXPECT_EQ(Shows(b, b.originalVertices()), c.whole);
        EXPECT_EQ(Colored(b, poppedLook), c.flat);
        EXPECT_EQ(Colored(b, wholeLook), c.whole);
        EXPECT_EQ(b.isDone.value, c.done);
        EXPECT_EQ(b.boxCollider->enabled(), !c.done);
    }
    EXPECT_EQ(Count("sound"), 1u);
}

TEST_F(BubbleWrapTest, HeldPointerPopsOnceUntilTheBubbleHasRefilled) {
    Bubble& b = At(2, 6);
    Input::FingerDown(0, ScreenOf(b));
    Step(111);  // 1.85 s held still
    EXPECT_EQ(Count("sound"), 1u);
    // 111 + 9 = 120 frames, or 2.0 s. The finger never lifts, so the second sound shows that a
    // refilled bubble pops again without a new press.
    Step(9);  // past 1.9 s: whole again and still under the finger
    EXPECT_EQ(Count("sound"), 2u);
    EXPECT_TRUE(b.isDone);
}

TEST_F(BubbleWrapTest, FastDragPicksOnlyTheBubbleUnderThePointerEachFrame) {
    Bubble &a = At(6, 1), &skipped = At(6, 2), &c = At(6, 3);
    Input::FingerDown(0, ScreenOf(a));
    Step();
    // Both positions fall in consecutive frames, so no frame has the pointer over column 2. A pick
    // that swept the path between them would pop it and give three sounds.
    Input::FingerMove(0, ScreenOf(c));  // jumps over the bubble between
    Step();
    Input::FingerUp(0, ScreenOf(c));
    Step();
    EXPECT_TRUE(a.isDone);
    EXPECT_FALSE(skipped.isDone);
    EXPECT_TRUE(c.isDone);
    EXPECT_EQ(Count("sound"), 2u);
}

TEST_F(BubbleWrapTest, PointerThatIsNotHeldPopsNothing) {
    Input::FingerDown(0, ScreenOf(At(4, 4)));
    Step();
    Input::FingerUp(0, ScreenOf(At(4, 4)));
    Step(3);
    // This one sound belongs to the press itself and is the baseline for the pass that follows.
    EXPECT_EQ(Count("sound"), 1u);
    // Passing over the sheet with the finger lifted.
    Input::FingerMove(0, ScreenOf(At(4, 5)));
    Step(3);
    EXPECT_EQ(Count("sound"), 1u);
    EXPECT_FALSE(At(4, 5).isDone);
}

TEST_F(BubbleWrapTest, SoundAndBuzzFollowTheSettings) {
    struct Case {
        bool sound, vibration;
    };
    const Case cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    int col = 0;
    for (const Case& c : cases) {
        settings->SetIsSoundOn(c.sound);
        settings->SetIsVibration(c.vibration);
        Trace::ClearCaptured();
        // Each case takes a fresh column, since the bubble before it is still popped: 20 frames is
        // about 0.33 s, past the 0.15 s pop but far short of the refill.
        Bubble& b = At(8, col++);
        b.OnEnter();
        Step(20);
        EXPECT_TRUE(Shows(b, b.targetVertices()));
        EXPECT_EQ(Count("sound"), c.sound ? 1u : 0u);
        EXPECT_EQ(Count("vibrate"), c.vibration ? 1u : 0u);
    }
}

TEST_F(BubbleWrapTest, EachPopPicksOneOfTheClips) {
    struct Case {
        std::vector<const ClipDef*> clips;
        size_t minDistinct;
    };
    // With four clips only two distinct ones are required, because eight random picks need not
    // cover them all.
    const Case cases[] = {{{&kSnap}, 1}, {{&kSnap, &kBubble1, &kBubble2, &PopSounds::kPop3}, 2}};
    int row = 0;
    for (const Case& c : cases) {
        ctrl->audioClick.clear();
        for (const ClipDef* clip : c.clips) ctrl->audioClick.push_back(Synth::Make(*clip));
        Trace::ClearCaptured();
        // No frame runs between the pops, so nothing refills, and each case uses its own row.
        // Eight different bubbles must therefore give exactly eight sounds.
        for (int col = 0; col < 8; ++col) At(row, col).OnEnter();
        ++row;
        std::set<std::string> heard;
        for (const auto& e : Trace::OfKind("sound")) {
            std::string clip = e["clip"];
            EXPECT_TRUE(std::any_of(c.clips.begin(), c.clips.end(), [&](const ClipDef* d) { return clip == d->name; }))
                << clip;
            heard.insert(clip);
        }
        EXPECT_EQ(Trace::OfKind("sound").size(), 8u);
        EXPECT_GE(heard.size(), c.minDistinct);
    }
}

// Two pops with an empty clip list must still flatten and buzz, and the warning must not repeat
// for the second.
TEST_F(BubbleWrapTest, NoClipsMeansSilentPopsAndOneWarning) {
    ctrl->audioClick.clear();
    At(1, 1).OnEnter();
    At(1, 2).OnEnter();
    Step(20);
    EXPECT_TRUE(Shows(At(1, 1), At(1, 1).targetVertices()));
    EXPECT_EQ(Count("sound"), 0u);
    EXPECT_EQ(Count("vibrate"), 2u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(BubbleWrapTest, HitWithoutABubbleIsSkippedWithOneWarning) {
    Bubble& below = At(3, 3);
    GameObject& stray = GameObject::Create("Stray");
    // The box shares the bubbles' layer so that the pointer's pick can hit it, and lies above the
    // bubble so that it is hit first.
    stray.layer = below.gameObject().layer;
    stray.transform().SetPosition(below.transform().position() + Vector3{0, 1, 0});
    stray.AddComponent<BoxCollider>().SetSize({1, 0.2f, 1});
    Input::FingerDown(0, ScreenOf(below));
    // The finger rests on the box for three frames, yet only one warning may appear.
    Step(3);
    Input::FingerUp(0, ScreenOf(below));
    Step();
    EXPECT_FALSE(below.isDone);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

TEST_F(BubbleWrapTest, PoppedModelOfAnotherVertexCountIsRefused) {
    BubbleDesc desc;
    desc.radialSegments = 12;  // other vertex count than the scene's bubbles
    GameObject& go = GameObject::Create("Odd");
    go.AddComponent<MeshFilter>().SetSharedMesh(BubbleMesh(BubbleDesc{}));
    // The popped model is assigned in the setup callback, so it is in place before the next frame,
    // where the mismatch is reported.
    Bubble& b = go.AddComponentWith<Bubble>([&](Bubble& x) { x._targetMesh_1 = PoppedBubbleMesh(desc, 3); });
    Step();
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
    b.OnEnter();
    Step(20);
    EXPECT_TRUE(Shows(b, b.originalVertices()));  // no out-of-range blend: the shape stays whole
}

}  // namespace
}  // namespace fb::test
