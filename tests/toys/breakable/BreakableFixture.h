#pragma once
// A breakable cube at the origin (a mesh centred on its pivot, a convex mesh collider, a body
// without gravity, the planar cut mapping) and a receiver that records the split messages.
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/UvMapper.h"
#include "support/EngineFixture.h"

namespace fb::test {

/// Counts "PreSplit" and keeps the objects of the last "PostSplit".
class SplitLog : public Component {
public:
    int preSplits = 0;
    int postSplits = 0;
    std::vector<Plane> prePlanes;
    std::vector<GameObject*> pieces;

    void Awake() override {
        OnMessage("PreSplit", [this](const std::any& a) {
            ++preSplits;
            prePlanes = std::any_cast<std::vector<Plane>>(a);
        });
        OnMessage("PostSplit", [this](const std::any& a) {
            ++postSplits;
            pieces = std::any_cast<std::vector<GameObject*>>(a);
        });
    }
};

class BreakableTest : public EngineTest {
protected:
    /// The object with its T (a shatter component) set up by init, started.
    template <class T>
    T& Make(const std::string& name = "Bowl", const std::function<void(T&)>& init = {}, bool mapper = true) {
        GameObject& go = GameObject::Create(name);
        auto mesh = MeshGen::RoundedBox({1, 1, 1}, 0.1f, 2);
        go.AddComponent<MeshFilter>().SetSharedMesh(mesh);
        go.AddComponentWith<MeshCollider>([&](MeshCollider& c) {
            c.SetConvex(true);
            c.SetMesh(mesh);
        });
        go.AddComponentWith<Rigidbody>([](Rigidbody& r) {
            r.SetMass(3.0f);
            r.SetUseGravity(false);
        });
        if (mapper) go.AddComponent<PlanarUvMapper>();
        go.AddComponent<SplitLog>();
        T& tool = go.AddComponentWith<T>([&](T& t) {
            // Every piece reports its own split.
            t.sendPostSplitMessage = true;
            if (init) init(t);
        });
        Step();
        return tool;
    }
    /// Two planes through the origin that cut the cube into four.
    static std::vector<Plane> Quarters() { return {Plane(Vector3::right(), 0.0f), Plane(Vector3::forward(), 0.0f)}; }
    static SplitLog& SplitsOf(Component& c) { return *c.GetComponent<SplitLog>(); }
};

}  // namespace fb::test
