#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/input/Input.h"
#include "engine/log/Trace.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/UvMapper.h"
#include "support/ShellFixture.h"
#include "toys/breakable/ShatterTool.h"
#include "toys/shredder/ShredChips.h"
#include "toys/shredder/ShredMotor.h"
#include "toys/shredder/ShredObject.h"
#include "toys/shredder/ShredRotate.h"
#include "toys/shredder/ShredderArt.h"
#include "toys/shredder/ShreddingController.h"

namespace fb {
namespace {

using Breakable::ShatterTool;
using Game_12::ShreddingController;
using Game_12::ShredObject;

constexpr int kPickLayer = 8;
constexpr float kDragY = 3.0f;

/// A camera looking down at a cube template waiting at (0, 1, -2), a drag point above the origin
/// and a drag rectangle of x -1..1, z -0.5..0.5. With a machine: a middle zone (tag "Player")
/// round the origin and a blade (tag "Tool") at its bottom, both triggers, and no gravity.
class ShreddingControllerTest : public test::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MakeManagers();
        Physics::Install();
    }

    void Build(bool soundOn = true) {
        settings->SetIsSoundOn(soundOn);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.transform().SetPosition({0, 10, -6});
        cam.transform().LookAt({0, 0, 0});
        camera = &cam.AddComponent<Camera>();

        item = &GameObject::Create("Box");
        item->layer = kPickLayer;
        auto mesh = MeshGen::Box({0.5f, 0.5f, 0.5f});
        item->AddComponent<MeshFilter>().SetSharedMesh(mesh);
        item->AddComponentWith<MeshCollider>([&](MeshCollider& c) {
            c.SetConvex(true);
            c.SetMesh(mesh);
        });
        item->AddComponentWith<Rigidbody>([](Rigidbody& r) {
            r.SetIsKinematic(true);
            r.SetUseGravity(false);
        });
        item->AddComponent<PlanarUvMapper>();
        item->AddComponentWith<ShredObject>(
            [](ShredObject& s) { s._clipDemolition = Synth::Make(Game_12::ShredderArt::kGrindWood); });
        item->AddComponentWith<ShatterTool>([](ShatterTool& t) { t.speedForce = 1.0f; });
        item->SetActive(false);

        auto point = [](const char* name, Vector3 at) {
            GameObject& p = GameObject::Create(name);
            p.transform().SetPosition(at);
            return &p.transform();
        };
        Transform* start = point("Start", {0, 1, -2});
        Transform* drag = point("Drag", {0, kDragY, 0});
        Transform* lo = point("BotLeft", {-1, kDragY, -0.5f});
        Transform* hi = point("TopRight", {1, kDragY, 0.5f});
        parent = &GameObject::Create("Parent").transform();

        GameObject& go = GameObject::Create("Controller");
        AudioSource& audio = go.AddComponentWith<AudioSource>([](AudioSource& a) { a.playOnAwake = false; });
        controller = &go.AddComponentWith<ShreddingController>([&](ShreddingController& c) {
            c._audioSource = &audio;
            c._mainCamera = camera;
            c._rangeCheck = 50.0f;
            c._layerCheck = 1 << kPickLayer;
            c._parentTrans = parent;
            c.speedMove = 0.6f;
            c.pointStart = start;
            c.pointDragDefault = drag;
            c.pointBotLeft = lo;
            c.pointTopRight = hi;
            c.shreddingObjs = {item};
        });
        Step();
    }

    void BuildMachine() {
        middle = &GameObject::Create("Middle");
        GameObject& zone = *middle;
        zone.tag = "Player";
        zone.layer = LayerMask::IgnoreRaycast;
        zone.AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetIsTrigger(true);
            b.SetSize({4, 4, 4});
        });
        blade = &GameObject::Create("Blade");
        blade->tag = "Tool";
        blade->layer = LayerMask::IgnoreRaycast;
        // The point the blade gives the shatter stands above its volume, inside what it bites.
        blade->transform().SetPosition({0, -0.7f, 0});
        blade->AddComponentWith<BoxCollider>([](BoxCollider& b) {
            b.SetIsTrigger(true);
            b.SetCenter({0, -0.3f, 0});
            b.SetSize({4, 0.2f, 4});
        });
    }

    /// The object under the parent (the waiting one, or the one held).
    GameObject* Waiting() const { return parent->childCount() > 0 ? &parent->GetChild(0).gameObject() : nullptr; }
    Vector2 ScreenOf(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static std::vector<double> Volumes() {
        std::vector<double> out;
        for (const auto& e : Trace::OfKind("sound")) out.push_back(e["volume"]);
        return out;
    }
    /// The shreddable objects alive now, pieces included.
    int Shreddables() const { return parent->childCount(); }

    Camera* camera = nullptr;
    GameObject* item = nullptr;
    GameObject* blade = nullptr;
    GameObject* middle = nullptr;
    Transform* parent = nullptr;
    ShreddingController* controller = nullptr;
};

// The start spawns a copy of the template at the start point; a press on it holds it and flies
// it to the drag point in 0.2 s, and only then does it follow the finger.
TEST_F(ShreddingControllerTest, APressFliesTheObjectToTheDragPointThenItFollowsTheFinger) {
    Build();
    GameObject* box = Waiting();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name, "Box(Clone)");
    EXPECT_TRUE(box->activeSelf());
    EXPECT_LT((box->transform().position() - Vector3{0, 1, -2}).magnitude(), 1e-4f);

    const Vector2 at = ScreenOf(box->transform().position());
    Input::FingerDown(0, at);
    Step();
    EXPECT_EQ(controller->_currentShred.get(), &box->transform());
    EXPECT_FALSE(controller->isDrag);
    // Still flying: moving the finger does not move it off its way.
    Input::FingerMove(0, at + Vector2{200, 0});
    Step(5);
    EXPECT_FALSE(controller->isDrag);
    Step(8);
    EXPECT_TRUE(controller->isDrag);
    EXPECT_LT((box->transform().position() - Vector3{0, kDragY, 0}).magnitude(), 1e-3f);
    for (float r : {controller->rotationVector.x, controller->rotationVector.y, controller->rotationVector.z}) {
        EXPECT_GE(r, -1.0f);
        EXPECT_LE(r, 1.0f);
    }
    EXPECT_EQ(controller->mousePosition.x, at.x + 200);

    // One drag step: pixels × speedMove × frame time, screen x to world x, screen y to world z.
    const Quaternion before = box->transform().rotation();
    Input::FingerMove(0, at + Vector2{210, 5});
    Step();
    const Vector3 p = box->transform().position();
    EXPECT_NEAR(p.x, 10 * 0.6f / 60.0f, 1e-4f);
    EXPECT_NEAR(p.z, 5 * 0.6f / 60.0f, 1e-4f);
    EXPECT_NEAR(p.y, kDragY, 1e-4f);
    // The tumble: rotationVector degrees about the world axes, once per frame.
    const Quaternion expected = Quaternion::Euler(controller->rotationVector) * before;
    EXPECT_NEAR(Quaternion::Angle(box->transform().rotation(), expected), 0.0f, 0.05f);
    EXPECT_TRUE(box->GetComponent<Rigidbody>()->isKinematic());
}

// The drag is held to the rectangle in x and z, whichever way the finger goes; y stays.
TEST_F(ShreddingControllerTest, DraggingIsClampedToTheRectangle) {
    struct Case {
        Vector2 move;
        Vector3 expected;
    };
    const Case cases[] = {
        {{5000, 0}, {1, kDragY, 0}},
        {{-5000, 0}, {-1, kDragY, 0}},
        {{0, 5000}, {0, kDragY, 0.5f}},
        {{-5000, -5000}, {-1, kDragY, -0.5f}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        GameObject* box = Waiting();
        ASSERT_TRUE(box);
        box->transform().SetPosition({0, 1, -2});
        const Vector2 at = ScreenOf(box->transform().position());
        Input::FingerDown(0, at);
        Step(14);
        ASSERT_TRUE(controller->isDrag);
        Input::FingerMove(0, at + c.move);
        Step();
        EXPECT_LT((box->transform().position() - c.expected).magnitude(), 1e-4f);
        // Put it back for the next case without releasing it into the scene.
        controller->_currentShred = nullptr;
        controller->isDrag = false;
        Input::FingerUp(0, at + c.move);
        Step();
    }
}

// Release makes the body dynamic and moves it to layer 1, where this scene's mask does not pick
// it; a release during the flight does so at once, and the flight still ends at the drag point.
TEST_F(ShreddingControllerTest, ReleaseDropsTheObjectAlsoDuringTheFlight) {
    for (int flightFrames : {14, 3}) {
        SCOPED_TRACE(flightFrames);
        Build();
        GameObject* box = Waiting();
        ASSERT_TRUE(box);
        const Vector2 at = ScreenOf(box->transform().position());
        Input::FingerDown(0, at);
        Step(flightFrames);
        Input::FingerUp(0, at);
        Step();
        EXPECT_FALSE(controller->_currentShred);
        EXPECT_FALSE(box->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_EQ(box->layer, 1);
        Step(12);
        // A flight cut short still ends at the drag point and its completion still sets isDrag;
        // a release after the arrival clears it for good.
        EXPECT_EQ(controller->isDrag, flightFrames < 12);
        EXPECT_NEAR(box->transform().position().y, kDragY, 1e-3f);
        // Not pickable again.
        Input::FingerDown(0, ScreenOf(box->transform().position()));
        Step();
        EXPECT_FALSE(controller->_currentShred);
        Input::FingerUp(0, {0, 0});
        Step();
        for (GameObject* go : {&controller->gameObject()}) GameObject::Destroy(go);
        GameObject::Destroy(&parent->gameObject());
        Step();
    }
}

// A press that hits nothing holds nothing and writes nothing.
TEST_F(ShreddingControllerTest, APressOnNothingPicksNothing) {
    Build();
    Input::FingerDown(0, {2, 2});
    Step(20);
    EXPECT_FALSE(controller->_currentShred);
    EXPECT_FALSE(controller->isDrag);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

// The middle zone's contacts and the blade's: only a blade met inside the middle zone breaks the
// object (once) and schedules the reset.
TEST_F(ShreddingControllerTest, OnlyABladeMetInsideTheMiddleZoneBreaks) {
    struct Case {
        const char* name;
        bool stayInZone, exitZone;
        bool breaks;
    };
    const Case cases[] = {
        {"blade alone", false, false, false},
        {"in the zone", true, false, true},
        {"left the zone", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        BuildMachine();
        GameObject* box = Waiting();
        ASSERT_TRUE(box);
        auto& shred = *box->GetComponent<ShredObject>();
        Collider& zone = *middle->GetComponent<Collider>();
        if (c.stayInZone) shred.OnTriggerStay(zone);
        EXPECT_EQ(shred.isMiddle.value, c.stayInZone);
        if (c.exitZone) shred.OnTriggerExit(zone);
        // Another tag changes nothing.
        shred.OnTriggerStay(*blade->GetComponent<Collider>());
        Trace::ClearCaptured();
        shred.OnTriggerEnter(*blade->GetComponent<Collider>());
        // A second blade in the same step finds it broken already.
        shred.OnTriggerEnter(*blade->GetComponent<Collider>());
        EXPECT_EQ(Volumes().size(), c.breaks ? 1u : 0u);
        EXPECT_EQ(box->IsDestroying(), c.breaks);
        EXPECT_EQ(controller->IsReset.value, c.breaks);
        Step();
        GameObject::Destroy(&controller->gameObject());
        GameObject::Destroy(middle);
        GameObject::Destroy(blade);
        Step();
    }
}

// A bite throws chips where something breaks: a whole object's full burst, a piece's half, and
// none off a piece of the last generation, which no longer breaks.
TEST_F(ShreddingControllerTest, ABiteThrowsChipsWhereSomethingBreaks) {
    struct Case {
        int generation;
        int chips;
    };
    const Case cases[] = {{1, 18}, {2, 9}, {3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.generation);
        Build();
        BuildMachine();
        GameObject& chipsObj = GameObject::Create("Chips");
        auto& ps = chipsObj.AddComponent<ParticleSystem>();
        auto& chips = chipsObj.AddComponentWith<Game_12::ShredChips>([&](Game_12::ShredChips& s) {
            s.particles = &ps;
            s.chips = 18;
        });
        GameObject* box = Waiting();
        ASSERT_TRUE(box);
        box->GetComponent<ShatterTool>()->generation = c.generation;
        box->GetComponent<ShatterTool>()->generationLimit = 3;
        auto& shred = *box->GetComponent<ShredObject>();
        shred.OnTriggerStay(*middle->GetComponent<Collider>());
        shred.OnTriggerEnter(*blade->GetComponent<Collider>());
        EXPECT_EQ(ps.particleCount(), c.chips);
        if (c.chips > 0) {
            EXPECT_LT((chipsObj.transform().position() - blade->transform().position()).magnitude(), 1e-4f);
        }
        Step();
        GameObject::Destroy(&controller->gameObject());
        GameObject::Destroy(&chips.gameObject());
        GameObject::Destroy(middle);
        GameObject::Destroy(blade);
        Step();
    }
}

// Dropped through the middle zone onto the blade, the object breaks at volume 1/2 (the spawned
// copy's name holds one "C"), its pieces that meet a blade again at 1/3; with sound off it is
// silent. Either way one reset comes 5 s after the first break.
TEST_F(ShreddingControllerTest, BreaksSoundQuieterEachGenerationAndOnlyWithSoundOn) {
    for (bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        Trace::ClearCaptured();
        Build(soundOn);
        BuildMachine();
        GameObject* box = Waiting();
        ASSERT_TRUE(box);
        box->transform().SetPosition({0, 0.5f, 0});
        Step(2);  // the zone is felt
        box->GetComponent<Rigidbody>()->SetIsKinematic(false);
        box->GetComponent<Rigidbody>()->SetVelocity({0, -3, 0});
        for (int i = 0; i < 60 && !controller->IsReset.value; ++i) Step();
        ASSERT_TRUE(controller->IsReset.value);
        Step();
        EXPECT_GE(Shreddables(), 2);
        // The pieces start inside the blade, which is no new contact: stop them, take the blade
        // away and bring it back over them.
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject& p = parent->GetChild(i).gameObject();
            EXPECT_EQ(p.GetComponent<ShatterTool>()->generation, 2);
            p.GetComponent<Rigidbody>()->SetVelocity({});
            p.GetComponent<Rigidbody>()->SetAngularVelocity({});
        }
        blade->transform().SetPosition({0, 20, 0});
        Step(3);
        blade->transform().SetPosition({0, -0.3f, 0});
        Step(3);
        std::vector<double> volumes = Volumes();
        if (!soundOn) {
            EXPECT_TRUE(volumes.empty());
        } else {
            ASSERT_GE(volumes.size(), 2u);
            EXPECT_NEAR(volumes[0], 0.5, 1e-3);
            for (size_t i = 1; i < volumes.size(); ++i) EXPECT_NEAR(volumes[i], 1.0 / 3.0, 1e-3);
        }
        GameObject::Destroy(&controller->gameObject());
        GameObject::Destroy(&parent->gameObject());
        GameObject::Destroy(middle);
        GameObject::Destroy(blade);
        Step();
    }
}

// Many breaks in a round schedule one reset: 5 s after the first break a single fresh object
// waits, and the later breaks bring no second one.
TEST_F(ShreddingControllerTest, ManyBreaksScheduleOneReset) {
    Build();
    BuildMachine();
    GameObject* box = Waiting();
    ASSERT_TRUE(box);
    Collider& zone = *middle->GetComponent<Collider>();
    Collider& tool = *blade->GetComponent<Collider>();
    auto bite = [&](GameObject& go) {
        auto& shred = *go.GetComponent<ShredObject>();
        shred.OnTriggerStay(zone);
        shred.OnTriggerEnter(tool);
    };
    box->transform().SetPosition(blade->transform().position());
    bite(*box);
    Step();
    ASSERT_TRUE(controller->IsReset.value);
    // Two seconds later every piece bites again.
    Step(120);
    std::vector<GameObject*> pieces;
    for (int i = 0; i < parent->childCount(); ++i) pieces.push_back(&parent->GetChild(i).gameObject());
    ASSERT_GE(pieces.size(), 2u);
    for (GameObject* p : pieces) bite(*p);
    Step(300 - 121 + 2);  // just past 5 s after the first break
    EXPECT_FALSE(controller->IsReset.value);
    ASSERT_EQ(parent->childCount(), 1);
    Ref<GameObject> fresh(Waiting());
    EXPECT_EQ(fresh->GetComponent<ShatterTool>()->generation, 1);
    // 5 s after the later breaks: still the same object, nothing spawned again.
    Step(130);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(parent->childCount(), 1);
}

// OnReset always schedules one, pending or not: two calls spawn twice, each clearing the parent.
TEST_F(ShreddingControllerTest, OnResetAlwaysSchedulesAReset) {
    Build();
    Ref<GameObject> first(Waiting());
    controller->OnReset();
    Step(60);
    controller->OnReset();
    Step(250);
    EXPECT_FALSE(first);
    Ref<GameObject> second(Waiting());
    ASSERT_TRUE(second);
    Step(60);
    EXPECT_FALSE(second);
    EXPECT_EQ(parent->childCount(), 1);
}

// The motor hums only while sound is on, and follows the setting when it changes.
TEST_F(ShreddingControllerTest, TheMotorFollowsTheSoundSetting) {
    GameObject& machine = GameObject::Create("Machine");
    auto& source = machine.AddComponentWith<AudioSource>([](AudioSource& a) {
        a.clip = Synth::Make(Game_12::ShredderArt::kMotorLoop);
        a.loop = true;
        a.playOnAwake = false;
    });
    machine.AddComponentWith<Game_12::ShredMotor>([&](Game_12::ShredMotor& m) { m.source = &source; });
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        settings->SetIsSoundOn(on);
        Step(2);
        EXPECT_EQ(source.isPlaying(), on);
    }
}

// A roller turns about its own x axis at _speed degrees per second.
TEST_F(ShreddingControllerTest, RollersTurnAboutTheirOwnXAxis) {
    GameObject& roller = GameObject::Create("Roller");
    roller.transform().SetEulerAngles({0, 90, 0});
    roller.AddComponentWith<Game_12::ShredRotate>([](Game_12::ShredRotate& r) { r._speed = 90.0f; });
    const Quaternion start = roller.transform().rotation();
    Step(60);
    const Quaternion expected = start * Quaternion::Euler({90, 0, 0});
    EXPECT_NEAR(Quaternion::Angle(roller.transform().rotation(), expected), 0.0f, 2.0f);
}

}  // namespace
}  // namespace fb
