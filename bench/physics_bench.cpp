// Cost of the physics layer over Bullet: 200 dominoes standing along a curve and 20 balls thrown at
// them, stepped for 10 s of game time (500 steps of 0.02 s). The same bodies are stepped by raw
// Bullet in the same run; BM_PhysicsCompare interleaves the two and reports the ratio.
// The layer's extra work per step: Transform sync, pose write-back and contact dispatch (every
// domino has an OnCollisionEnter handler, as in the domino toy).
// Run: build-release/bench/bench_physics_bench
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <vector>

#include "engine/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "support/CountingNew.h"

// Allocation counters: operator new is ours (std containers, see CountingNew.h), btAlignedAlloc
// is Bullet's.
static std::atomic<long> gBullet{0};

namespace {

using namespace fb;

constexpr int kDominoes = 200;
constexpr int kBalls = 20;
constexpr int kSteps = 500;
constexpr int kWarmup = 100;  // steps before allocations count as steady state
constexpr float kDt = 0.02f;
const Vector3 kDominoSize{0.4f, 0.8f, 0.08f};
constexpr float kBallRadius = 0.15f;
constexpr float kBallMass = 0.5f;

// The layer's surface and sleep settings, repeated for the raw world so both simulate alike.
constexpr float kFriction = 0.7745967f;
constexpr float kSleep = 0.1f;
float AngularDamping() { return 1.0f - std::pow(1.0f + 0.05f * kDt, -1.0f / kDt); }

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 velocity;
};

struct Layout {
    std::vector<Pose> dominoes, balls;
};

// Dominoes 0.35 m apart along an S-curve; the first ball starts the chain, the others hit its side.
Layout MakeLayout() {
    Layout l;
    for (int i = 0; i < kDominoes; ++i) {
        float s = 0.35f * static_cast<float>(i);
        Vector3 p{s, kDominoSize.y * 0.5f, 2.0f * std::sin(s / 5.0f)};
        Vector3 tangent = Vector3{1, 0, 0.4f * std::cos(s / 5.0f)}.normalized();
        l.dominoes.push_back({p, Quaternion::LookRotation(tangent).normalized(), {}});
    }
    for (int j = 0; j < kBalls; ++j) {
        const Pose& d = l.dominoes[static_cast<size_t>(j * (kDominoes / kBalls))];
        Vector3 along = d.rotation * Vector3::forward();
        Vector3 side = d.rotation * Vector3::right();
        if (j == 0)
            l.balls.push_back({d.position - along * 0.8f + Vector3(0, 0.2f, 0), {}, along * 4.0f});
        else
            l.balls.push_back({d.position + side * 1.5f + Vector3(0, 0.3f, 0), {}, side * -5.0f});
    }
    return l;
}

/// What the domino toy does on impact: counts the strong ones.
struct Clack : Component {
    int* strong = nullptr;
    void OnCollisionEnter(const Collision& c) override {
        if (c.impulse.magnitude() > 0.1f) ++*strong;
    }
};

// ---- our layer ----

struct LayerRun {
    PhysicsSystem* physics = nullptr;
    std::vector<Transform*> dominoes;
    int strong = 0;

    explicit LayerRun(const Layout& l) {
        Log::SetSilent(true);
        EngineConfig config;
        config.dataDir = "/tmp/fidgetbox-bench";
        Engine::Init(config);
        physics = &Physics::Install();
        GameObject& ground = GameObject::Create("ground");
        ground.transform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({200, 1, 200});
        for (const Pose& p : l.dominoes) {
            GameObject& go = GameObject::Create("domino");
            go.transform().SetPositionAndRotation(p.position, p.rotation);
            go.AddComponent<BoxCollider>().SetSize(kDominoSize);
            go.AddComponent<Rigidbody>();
            go.AddComponent<Clack>().strong = &strong;
            dominoes.push_back(&go.transform());
        }
        for (const Pose& p : l.balls) {
            GameObject& go = GameObject::Create("ball");
            go.transform().SetPosition(p.position);
            go.AddComponent<SphereCollider>().SetRadius(kBallRadius);
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetMass(kBallMass);
            rb.SetVelocity(p.velocity);
        }
    }
    ~LayerRun() { Engine::Shutdown(); }
    void Step() { physics->FixedStep(kDt); }
};

// ---- raw Bullet ----

struct RawRun {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> dominoes;

    explicit RawRun(const Layout& l) {
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        auto* groundShape = new btBoxShape(btVector3(100, 0.5f, 100));
        shapes.emplace_back(groundShape);
        Add(groundShape, 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)), {});
        auto* dominoShape = new btBoxShape(btVector3(kDominoSize.x, kDominoSize.y, kDominoSize.z) * 0.5f);
        shapes.emplace_back(dominoShape);
        for (const Pose& p : l.dominoes) dominoes.push_back(Add(dominoShape, 1.0f, Frame(p), {}));
        auto* ballShape = new btSphereShape(kBallRadius);
        shapes.emplace_back(ballShape);
        for (const Pose& p : l.balls) Add(ballShape, kBallMass, Frame(p), p.velocity);
    }
    ~RawRun() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    static btTransform Frame(const Pose& p) {
        // Transform::SetRotation normalises; do the same so both worlds start bit for bit alike.
        Quaternion q = p.rotation.normalized();
        return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.position.x, p.position.y, p.position.z));
    }
    btRigidBody* Add(btCollisionShape* shape, float mass, const btTransform& frame, Vector3 velocity) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = frame;
        auto* body = new btRigidBody(info);
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
        body->setFriction(kFriction);
        body->setRestitution(0);
        if (mass > 0) {
            body->setDamping(0, AngularDamping());
            body->setSleepingThresholds(kSleep, kSleep);
        }
        world.addRigidBody(body);
        bodies.emplace_back(body);
        return body;
    }
    void Step() { world.stepSimulation(kDt, 0); }
};

double ThreadSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + 1e-9 * static_cast<double>(ts.tv_nsec);
}

void* CountedAlloc(size_t n) {
    ++gBullet;
    return std::malloc(n);
}
void CountedFree(void* p) { std::free(p); }

// Steps a fresh world of the layout for 10 s of game time per iteration; building and tearing
// down the world are not timed.
template <class Run>
void BM_Steps(benchmark::State& state) {
    Layout layout = MakeLayout();
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<Run>(layout);
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) run->Step();
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Steps<LayerRun>)->Name("BM_PhysicsLayer")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Steps<RawRun>)->Name("BM_RawBullet")->Unit(benchmark::kMillisecond);

// Both side by side, step for step, on the thread's CPU clock (so load changes hit both alike),
// plus the layer's steady-state allocations and a check that both simulated the same motion.
void BM_PhysicsCompare(benchmark::State& state) {
    Layout layout = MakeLayout();
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
    double layerTime = 0, rawTime = 0, drift = 0;
    long newAllocs = 0, bulletAllocs = 0, strong = 0, fallen = 0;
    int runs = 0;
    for (auto _ : state) {
        {
            RawRun raw(layout);
            LayerRun layer(layout);
            long newBefore = 0, bulletBefore = 0, newInRaw = 0;
            for (int i = 0; i < kSteps; ++i) {
                if (i == kWarmup) {
                    newBefore = fb::bench::allocations;
                    bulletBefore = gBullet;
                }
                double t0 = ThreadSeconds();
                long n0 = fb::bench::allocations;
                raw.Step();
                newInRaw += fb::bench::allocations - n0;
                double t1 = ThreadSeconds();
                layer.Step();
                double t2 = ThreadSeconds();
                rawTime += t1 - t0;
                layerTime += t2 - t1;
            }
            // Both worlds draw on Bullet's allocator alike; halve it for one world's share.
            newAllocs += fb::bench::allocations - newBefore - newInRaw;
            bulletAllocs += (gBullet - bulletBefore) / 2;

            for (int d = 0; d < kDominoes; ++d) {
                const btVector3& o = raw.dominoes[static_cast<size_t>(d)]->getWorldTransform().getOrigin();
                Vector3 p = layer.dominoes[static_cast<size_t>(d)]->position();
                drift = std::max(drift, static_cast<double>((p - Vector3(o.x(), o.y(), o.z())).magnitude()));
                fallen += p.y < 0.3f;
            }
            strong += layer.strong;
        }
        ++runs;
    }
    btAlignedAllocSetCustom(nullptr, nullptr);
    double steps = static_cast<double>(runs) * kSteps;
    double steady = static_cast<double>(runs) * (kSteps - kWarmup);
    state.counters["layer_us_per_step"] = layerTime / steps * 1e6;
    state.counters["raw_us_per_step"] = rawTime / steps * 1e6;
    state.counters["ratio"] = layerTime / rawTime;
    state.counters["layer_allocs_per_step"] = static_cast<double>(newAllocs) / steady;
    state.counters["bullet_allocs_per_step"] = static_cast<double>(bulletAllocs) / steady;
    state.counters["max_drift_m"] = drift;
    state.counters["fallen"] = static_cast<double>(fallen) / runs;
    state.counters["strong_hits"] = static_cast<double>(strong) / runs;
}
BENCHMARK(BM_PhysicsCompare)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
