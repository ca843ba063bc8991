/*
 * Provides the base for physics tests: an engine with physics installed, short builders for
 * objects with colliders, and a recorder for contact callbacks. SetUp must run first, since it
 * sets the physics pointer that Steps reads. Watch ties a recorder to the fixture's lists, and
 * Count then looks up lines in them.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "support/EngineFixture.h"

namespace fb::test {

/// Writes every contact callback its object receives into a shared list, as "receiver kind other".
struct ContactLog : Component {
    std::vector<std::string>* sink = nullptr;
    // One collision as seen by the receiver. Names are copied as strings, so a record stays
    // readable after its objects are destroyed.
    struct Hit {
        std::string receiver, other, rigidbody;
        Vector3 impulse, relativeVelocity;
        std::vector<ContactPoint> contacts;
    };
    // Like sink, this may stay null; that kind of record is then skipped.
    std::vector<Hit>* hits = nullptr;

    void Note(const char* kind, const Collider& other) {
        if (sink) sink->push_back(name() + " " + kind + " " + other.name());
    }
    void OnTriggerEnter(Collider& other) override { Note("enter", other); }
    void OnTriggerStay(Collider& other) override { Note("stay", other); }
    void OnTriggerExit(Collider& other) override { Note("exit", other); }
    void OnCollisionEnter(const Collision& c) override {
        Note("collide", *c.collider);
        if (hits)
            hits->push_back({name(),
                             c.gameObject->name,
                             c.rigidbody ? c.rigidbody->name() : "",
                             c.impulse,
                             c.relativeVelocity,
                             {c.contacts.begin(), c.contacts.end()}});
    }
};

/// A headless engine with the physics system installed.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        physics = &Physics::Install();
    }
    /// Runs 1/60 s frames until n more physics steps were taken.
    void Steps(int n) {
        // Frames run at 60 Hz and physics at 50 Hz, so 25 steps need about 30 frames. The loop
        // ends only when stepCount reaches the target, and n = 0 runs no frame.
        uint64_t target = physics->stepCount() + static_cast<uint64_t>(n);
        while (physics->stepCount() < target) Step();
    }
    GameObject& Make(const std::string& name, Vector3 position, Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        // Sets the world position, also under a parent: with the parent at x = 5, a child made at
        // x = 5 has local x = 0.
        go.transform().SetPosition(position);
        return go;
    }
    BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size = Vector3::one()) {
        auto& c = Make(name, position).AddComponent<BoxCollider>();
        c.SetSize(size);
        return c;
    }
    SphereCollider& Sphere(const std::string& name, Vector3 position, float radius = 0.5f) {
        auto& c = Make(name, position).AddComponent<SphereCollider>();
        c.SetRadius(radius);
        return c;
    }
    ContactLog& Watch(GameObject& go) {
        auto& l = go.AddComponent<ContactLog>();
        // The recorder points into this fixture, so it must not be used after the fixture is gone.
        l.sink = &events;
        l.hits = &hits;
        return l;
    }
    int Count(const std::string& line) const {
        int n = 0;
        // Counts whole-line matches; each comparison adds 0 or 1.
        for (const auto& e : events) n += e == line;
        return n;
    }

    PhysicsSystem* physics = nullptr;
    std::vector<std::string> events;
    std::vector<ContactLog::Hit> hits;
};

}  // namespace fb::test
