/*
 * Checks how a picker turns a raycast hit into a component of the wanted type, and when it logs a
 * warning. Some tests hand a filled-in RaycastHit straight to Of, which needs no physics; the last
 * one casts real rays through Pick. The fixture's picker remembers that it has warned, so the
 * order of hits within a test decides which object the single warning names.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"
#include "toys/kit/PointerPick.h"

namespace fb::test {
namespace {

// Holds nothing: the picker needs just a type to look for on the object it hit.
struct Probe : Component {};

class PointerPickTest : public EngineTest {
protected:
    // With probe false the object still has its collider, so a ray can hit it and the picker finds
    // no Probe there.
    static GameObject& Box(const std::string& name, Vector3 at, bool probe, int layer = 0) {
        GameObject& go = GameObject::Create(name);
        go.layer = layer;
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        if (probe) go.AddComponent<Probe>();
        return go;
    }
    static int Warnings() { return Log::Count(LogLevel::Warning); }

    // The three texts are built into the warning in this order: who picks, which component was
    // expected, and the advice that ends the line.
    PointerPick<Probe> pick{{"Test", "Probe", "keep the mask to the probes."}};
};

TEST_F(PointerPickTest, HitsWithoutTheComponentWarnOncePerPicker) {
    GameObject& cell = Box("Cell", {0, 0, 5}, true);
    GameObject& stranger = Box("Stranger", {3, 0, 5}, false);
    struct Case {
        GameObject* object;
        bool found;
    };
    // Three of the five rows fail, yet one warning is expected. The stranger must come before the
    // null object, because the logged line names the first failure.
    const Case cases[] = {{&cell, true}, {&stranger, false}, {nullptr, false}, {&stranger, false}, {&cell, true}};
    for (const Case& c : cases) {
        RaycastHit hit;
        hit.gameObject = c.object;
        EXPECT_EQ(pick.Of(hit) != nullptr, c.found) << (c.object ? c.object->name : "no object");
    }
    ASSERT_EQ(Warnings(), 1);
    EXPECT_EQ(Log::Lines().back().text, "Test pick hit 'Stranger', which has no Probe; keep the mask to the probes.");

    PointerPick<Probe> another{{"Other", "Probe", "fix it."}};
    RaycastHit strangerHit;
    strangerHit.gameObject = &stranger;
    another.Of(strangerHit);
    EXPECT_EQ(Warnings(), 2) << "each picker warns once of its own";
}

TEST_F(PointerPickTest, HitWithoutAnObjectIsNamedInsteadOfRead) {
    RaycastHit hit;
    // The hit has a collider but its gameObject stays null, so the picker has to put a placeholder
    // in the message instead of reading a name.
    hit.collider = Box("Gone", {0, 0, 5}, false).GetComponent<BoxCollider>();
    EXPECT_EQ(pick.Of(hit), nullptr);
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(Log::Lines().back().text.find("'(no object)'"), std::string::npos);
}

TEST_F(PointerPickTest, QuietPickerWritesNothing) {
    // Built without any texts, this picker still returns null for a failed hit but logs nothing.
    PointerPick<Probe> quiet;
    RaycastHit hit;
    hit.gameObject = &Box("Stranger", {0, 0, 5}, false);
    EXPECT_EQ(quiet.Of(hit), nullptr);
    hit.gameObject = nullptr;
    EXPECT_EQ(quiet.Of(hit), nullptr);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(PointerPickTest, PickTellsAMissFromAHitWithoutTheComponent) {
    constexpr int kProbeLayer = 8;
    Box("Cell", {0, 0, 5}, true, kProbeLayer);
    Box("Stranger", {0, 3, 5}, false, kProbeLayer);
    Step();
    struct Case {
        const char* what;
        Vector3 direction;
        float maxDistance;
        int layerMask;
        bool hitSomething, found;
    };
    // The slope of up is chosen to meet the stranger: at z = 5 the ray has risen 0.6 * 5 = 3, the
    // height of that box's centre.
    const Vector3 ahead{0, 0, 1}, up{0, 0.6f, 1};
    const Case cases[] = {
        {"cell", ahead, 100, Physics::DefaultRaycastLayers, true, true},
        {"cell out of reach", ahead, 3, Physics::DefaultRaycastLayers, false, false},
        {"cell on a layer left out", ahead, 100, 1 << 0, false, false},
        {"stranger", up, 100, 1 << kProbeLayer, true, false},
        {"nothing", {0, -1, 0}, 100, Physics::DefaultRaycastLayers, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picked<Probe> picked = pick.Pick(Ray({0, 0, 0}, c.direction), c.maxDistance, c.layerMask);
        EXPECT_EQ(picked.hitSomething(), c.hitSomething);
        EXPECT_EQ(picked.component != nullptr, c.found);
        // On a miss the returned hit must be blank, so callers can't mistake it for an object.
        if (!c.hitSomething) {
            EXPECT_EQ(picked.hit.gameObject, nullptr);
        }
    }
    // Of the five rows, just the stranger is a hit without a Probe. The three misses must not use
    // up or add a warning.
    EXPECT_EQ(Warnings(), 1);
}

}  // namespace
}  // namespace fb::test
