#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/jobs/Jobs.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "kits/hull/UvMapper.h"
#include "kits/slice/AsyncSliceable.h"
#include "support/ShellFixture.h"
#include "toys/breakable/ShatterToolASMR.h"
#include "toys/kit/KitSounds.h"
#include "toys/slicing/AsmrSlicingController.h"
#include "toys/slicing/BladeSplit.h"
#include "toys/slicing/BoxChecking.h"
#include "toys/slicing/SlicingArt.h"

namespace fb {
namespace {

using Game_17::AsmrSlicingController;
using Game_17::BoxChecking;

constexpr float kDt = 1.0f / 60.0f;

/// A knife resting 4.35 above the board at x = 0 and one food template: a 2-unit loaf on the
/// board, its front end `reach` past the blade (negative: short of it), sliding at 1 unit/s.
class SlicingTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        Physics::Install();
    }

    enum class Kind { Sliceable, Plain, Breakable };
    void Build(float reach, Kind kind = Kind::Sliceable) {
        GameObject& root = GameObject::Create("Loaf");
        root.transform().SetPosition({reach - 1.0f, 0, 0});
        GameObject& body = GameObject::Create("LoafBody", &root.transform());
        body.tag = "Item";
        body.transform().SetLocalPosition({0, 0.5f, 0});
        auto mesh = MeshGen::Box({2, 1, 1});
        body.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        body.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Lit(0xFFCC88, 0.3f));
        body.AddComponent<Rigidbody>().SetIsKinematic(true);
        if (kind == Kind::Breakable) {
            body.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
                c.SetConvex(true);
                c.SetMesh(mesh);
            });
            body.AddComponent<PlanarUvMapper>();
            body.AddComponent<Breakable::ShatterToolASMR>();
            body.AddComponent<Game_17::BladeSplit>();
        } else {
            body.AddComponent<BoxCollider>().SetSize({2, 1, 1});
        }
        if (kind == Kind::Sliceable) body.AddComponent<AsyncSliceable>();
        root.SetActive(false);

        GameObject& sound = GameObject::Create("Sound");
        auto& loop = sound.AddComponentWith<AudioSource>([](AudioSource& a) {
            a.clip = Synth::Make(Game_17::SlicingArt::kCutLoop);
            a.loop = true;
            a.playOnAwake = false;
        });
        auto& effect = sound.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });

        GameObject& knife = GameObject::Create("Knife");
        knife.transform().SetPosition({0, 4.4f, 0});
        GameObject::Create("Edge", &knife.transform());
        knife.AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetIsTrigger(true);
            b.SetCenter({0, 0.5f, 0});
            b.SetSize({0.1f, 1.0f, 2.0f});
        });
        controller = &knife.AddComponentWith<AsmrSlicingController>([&](AsmrSlicingController& c) {
            c.audioSource = &loop;
            c.audioSourceEffect = &effect;
            c.clipEnd = Synth::Make(KitSounds::kKnock2);
            c._knife = &knife.transform();
            c.speedChange = 1.0f;
            c.speedMove = 1.0f;
            c._slicingObject = {&root};
            c.isMove = true;
        });
        Step(12);  // start, the knife's first rise and the food's arrival
    }

    void Press() {
        Input::FingerDown(0, {10, 10});
        Step();
    }
    void Release() {
        Input::FingerUp(0, {10, 10});
        Step();
    }
    /// Steps while the finger stays down; cuts come back from their worker between frames.
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) {
            Jobs::WaitIdle();
            Step();
        }
    }
    float KnifeY() const { return controller->_knife->position().y; }
    Vector3 Food() const { return controller->_currentObjSlice->transform().position(); }
    static std::vector<Breakable::ShatterToolASMR*> Breakables() {
        std::vector<Breakable::ShatterToolASMR*> out;
        ObjectLifecycle::ForEachActive([&](Component& c) {
            if (auto* b = dynamic_cast<Breakable::ShatterToolASMR*>(&c)) out.push_back(b);
        });
        return out;
    }
    static int Count(const char* action) {
        int n = 0;
        for (const auto& e : Trace::OfKind("sound")) n += e["action"] == action;
        return n;
    }

    AsmrSlicingController* controller = nullptr;
};

// Holding without food: the knife reaches the bottom at the full rate, the clip plays once with
// sound on and never with sound off, the knife stays down until release and then comes back up.
TEST_F(SlicingTest, HoldingWithoutFoodReachesTheBottomOnceAndRisesOnRelease) {
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound ? "sound on" : "sound off");
        settings->SetIsSoundOn(sound);
        Build(-50.0f);
        Trace::ClearCaptured();
        Press();
        EXPECT_FALSE(controller->isMove);
        Hold(70);  // 1 s at the full rate, plus some
        EXPECT_TRUE(controller->finishSlice);
        EXPECT_FALSE(controller->isSlice);
        EXPECT_LT(KnifeY() - (4.4f - 4.35f), 0.1f);
        Hold(30);
        EXPECT_EQ(Count("one_shot"), sound ? 1 : 0);
        Release();
        EXPECT_TRUE(controller->isMove);
        Step(12);
        EXPECT_FLOAT_EQ(KnifeY(), 4.4f);
        EXPECT_FALSE(controller->finishSlice);
        GameObject::Destroy(&controller->gameObject());
        Step();
    }
}

// The blade meets the food: the knife slows to an eighth, the food is cut along the blade and the
// slice's materials follow the knife. Released mid-cut, the knife rises and the food stays; the
// next press starts from the top at the slow rate; at the bottom the slice drops.
TEST_F(SlicingTest, CutSlowsTheKnifeAndAnInterruptedStrokeRestartsSlowFromTheTop) {
    Build(0.3f);
    Press();
    const Vector3 food = Food();
    Hold(90);
    ASSERT_TRUE(controller->isSlice);
    ASSERT_TRUE(controller->_inProgress);
    ASSERT_TRUE(controller->_slice);
    EXPECT_GT(controller->_slice->GetComponent<MeshFilter>()->sharedMesh()->bounds().min().x, -1.0f + 1e-3f);
    ASSERT_FALSE(controller->_materials.empty());
    for (const auto& m : controller->_materials) {
        EXPECT_FLOAT_EQ(m->GetFloat("_PointX"), 0.0f);  // the slice's centre height in its own frame
        EXPECT_LT(m->GetFloat("_PointY"), 0.1f);
        EXPECT_GT(m->GetFloat("_PointY"), -0.1f);
    }
    // The halves that took the loaf's place touch the blade: the cutting sound starts.
    EXPECT_EQ(Count("play"), 1);
    const float before = controller->timeChange;
    Hold(1);
    EXPECT_NEAR(controller->timeChange - before, kDt / 8.0f, 1e-5f);

    Release();
    Step(30);
    EXPECT_FLOAT_EQ(KnifeY(), 4.4f);
    EXPECT_TRUE(controller->isSlice);
    EXPECT_EQ(Food(), food);  // held in place for the next stroke

    Press();
    EXPECT_EQ(controller->timeChange, 0.0f);
    Hold(1);
    EXPECT_NEAR(controller->timeChange, kDt / 8.0f, 1e-5f);
    Hold(8 * 60 + 10);
    EXPECT_TRUE(controller->finishSlice);
    EXPECT_FALSE(controller->_inProgress);
    EXPECT_FALSE(controller->_slice->GetComponent<Rigidbody>()->isKinematic());
    Release();
    Step(12);
    EXPECT_FALSE(controller->isSlice);
    Step(10);
    EXPECT_GT(Food().x, food.x);  // sliding again
}

// A contact with an "Item" that cannot be sliced still slows the knife; the next contact starts
// the cutting sound.
TEST_F(SlicingTest, ContactWithAnUnsliceableItemStillSlowsTheKnife) {
    Build(0.3f, Kind::Plain);
    Press();
    Hold(60);
    EXPECT_TRUE(controller->isSlice);
    EXPECT_FALSE(controller->_inProgress);
    EXPECT_EQ(Count("play"), 0);
    GameObject& other = GameObject::Create("Crumb");
    other.tag = "Item";
    other.transform().SetPosition(controller->_knife->position());
    other.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    Hold(2);
    EXPECT_EQ(Count("play"), 1);
}

// A breakable food is split along the blade: its first piece (past the blade) follows the knife
// down, free of the food, and drops when the stroke ends; the rest stays with the food. The
// fresh pieces touching the blade are not split again.
TEST_F(SlicingTest, BreakableFoodSplitsAlongTheBladeAndItsSliceFollowsTheKnife) {
    Build(0.3f, Kind::Breakable);
    Transform& food = controller->_currentObjSlice->transform();
    Press();
    Hold(55);
    ASSERT_TRUE(controller->isSlice);
    ASSERT_EQ(food.childCount(), 1);
    Breakable::ShatterToolASMR* slice = nullptr;
    for (auto* piece : Breakables())
        if (piece->_isSlice.value) slice = piece;
    ASSERT_TRUE(slice);
    EXPECT_EQ(slice->transform().parent(), nullptr);
    const Bounds kept = food.GetChild(0).GetComponent<MeshRenderer>()->bounds();
    EXPECT_NEAR(kept.max().x, 0.0f, 1e-3f);  // the rest ends at the blade
    EXPECT_GT(slice->GetComponent<MeshRenderer>()->bounds().min().x, -1e-3f);
    EXPECT_EQ(Breakables().size(), 2u);

    const Ref<Breakable::ShatterToolASMR> piece(slice);
    for (int f = 0; f < 8 * 60 && !controller->finishSlice; ++f) Hold(1);
    ASSERT_TRUE(controller->finishSlice);
    Hold(1);  // the piece sees the finish in its next update
    ASSERT_TRUE(piece);
    EXPECT_FALSE(piece->_isSlice.value);
    EXPECT_FALSE(piece->GetComponent<Rigidbody>()->isKinematic());
    Hold(125);
    EXPECT_FALSE(piece);  // gone 2 s after the stroke's end
}

// Every "Item" with a parent that leaves the board's volume brings a food 3 s later.
TEST_F(SlicingTest, EachExitFromTheBoardBringsItsOwnSetUp) {
    Build(-50.0f);
    GameObject& area = GameObject::Create("Area");
    area.AddComponentWith<BoxCollider>([](BoxCollider& b) {
        b.SetIsTrigger(true);
        b.SetSize({4, 4, 4});
    });
    area.AddComponent<BoxChecking>();
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition({20, 0, 20});
    std::vector<GameObject*> pieces;
    for (const char* name : {"A", "B", "Loose"}) {
        GameObject& p = GameObject::Create(name, name[0] == 'L' ? nullptr : &holder.transform());
        p.tag = "Item";
        p.transform().SetPosition({0, 0, 0});
        p.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        pieces.push_back(&p);
    }
    Step(2);
    const Ref<GameObject> first = controller->_currentObjSlice;
    for (GameObject* p : pieces) {
        p->transform().SetPosition({10, 0, 0});
        Step(5);
    }
    Step(static_cast<int>(3.0f / kDt) - 30);
    EXPECT_EQ(controller->_currentObjSlice, first);  // not yet
    int clones = 0;
    std::vector<Ref<GameObject>> seen;
    for (int f = 0; f < 60; ++f) {
        Step();
        Ref<GameObject> now = controller->_currentObjSlice;
        if (now && now != first && std::find(seen.begin(), seen.end(), now) == seen.end()) {
            seen.push_back(now);
            ++clones;
        }
    }
    EXPECT_EQ(clones, 2);  // the loose piece has no parent: no set-up
}

TEST_F(SlicingTest, SoundHookSetsTheMasterVolumeFromTheSettingAboutToChange) {
    Build(-50.0f);
    settings->SetIsSoundOn(false);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    settings->SetIsSoundOn(true);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace fb
