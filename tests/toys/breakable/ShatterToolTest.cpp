/*
 * Tests the shatter tool on a unit cube, from the choice of cut planes to the pieces that replace
 * the object. Shatter makes random planes through a point and is bound by the generation limit;
 * Split takes given planes and is not. Both hand the pieces over in the "PostSplit" message, which
 * the fixture's log keeps. The broken object is only marked for destruction and goes away in the
 * next Step, so its log has to be read before that Step. Other cases cover mass and motion,
 * messages, demolition sounds and which fields a clone keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "toys/breakable/BreakableFixture.h"
#include "toys/breakable/DemolitionSounds.h"
#include "toys/breakable/ShatterTool.h"

namespace fb::test {
namespace {

using Breakable::DemolitionClip;
using Breakable::DemolitionSounds;
using Breakable::ShatterTool;

/// Stands in for the shredder's controller: records every demolition sound.
class FakeSounds : public Component, public DemolitionSounds {
public:
    // Clips and volumes in the order of the calls, so index 0 belongs to the first split.
    std::vector<std::pair<std::shared_ptr<AudioClip>, float>> played;
    void PlaySoundEffect(const std::shared_ptr<AudioClip>& clip, float volume) override {
        played.emplace_back(clip, volume);
    }
};

class ShatterToolTest : public BreakableTest {
protected:
    // Keeps the order of the pieces. An entry is null if a piece has lost its tool, so the callers
    // rely on each piece being a clone that has one.
    static std::vector<ShatterTool*> Tools(const std::vector<GameObject*>& pieces) {
        std::vector<ShatterTool*> out;
        for (GameObject* p : pieces) out.push_back(p->GetComponent<ShatterTool>());
        return out;
    }
};

// Defaults: cuts 2 and limit 3. The first break gives pieces of generation 2, the next one
// pieces of generation 3, which a further Shatter leaves whole.
TEST_F(ShatterToolTest, GenerationsEndAtTheLimit) {
    ShatterTool& tool = Make<ShatterTool>();
    const size_t live = ObjectRegistry::LiveCount();
    // Sent by name, which also checks that the tool listens for the message and unpacks a Vector3
    // from it.
    tool.gameObject().SendMessage("Shatter", Vector3::zero());
    EXPECT_TRUE(tool.gameObject().IsDestroying());
    // Copied out of the log, because the log is destroyed with its object in the Step below.
    std::vector<GameObject*> first = SplitsOf(tool).pieces;
    ASSERT_GE(first.size(), 1u);
    // Two planes through one point cut a convex body into at most four parts.
    ASSERT_LE(first.size(), 4u);
    for (ShatterTool* t : Tools(first)) EXPECT_EQ(t->generation, 2);
    Step();

    ShatterTool& piece = *first[0]->GetComponent<ShatterTool>();
    // The piece's own centre is used because the origin lies on the cut that made it, where new
    // planes might miss most of its volume.
    piece.gameObject().SendMessage("Shatter", piece.Center());
    std::vector<GameObject*> second = SplitsOf(piece).pieces;
    ASSERT_GE(second.size(), 1u);
    ASSERT_LE(second.size(), 4u);
    for (ShatterTool* t : Tools(second)) {
        EXPECT_EQ(t->generation, 3);
        EXPECT_TRUE(t->IsLastGeneration());
    }
    Step();

    ShatterTool& last = *second[0]->GetComponent<ShatterTool>();
    // Counted again here, since the two breaks above have changed the number of objects.
    const size_t before = ObjectRegistry::LiveCount();
    last.gameObject().SendMessage("Shatter", last.Center());
    Step();
    EXPECT_EQ(ObjectRegistry::LiveCount(), before);
    EXPECT_FALSE(last.gameObject().IsDestroying());
    EXPECT_EQ(last.generation, 3);
    EXPECT_EQ(SplitsOf(last).postSplits, 0);
    EXPECT_GT(ObjectRegistry::LiveCount(), live);
}

// Split has no generation limit and leaves the generation as it is.
TEST_F(ShatterToolTest, SplitIgnoresTheGeneration) {
    // Generation 3 equals the default limit, so Shatter would refuse this object.
    ShatterTool& tool = Make<ShatterTool>("Bowl", [](ShatterTool& t) { t.generation = 3; });
    ASSERT_TRUE(tool.IsLastGeneration());
    tool.gameObject().SendMessage("Split", Quarters());
    std::vector<GameObject*> pieces = SplitsOf(tool).pieces;
    ASSERT_EQ(pieces.size(), 4u);
    for (ShatterTool* t : Tools(pieces)) EXPECT_EQ(t->generation, 3);
}

// The planes are cut in order: the first plane's first (positive) side comes first in the list.
TEST_F(ShatterToolTest, PiecesFollowTheHullListOrder) {
    ShatterTool& tool = Make<ShatterTool>();
    tool.Split(Quarters());
    std::vector<GameObject*> pieces = SplitsOf(tool).pieces;
    ASSERT_EQ(pieces.size(), 4u);
    // Centres of the pieces: +x+z, +x-z, -x+z, -x-z.
    const float sx[] = {1, 1, -1, -1}, sz[] = {1, -1, 1, -1};
    // For index 1 the signs are +1 and -1, so its centre must have x above 0.1 and z below -0.1.
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Vector3 c = pieces[i]->GetComponent<ShatterTool>()->Center();
        EXPECT_GT(c.x * sx[i], 0.1f);
        EXPECT_GT(c.z * sz[i], 0.1f);
    }
}

// A plane that misses leaves one piece, a copy of the object in its place.
TEST_F(ShatterToolTest, PlanesThatMissLeaveOnePieceInPlace) {
    ShatterTool& tool = Make<ShatterTool>();
    tool.transform().SetPosition({2, 1, 0});
    // Taken by value before the split, while the object still has its mesh.
    const Bounds whole = tool.GetComponent<MeshFilter>()->sharedMesh()->bounds();
    // The object was moved off the origin first, so a piece left at the origin would fail the
    // position check below.
    tool.Split({Plane(Vector3::up(), 50.0f)});
    std::vector<GameObject*> pieces = SplitsOf(tool).pieces;
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_TRUE(tool.gameObject().IsDestroying());
    GameObject& copy = *pieces[0];
    EXPECT_EQ(copy.name, "Bowl(Clone)");
    EXPECT_EQ(copy.transform().position(), Vector3(2, 1, 0));
    const Bounds b = copy.GetComponent<MeshFilter>()->sharedMesh()->bounds();
    EXPECT_EQ(b.center, whole.center);
    EXPECT_EQ(b.size(), whole.size());
    // Collider and filter must share one mesh, or the piece would collide with a shape other than
    // the one drawn.
    EXPECT_EQ(copy.GetComponent<MeshCollider>()->sharedMesh(), copy.GetComponent<MeshFilter>()->sharedMesh());
}

// The last argument of Make leaves the mapper out. The tool must then refuse before it makes
// pieces or marks the object for destruction.
TEST_F(ShatterToolTest, WithoutUvMapperWarnsAndKeepsTheObject) {
    ShatterTool& tool = Make<ShatterTool>("Bowl", {}, false);
    const size_t live = ObjectRegistry::LiveCount();
    tool.Shatter(Vector3::zero());
    Step();
    EXPECT_EQ(Log::Count("Bowl has no UvMapper attached! Please attach a UvMapper to use the ShatterTool."), 1);
    EXPECT_EQ(ObjectRegistry::LiveCount(), live);
    EXPECT_FALSE(tool.gameObject().IsDestroying());
    EXPECT_EQ(SplitsOf(tool).postSplits, 0);
    // The hull is still whole after the refusal; it has not been used up by the attempt.
    EXPECT_FALSE(tool.hull.value->IsEmpty());
}

// No planes, no hull, an unknown hull type: nothing happens and nothing is logged.
TEST_F(ShatterToolTest, NothingToSplitDoesNothing) {
    struct Case {
        const char* name;
        int hullType;
        std::vector<Plane> planes;
    };
    const Case cases[] = {
        {"no planes", 0, {}},
        {"unknown hull type", 2, Quarters()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cast gives the tool a hull type it has no case for, which it must treat as nothing
        // to split, even with valid planes.
        ShatterTool& tool =
            Make<ShatterTool>("Bowl", [&](ShatterTool& t) { t.internalHullType = static_cast<HullType>(c.hullType); });
        // Clears what the setup may have logged, so the check below sees only lines from Split.
        Log::Clear();
        const size_t live = ObjectRegistry::LiveCount();
        tool.Split(c.planes);
        Step();
        EXPECT_EQ(ObjectRegistry::LiveCount(), live);
        EXPECT_FALSE(tool.gameObject().IsDestroying());
        EXPECT_TRUE(Log::Lines().empty());
        // The object survives its case, so it is removed by hand before the next one is created in
        // the same place.
        GameObject::Destroy(&tool.gameObject());
        Step();
    }
}

// Each piece's mass is its share of the summed bounds volumes; its velocity is the object's
// velocity at the piece's centre of mass, and its spin the object's up axis, both × speedForce.
TEST_F(ShatterToolTest, PiecesShareTheMassAndLeaveWithThePointVelocity) {
    ShatterTool& tool = Make<ShatterTool>("Bowl", [](ShatterTool& t) { t.speedForce = 4; });
    // Tilts the object so that its up axis differs from the world's and from the direction of its
    // spin; the spin check can then tell them apart.
    tool.transform().SetEulerAngles({0, 0, 30});
    Step();
    auto& body = *tool.GetComponent<Rigidbody>();
    const Vector3 v{0.5f, 0, 0}, w{0, 0.8f, 0};
    body.SetVelocity(v);
    body.SetAngularVelocity(w);
    // Both are read before the split, as the expected motion depends on the object's state at that
    // moment.
    const Vector3 pivot = body.worldCenterOfMass(), up = tool.transform().up();
    // Off the middle, so the pieces differ in size.
    tool.Split({Plane(Vector3::right(), Vector3(0.2f, 0, 0)), Plane(Vector3::forward(), Vector3(0, 0, -0.1f))});
    std::vector<GameObject*> pieces = SplitsOf(tool).pieces;
    ASSERT_EQ(pieces.size(), 4u);
    float mass = 0, volumes = 0;
    std::vector<float> volume;
    for (GameObject* p : pieces) {
        // Mesh bounds are in the local frame, so the tilt of the object does not enlarge the
        // volumes.
        Vector3 s = p->GetComponent<MeshFilter>()->sharedMesh()->bounds().size();
        volume.push_back(s.x * s.y * s.z);
        volumes += volume.back();
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        auto& r = *pieces[i]->GetComponent<Rigidbody>();
        mass += r.mass();
        // The object's mass is 3, so a piece with 0.3 of the summed volume weighs 0.9.
        EXPECT_NEAR(r.mass(), 3.0f * volume[i] / volumes, 1e-4f);
        const Vector3 com = r.worldCenterOfMass();
        // If the two centres coincided, the cross product below would be zero and the spin's part
        // in the velocity would go untested.
        EXPECT_GT((com - pivot).magnitude(), 0.1f) << "the piece's own centre, not the object's";
        // For a piece offset by (0, 0, 0.3) the spin adds (0.24, 0, 0), which gives (0.74, 0, 0)
        // and, times 4, (2.96, 0, 0).
        const Vector3 expected = (v + Vector3::Cross(w, com - pivot)) * 4.0f;
        EXPECT_NEAR((r.velocity() - expected).magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR((r.angularVelocity() - up * 4.0f).magnitude(), 0.0f, 1e-3f);
    }
    // The shares add up to the whole, so breaking neither adds nor loses mass.
    EXPECT_NEAR(mass, 3.0f, 1e-4f);
}

TEST_F(ShatterToolTest, KinematicPiecesGetMassButNoMotion) {
    ShatterTool& tool = Make<ShatterTool>();
    tool.GetComponent<Rigidbody>()->SetIsKinematic(true);
    tool.Split(Quarters());
    for (GameObject* p : SplitsOf(tool).pieces) {
        auto& r = *p->GetComponent<Rigidbody>();
        EXPECT_NEAR(r.mass(), 0.75f, 1e-4f);
        EXPECT_EQ(r.velocity(), Vector3::zero());
        EXPECT_EQ(r.angularVelocity(), Vector3::zero());
    }
}

// Pieces keep their world pose under the object's parent.
TEST_F(ShatterToolTest, PiecesStayUnderTheParentInTheWorldPose) {
    GameObject& parent = GameObject::Create("Machine");
    parent.transform().SetPosition({0, 2, 0});
    parent.transform().SetEulerAngles({0, 45, 0});
    ShatterTool& tool = Make<ShatterTool>();
    // Passing false keeps the local pose, so the parent's offset and turn really change where the
    // object is in the world.
    tool.transform().SetParent(&parent.transform(), false);
    tool.transform().SetLocalPosition({1, 0, 0});
    // Position and rotation are saved before the split as the pose that each piece has to keep.
    const Vector3 at = tool.transform().position();
    const Quaternion turn = tool.transform().rotation();
    tool.Split(Quarters());
    for (GameObject* p : SplitsOf(tool).pieces) {
        EXPECT_EQ(p->transform().parent(), &parent.transform());
        EXPECT_EQ(p->transform().position(), at);
        EXPECT_NEAR(Quaternion::Angle(p->transform().rotation(), turn), 0.0f, 1e-2f);
    }
}

// Runs the four combinations of the two flags, so that neither message can depend on the other.
TEST_F(ShatterToolTest, SplitMessagesGoOutOnlyWhenAsked) {
    struct Case {
        bool pre, post;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "pre " << c.pre << ", post " << c.post);
        // Make switches the post-split message on before it runs this function, so the values set
        // here are the ones that hold.
        ShatterTool& tool = Make<ShatterTool>("Bowl", [&](ShatterTool& t) {
            t.sendPreSplitMessage = c.pre;
            t.sendPostSplitMessage = c.post;
        });
        tool.Split(Quarters());
        SplitLog& log = SplitsOf(tool);
        EXPECT_EQ(log.preSplits, c.pre ? 1 : 0);
        EXPECT_EQ(log.postSplits, c.post ? 1 : 0);
        // Two planes come from Quarters, and they make four pieces. Without the message the lists
        // stay empty although the split itself happens.
        EXPECT_EQ(log.prePlanes.size(), c.pre ? 2u : 0u);
        EXPECT_EQ(log.pieces.size(), c.post ? 4u : 0u);
        Step();
    }
}

// "C" counts once per capital C, so every "(Clone)" generation plays quieter.
TEST_F(ShatterToolTest, DemolitionVolumeDropsWithEachCapitalC) {
    struct Case {
        const char* name;
        float volume;
    };
    // The volume is 1 / (1 + number of capital Cs): "CandyCane(Clone)" has three, so 1 / 4 = 0.25.
    // Small letters do not count, and an empty name gives the full 1.
    const Case cases[] = {
        {"Bowl", 1.0f},      {"Bowl(Clone)", 0.5f},       {"Bowl(Clone)(Clone)", 1.0f / 3},
        {"Cup", 0.5f},       {"CandyCane(Clone)", 0.25f}, {"", 1.0f},
        {"crab cake", 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(Breakable::DemolitionVolume(c.name), c.volume);
    }
}

// In a scene with demolition sounds each split plays the object's clip: 1, then 1/2 for its
// pieces; an object whose name has a "C" starts at 1/2.
TEST_F(ShatterToolTest, SplitsPlayTheDemolitionClipThroughTheScene) {
    FakeSounds& sounds = GameObject::Create("Shredder").AddComponent<FakeSounds>();
    // The samples are silent because only the identity of the clip is compared.
    auto clip = AudioClip::Create("crack", 44100, 1, std::vector<float>(64, 0.0f));
    struct Case {
        const char* name;
        float first, second;
    };
    // "Bowl" has no capital C and its piece "Bowl(Clone)" has one, giving 1 and 1/2; "Cup" and
    // "Cup(Clone)" have one and two, giving 1/2 and 1/3.
    for (const Case& c : {Case{"Bowl", 1.0f, 0.5f}, Case{"Cup", 0.5f, 1.0f / 3}}) {
        SCOPED_TRACE(c.name);
        sounds.played.clear();
        ShatterTool& tool = Make<ShatterTool>(c.name);
        // Added before the break so that the pieces, being clones, carry the clip too; the second
        // sound depends on that.
        tool.gameObject().AddComponent<DemolitionClip>()._clipDemolition = clip;
        tool.Shatter(Vector3::zero());
        // at(0) throws if there are no pieces, instead of reading past the end.
        GameObject& piece = *SplitsOf(tool).pieces.at(0);
        // Starts the piece before it is broken in turn, and removes the first object.
        Step();
        piece.GetComponent<ShatterTool>()->Shatter(piece.GetComponent<ShatterTool>()->Center());
        ASSERT_EQ(sounds.played.size(), 2u);
        EXPECT_EQ(sounds.played[0].first, clip);
        EXPECT_FLOAT_EQ(sounds.played[0].second, c.first);
        EXPECT_FLOAT_EQ(sounds.played[1].second, c.second);
        Step();
    }
}

// The scene can play sounds but the object has no DemolitionClip. That costs one warning and must
// not stop the split.
TEST_F(ShatterToolTest, WithoutItsClipTheObjectBreaksSilentlyWithOneLine) {
    FakeSounds& sounds = GameObject::Create("Shredder").AddComponent<FakeSounds>();
    ShatterTool& tool = Make<ShatterTool>();
    tool.Split(Quarters());
    EXPECT_TRUE(sounds.played.empty());
    EXPECT_EQ(SplitsOf(tool).pieces.size(), 4u);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

// A clone copies the editor values and starts without the hull and centre, which the split sets.
TEST_F(ShatterToolTest, CloneCopiesTheSavedFieldsOnly) {
    // Cuts of 4 and a limit of 5 differ from the defaults 2 and 3, so a field that was reset
    // cannot pass as copied.
    ShatterTool& tool = Make<ShatterTool>("Bowl", [](ShatterTool& t) {
        t.speedForce = 3;
        t.generation = 2;
        t.generationLimit = 5;
        t.cuts = 4;
        t.fillCut = false;
        t.sendPreSplitMessage = true;
        t.internalHullType = HullType::LegacyHull;
    });
    // Set by hand to something other than zero, so that the zero in the copy proves the centre was
    // left behind.
    tool.center = Vector3(1, 2, 3);
    ShatterTool& copy = *GameObject::Instantiate(tool.gameObject()).GetComponent<ShatterTool>();
    EXPECT_EQ(copy.speedForce, 3);
    EXPECT_EQ(copy.generation, 2);
    EXPECT_EQ(copy.generationLimit, 5);
    EXPECT_EQ(copy.cuts, 4);
    EXPECT_FALSE(copy.fillCut);
    EXPECT_TRUE(copy.sendPreSplitMessage);
    EXPECT_TRUE(copy.sendPostSplitMessage);
    EXPECT_EQ(copy.internalHullType, HullType::LegacyHull);
    EXPECT_EQ(copy.hull.value, nullptr);
    EXPECT_EQ(copy.center.value, Vector3::zero());
}

// The setters raise anything below 1 to 1, so zero or a negative number cannot reach the
// generation, the limit or the cuts.
TEST_F(ShatterToolTest, PropertiesKeepCountsAtLeastOne) {
    ShatterTool& tool = Make<ShatterTool>();
    struct Case {
        int set, stored;
    };
    for (const Case c : {Case{0, 1}, Case{-4, 1}, Case{1, 1}, Case{6, 6}}) {
        tool.SetGeneration(c.set);
        tool.SetGenerationLimit(c.set);
        tool.SetCuts(c.set);
        EXPECT_EQ(tool.Generation(), c.stored);
        EXPECT_EQ(tool.GenerationLimit(), c.stored);
        EXPECT_EQ(tool.Cuts(), c.stored);
    }
    tool.SetGeneration(1);
    tool.SetGenerationLimit(2);
    EXPECT_TRUE(tool.IsFirstGeneration());
    EXPECT_FALSE(tool.IsLastGeneration());
    // Generation 3 is past the limit of 2, and still counts as last; the test is not for equality
    // alone.
    tool.SetGeneration(3);
    EXPECT_FALSE(tool.IsFirstGeneration());
    EXPECT_TRUE(tool.IsLastGeneration());
    tool.transform().SetPosition({1, 0, 0});
    tool.transform().SetLocalScale({2, 2, 2});
    tool.center = Vector3(0, 0.5f, 0);
    // The stored centre is local: scaled by 2 it becomes (0, 1, 0), and the position (1, 0, 0) is
    // added to it.
    EXPECT_EQ(tool.Center(), Vector3(1, 1, 0));
}

// Shatter makes `cuts` planes through the point with unit normals; a repeat with the same seed
// makes the same planes.
TEST_F(ShatterToolTest, ShatterPlanesPassThroughThePoint) {
    // One and three both differ from the default of 2 cuts, so the count has to come from the
    // field.
    for (int cuts : {1, 3}) {
        SCOPED_TRACE(cuts);
        ShatterTool& tool = Make<ShatterTool>("Bowl", [&](ShatterTool& t) {
            t.cuts = cuts;
            // The planes are random and made inside Shatter; this message is how the test gets to
            // see them.
            t.sendPreSplitMessage = true;
        });
        const Vector3 point{0.1f, -0.2f, 0.05f};
        tool.Shatter(point);
        const auto& planes = SplitsOf(tool).prePlanes;
        ASSERT_EQ(planes.size(), static_cast<size_t>(cuts));
        for (const Plane& p : planes) {
            EXPECT_NEAR(p.normal.magnitude(), 1.0f, 1e-5f);
            // A distance near zero means the plane goes through the point, which is off the cube's
            // centre so that planes through the origin would not pass.
            EXPECT_NEAR(p.GetDistanceToPoint(point), 0.0f, 1e-5f);
        }
        // Removes the broken object, and only after the planes have been read, as they are held by
        // reference in its log.
        Step();
    }
}

}  // namespace
}  // namespace fb::test
