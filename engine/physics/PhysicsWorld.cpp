// The Bullet side of the physics module: the world, the proxies that tie colliders and bodies to
// Bullet objects, the per-step sync, write-back and contact dispatch, and the Bullet-backed queries.
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btConvexHullComputer.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CookedMesh.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsGeometry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

// Vertex and hull arrays go to Bullet as packed scalars. Padding in Vector3, or a Bullet built
// with double scalars, would make it read wrong coordinates.
static_assert(sizeof(fb::Vector3) == 3 * sizeof(btScalar), "Bullet reads mesh vertices in place");

namespace fb::physics_detail {

namespace {

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Fb(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Fb(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Carries no scale; that goes into the Bullet shape itself. For a mesh the centre is the object's
// origin.
btTransform Pose(const WorldShape& s) { return btTransform(Bt(s.rotation), Bt(s.center)); }

// Broad-phase groups: static and kinematic solids never pair with each other; triggers pair with all.
constexpr int kGroupDynamic = 1;
constexpr int kGroupStatic = 2;
constexpr int kGroupKinematic = 4;
constexpr int kGroupTrigger = 16;
constexpr int kMaskAll = -1;
// Clears bits 2 and 4 and leaves the rest, so fixed solids still accept dynamic bodies (1) and
// triggers (16).
constexpr int kMaskFixed = kMaskAll & ~(kGroupStatic | kGroupKinematic);

// What a Bullet object's user pointer holds (userIndex2).
constexpr int kOwnerCollider = 1;
constexpr int kOwnerBody = 2;

// Surfaces combine like a default game material: friction 0.6 per pair (Bullet multiplies the two
// objects' values), no bounce.
constexpr float kFriction = 0.7745967f;
// Bodies rest below 0.1 m/s and 0.1 rad/s for Bullet's two seconds before they sleep.
constexpr float kLinearSleep = 0.1f;
constexpr float kAngularSleep = 0.1f;
// Hull margins inflate the shape; keep them small for the few-centimetre objects of the toys.
constexpr float kHullMargin = 0.005f;
// Lower limit for half extents and radii, so a collider scaled to nothing still gets a Bullet
// shape of positive size.
constexpr float kMinSize = 1e-5f;
// A solid contact begins once the gap is this small.
constexpr float kTouchSlop = 1e-3f;

float BulletDamping(float drag, float dt) {
    // Bullet scales velocity by (1 - d)^dt per step; match 1 / (1 + drag dt).
    if (drag <= 0) return 0;
    // Follows from setting (1 - d)^dt equal to 1 / (1 + drag dt). For drag 1 and dt 0.02, 1.02^-50
    // is about 0.372, so d is about 0.628.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// Pushes components near zero out to 1e-6 and keeps their sign, so mirroring survives and code
// that divides by the scale gets a finite result.
Vector3 SafeScale(Vector3 s) {
    auto fix = [](float v) { return std::fabs(v) < 1e-6f ? (v < 0 ? -1e-6f : 1e-6f) : v; };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

// The tolerance is absolute up to 1 and relative above it: 1e-6 for a value of 0.5, 1e-4 for a
// value of 100.
bool Differs(float a, float b) { return std::fabs(a - b) > 1e-6f * std::max(1.0f, std::fabs(a)); }
bool Differs(Vector3 a, Vector3 b) { return Differs(a.x, b.x) || Differs(a.y, b.y) || Differs(a.z, b.z); }

// Compares the sizes that matter for a's kind and takes b to be of the same kind. Position and
// rotation play no part.
bool DimsDiffer(const WorldShape& a, const WorldShape& b) {
    switch (a.kind) {
        case ShapeKind::Box:
            return Differs(a.halfExtents, b.halfExtents);
        case ShapeKind::Sphere:
            return Differs(a.radius, b.radius);
        case ShapeKind::Capsule:
            return Differs(a.radius, b.radius) || Differs(a.halfSegment, b.halfSegment);
        case ShapeKind::Mesh:
            return Differs(a.scale, b.scale);
    }
    return false;
}

// The limit is on the squared distance, so it stands for 1e-5 units. The absolute dot product is
// needed because q and -q are the same rotation.
bool Near(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-6f;
}

// Keeps the order of what remains, which the member lists need since their position is the
// compound's child index. An absent value changes nothing.
template <class T>
void EraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The shape points at array, so array is declared first and therefore destroyed last.
struct MeshBvh {
    btTriangleIndexVertexArray array;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// Builds the triangle tree on first use and caches it in the mesh, so colliders that share a mesh
// share one tree. It covers the unscaled vertices; scale is added per collider.
btBvhTriangleMeshShape* Bvh(const CookedMesh& m) {
    if (!m.bvh) {
        auto b = std::make_shared<MeshBvh>();
        btIndexedMesh im;
        im.m_numTriangles = m.triangleCount();
        // Bullet keeps these pointers instead of copying, so the index and vertex arrays must stay
        // where they are while the tree lives.
        im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
        im.m_triangleIndexStride = 3 * sizeof(int);
        im.m_numVertices = static_cast<int>(m.vertices.size());
        im.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
        im.m_vertexStride = sizeof(Vector3);
        im.m_indexType = PHY_INTEGER;
        im.m_vertexType = PHY_FLOAT;
        b->array.addIndexedMesh(im, PHY_INTEGER);
        b->shape.reset(new btBvhTriangleMeshShape(&b->array, true));
        m.bvh = b;
    }
    // The cached pointer has lost its type. This function stores a MeshBvh there, which is what
    // makes the cast back valid.
    return static_cast<MeshBvh*>(m.bvh.get())->shape.get();
}

}  // namespace

// ---- proxies ----

struct BodyProxy;

// The Bullet side of one registered collider. It owns the collision shape and is in one of three
// states: member of its owner's body shape, holder of its own object in co, or without either when
// it has no usable shape.
struct ColliderProxy {
    static constexpr size_t kStorage = std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape),
                                                 sizeof(btCapsuleShapeX), sizeof(btCapsuleShapeZ)});

    Collider* collider = nullptr;
    // Tells this registration from a later one of the same collider. Contact keys and pending
    // events carry it, so a collider switched off and on again does not receive its predecessor's
    // events.
    uint32_t serial = 0;
    // Position in World::colliders_, kept current so that removal can swap in the last entry
    // instead of searching.
    size_t index = 0;
    /// The shape as last given to Bullet.
    WorldShape shape;
    // Box, sphere and capsule shapes live here, so resizing them needs no allocation.
    alignas(16) unsigned char storage[kStorage];
    // Points into storage, hullShape or meshShape, whichever is in use, and is null without a
    // usable shape.
    btCollisionShape* btShape = nullptr;
    bool primitive = false;
    std::unique_ptr<btScaledBvhTriangleMeshShape> meshShape;
    std::unique_ptr<btConvexHullShape> hullShape;
    std::shared_ptr<const CookedMesh> mesh;  // Bullet points into its arrays
    BodyProxy* owner = nullptr;
    /// Part of the owner's Bullet shape (else it has its own object, co).
    bool member = false;
    bool trigger = false;
    int childIndex = -1;
    // Pose within the body's mass frame as last given to the compound. ColliderMoved compares
    // against it to skip children that merely moved along with the body.
    btTransform local;
    std::unique_ptr<btCollisionObject> co;
    // Transform version last taken over. Sync treats any difference as a move, so writing 0 forces
    // the shape to be read again.
    uint32_t version = 0;
    bool dirty = false;
    bool warnedPose = false;
    bool warnedHull = false;

    ~ColliderProxy() { DestroyShape(); }
    // Shapes go before mesh, because they may point into its arrays. A shape in storage needs the
    // explicit destructor call, as no smart pointer owns it.
    void DestroyShape() {
        if (primitive && btShape) btShape->~btCollisionShape();
        primitive = false;
        btShape = nullptr;
        meshShape.reset();
        hullShape.reset();
        mesh.reset();
    }
    // Replaces the shape at the same address, so a body or compound that already points at it
    // stays valid across a resize.
    template <class S, class... A>
    void Emplace(A&&... args) {
        if (primitive && btShape) btShape->~btCollisionShape();
        btShape = new (storage) S(std::forward<A>(args)...);
        primitive = true;
    }
    /// Takes s as the new shape; true when its size changed (the Bullet shape is resized in place,
    /// so whatever points at it keeps pointing at it).
    bool Resize(const WorldShape& s) {
        // Has to be compared before the next line overwrites the old sizes.
        bool resized = DimsDiffer(s, shape);
        shape = s;
        if (!resized) return false;
        if (s.kind != ShapeKind::Mesh) {
            BuildPrimitive(s);
        } else {
            if (hullShape) hullShape->setLocalScaling(Bt(SafeScale(s.scale)));
            if (meshShape) meshShape->setLocalScaling(Bt(SafeScale(s.scale)));
        }
        return true;
    }
    /// Box, sphere or capsule of s's size, made in place.
    void BuildPrimitive(const WorldShape& s) {
        switch (s.kind) {
            case ShapeKind::Box:
                Emplace<btBoxShape>(Bt(Vector3::Max(s.halfExtents, Vector3::one() * kMinSize)));
                break;
            case ShapeKind::Sphere:
                Emplace<btSphereShape>(std::max(s.radius, kMinSize));
                break;
            case ShapeKind::Capsule: {
                // Bullet takes the distance between the cap centres, without the caps. A half
                // segment of 0.5 with radius 0.5 gives h = 1 and a total length of 2.
                float r = std::max(s.radius, kMinSize), h = 2.0f * s.halfSegment;
                if (s.axis == 0)
                    Emplace<btCapsuleShapeX>(r, h);
                else if (s.axis == 2)
                    Emplace<btCapsuleShapeZ>(r, h);
                else
                    Emplace<btCapsuleShape>(r, h);
                break;
            }
            case ShapeKind::Mesh:
                break;
        }
    }
};

// The Bullet side of one registered Rigidbody. The btRigidBody is made in the first Rebuild and
// then reused, while its shape is swapped out whenever members change.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    // Also stored as the user index of the body and its separate collider objects, which is how
    // PairFilter knows they belong together.
    uint32_t serial = 0;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    /// In child order of the compound (or the single shape).
    std::vector<ColliderProxy*> members;
    /// Every collider that moves with this body, members or not.
    std::vector<ColliderProxy*> attached;
    /// Centre of mass in the object's local space, and the lossy scale it was placed with.
    Vector3 comLocal;
    Vector3 scale = Vector3::one();
    uint32_t version = 0;
    bool dirty = false;
    // False while the shape is being replaced. The btRigidBody can exist outside the world, so
    // body alone does not mean it is simulated.
    bool inWorld = false;
    bool kinematic = false;
    // Puts off the mass update to the end of Sync, so several resized members cost one inertia
    // calculation.
    bool massDirty = false;
    // Taken just before the simulation, so WriteBack also picks up a body that fell asleep during
    // the step.
    bool wasActive = false;
    // Velocity before the solver ran. Afterwards the collision has already changed it, so impact
    // speeds are computed from this value.
    Vector3 preVelocity;
};

// Exists while the joint is registered. The constraint comes and goes underneath it as bodies are
// rebuilt.
struct JointProxy {
    FixedJoint* joint = nullptr;
    size_t index = 0;
    /// Made once both bodies are in the world; dropped whenever either leaves it or is rebuilt.
    std::unique_ptr<btFixedConstraint> constraint;
    bool warned = false;
};

// Gathers the access to the components' private fields in one place, so the remaining code works
// through these functions.
struct Access {
    static ColliderProxy*& Proxy(Collider& c) { return c.proxy_.value; }
    static ColliderProxy* Proxy(const Collider& c) { return c.proxy_.value; }
    static BodyProxy*& Proxy(Rigidbody& rb) { return rb.proxy_.value; }
    static BodyProxy* Proxy(const Rigidbody& rb) { return rb.proxy_.value; }
    static JointProxy*& Proxy(FixedJoint& j) { return j.proxy_.value; }
    static JointProxy* Proxy(const FixedJoint& j) { return j.proxy_.value; }
    static void Break(FixedJoint& j) { j.broken_ = true; }
    /// The connected body's pose in the joint object's frame, taken the first time it is asked for.
    static void Anchor(FixedJoint& j, const Transform& a, const Transform& b, Vector3& pos, Quaternion& rot) {
        // Taken once and then kept. Constraints are dropped and remade often, and reading the pose
        // each time would let the joint settle wherever the bodies had drifted.
        if (!j.anchored_.value) {
            const Quaternion inv = Quaternion::Inverse(a.rotation());
            j.anchorPosition_ = inv * (b.position() - a.position());
            j.anchorRotation_ = inv * b.rotation();
            j.anchored_ = true;
        }
        pos = j.anchorPosition_.value;
        rot = j.anchorRotation_.value;
    }
    // Null for any collider that is not a MeshCollider. The shared pointer lets a proxy keep the
    // mesh alive while Bullet uses it.
    static std::shared_ptr<const CookedMesh> Cooked(const Collider& c) {
        auto* m = dynamic_cast<const MeshCollider*>(&c);
        return m ? m->cooked_ : nullptr;
    }
    static Vector3 StoredVelocity(const Rigidbody& rb) { return rb.velocity_.value; }
    static Vector3 StoredAngularVelocity(const Rigidbody& rb) { return rb.angularVelocity_.value; }
    static void StoreMotion(Rigidbody& rb, Vector3 v, Vector3 w) {
        rb.velocity_ = v;
        rb.angularVelocity_ = w;
    }
    /// Moves what the scripts added since the last step onto the Bullet body; true if anything was.
    static bool ApplyPending(Rigidbody& rb, btRigidBody& body) {
        // These are references into the component, so the assignment at the end empties the
        // pending values themselves.
        Vector3& f = rb.pendingForce_.value;
        Vector3& dv = rb.pendingDeltaV_.value;
        Vector3& t = rb.pendingTorque_.value;
        Vector3& ti = rb.pendingTorqueImpulse_.value;
        Vector3& dw = rb.pendingDeltaW_.value;
        // With nothing pending the body is left alone, and Step then does not wake it. Squares
        // cannot cancel out, so the sum is zero only when each vector is zero or vanishingly
        // small.
        if (f.sqrMagnitude() + dv.sqrMagnitude() + t.sqrMagnitude() + ti.sqrMagnitude() + dw.sqrMagnitude() == 0)
            return false;
        body.applyCentralForce(Bt(f));
        // Velocity changes bypass Bullet's force path, so the factor is applied by hand to keep
        // frozen axes frozen.
        body.setLinearVelocity(body.getLinearVelocity() + Bt(dv) * body.getLinearFactor());
        body.applyTorque(Bt(t));
        body.applyTorqueImpulse(Bt(ti));
        body.setAngularVelocity(body.getAngularVelocity() + Bt(dw) * body.getAngularFactor());
        f = dv = t = ti = dw = Vector3::zero();
        return true;
    }
};

namespace {

// Keeps colliders of one body from pairing with each other (a trigger child and its body's shape).
struct PairFilter : btOverlapFilterCallback {
    // Installing a filter replaces Bullet's own group and mask check, so that check is repeated
    // here before the body test.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        int b0 = static_cast<btCollisionObject*>(p0->m_clientObject)->getUserIndex();
        int b1 = static_cast<btCollisionObject*>(p1->m_clientObject)->getUserIndex();
        // Zero means no body and never blocks a pair. A trigger child carrying index 7 is kept
        // from the body with index 7 but still meets one with index 9.
        return b0 == 0 || b0 != b1;
    }
};

// A body's broad-phase box covers all its members, so each of them becomes a candidate. The caller
// has to test the shapes exactly.
void AppendColliders(const btCollisionObject* co, std::vector<Collider*>& out) {
    if (co->getUserIndex2() == kOwnerCollider) {
        out.push_back(static_cast<ColliderProxy*>(co->getUserPointer())->collider);
    } else if (co->getUserIndex2() == kOwnerBody) {
        for (ColliderProxy* m : static_cast<BodyProxy*>(co->getUserPointer())->members) out.push_back(m->collider);
    }
}

struct CollectRay : btBroadphaseRayCallback {
    std::vector<Collider*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        AppendColliders(static_cast<const btCollisionObject*>(proxy->m_clientObject), *out);
        // Returning true keeps the search going, so the whole candidate set is collected.
        return true;
    }
};

struct CollectBox : btBroadphaseAabbCallback {
    std::vector<Collider*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        AppendColliders(static_cast<const btCollisionObject*>(proxy->m_clientObject), *out);
        return true;
    }
};

struct WakeBox : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        auto* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        // Static colliders are plain collision objects for which upcast gives null. Waking is
        // limited to bodies that the solver can move.
        if (rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
        return true;
    }
};

enum class EventType : uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// Calls `call` on every enabled component of target while it is active and not being destroyed.
// The list is re-read after each call (a handler may add components); false once alive() fails,
// that is once either collider of the contact has left.
template <class Call, class Alive>
bool SendToObject(Ref<GameObject> target, Call&& call, Alive&& alive) {
    for (size_t i = 0;; ++i) {
        // Looked up again on each round, because the previous handler may have destroyed or
        // deactivated the object. Returning true here means the contact itself still stands.
        GameObject* go = target.get();
        if (!go || !go->activeInHierarchy() || go->IsDestroying()) return true;
        const auto& comps = go->components();
        if (i >= comps.size()) return true;
        Component* comp = comps[i].get();
        if (!comp->enabled() || comp->IsDestroying()) continue;
        call(*comp);
        if (!alive()) return false;
    }
}

}  // namespace

// ---- the world ----

class World {
public:
    World();
    ~World();

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c, bool notify);
    void MarkDirty(ColliderProxy* p);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void ParamsChanged(BodyProxy* b);
    void KinematicChanged(BodyProxy* b);
    void SetGravity(Vector3 g);
    void AddJoint(FixedJoint& j);
    void RemoveJoint(FixedJoint& j);
    void DropConstraint(JointProxy* jp);

    void Sync();
    void SyncForQuery();
    /// Builds what collider and body changes left dirty (also done by Sync).
    void ProcessStructural();
    void Step(float dt);

    // These objects refer to each other by address. dyn comes after the four it uses, so it is
    // destroyed before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
    uint64_t steps = 0;

private:
    // One manifold with points, seen in this step. The manifold number is an index into the
    // dispatcher and holds until Bullet changes its list.
    struct Touch {
        uint64_t key;
        int manifold;
        ColliderProxy* a;
        ColliderProxy* b;
        bool flip;  // manifold body 0 is b
        bool trigger;
        bool touching;
    };
    // A contact carried from one step to the next. The list stays sorted by key, which the merge
    // in GatherContacts depends on.
    struct Pair {
        uint64_t key;
        ColliderProxy* a;
        ColliderProxy* b;
        bool trigger;
        // Solids: Bullet may push apart bodies a step before they touch (speculative contacts);
        // the enter reports that push too, and the velocity from when the contact first formed.
        bool entered;
        Vector3 impulse;
        Vector3 relativeVelocity;
    };
    // Names the colliders by handle and serial rather than by pointer, since an earlier handler
    // may remove them before this event is delivered. record is -1 for triggers.
    struct Event {
        EventType type;
        Handle ha, hb;
        uint32_t sa, sb;
        int record;
    };
    // Refers to its points by position, because contacts_ may reallocate while further collisions
    // are recorded.
    struct Record {
        Vector3 impulse;
        Vector3 relativeVelocity;
        size_t first;
        size_t count;
    };

    // Expects a to have the lower serial, so a pair has one key whichever way Bullet lists it.
    // Serials 3 and 5 of a trigger pair give 3 in the high half and 5 * 2 + 1 = 11 in the low
    // half.
    static uint64_t Key(const ColliderProxy* a, const ColliderProxy* b, bool trigger) {
        return (static_cast<uint64_t>(a->serial) << 32) | (static_cast<uint64_t>(b->serial) << 1) | (trigger ? 1u : 0u);
    }

    void MarkDirty(BodyProxy* b);
    static BodyProxy* FindOwner(const Collider& c);
    void Assign(ColliderProxy* p);
    void Detach(ColliderProxy* p);
    void ReleaseBodyShape(BodyProxy* b);
    void Rebuild(BodyProxy* b);
    void ApplyParams(BodyProxy* b);
    btVector3 Inertia(BodyProxy* b, float mass) const;
    btTransform BodyFrame(const BodyProxy* b) const;
    void BodyMoved(BodyProxy* b);
    void ColliderMoved(ColliderProxy* p);
    void AddOwnObject(ColliderProxy* p);
    void Wake(const btVector3& lo, const btVector3& hi);
    void WakeAround(const btCollisionObject& co);
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    Vector3 GroupImpulse(size_t from, size_t to) const;
    int RecordCollision(size_t from, size_t to, const Pair& pair);
    ColliderProxy* Resolve(const btCollisionObject* co, int index) const;
    btTransform PoseOf(const ColliderProxy* p) const;
    /// Exact overlap of two convex colliders; false when either is not convex.
    bool ConvexOverlap(const ColliderProxy* a, const ColliderProxy* b, bool& overlap) const;
    Vector3 VelocityOf(const ColliderProxy* p) const;
    static Collider* Live(Handle h, uint32_t serial);
    /// Drops the constraints of every joint that holds b (before b leaves the world or changes).
    void DropJoints(const BodyProxy* b);
    /// Makes the constraints of joints whose bodies are both in the world now.
    void ConnectJoints();
    void Connect(JointProxy* jp);
    /// Lets go of the joints the solver broke in the last step and tells their objects.
    void ReportBreaks();

    PairFilter filter_;
    // Stands in for a body that has no usable collider, so it can still be simulated, and for one
    // whose real shape is about to go.
    btEmptyShape emptyShape_;
    std::vector<ColliderProxy*> colliders_;
    std::vector<BodyProxy*> bodies_;
    std::vector<JointProxy*> joints_;
    std::vector<Ref<FixedJoint>> broken_;
    std::vector<ColliderProxy*> dirtyColliders_;
    std::vector<BodyProxy*> dirtyBodies_;
    // Shared by colliders and bodies. It starts at 1 because a user index of 0 stands for no body.
    uint32_t nextSerial_ = 1;
    // Set after a step and cleared by SyncForQuery, so several queries between two steps refresh
    // the boxes once.
    bool aabbsStale_ = false;
    // Makes a nested ProcessStructural return at once; the running loop picks up whatever was
    // marked meanwhile.
    bool structuralBusy_ = false;

    // Contact bookkeeping, reused every step.
    std::vector<Touch> touches_;
    std::vector<Pair> pairs_;
    std::vector<Pair> nextPairs_;
    std::vector<Event> events_;
    std::vector<Record> records_;
    std::vector<ContactPoint> contacts_;
    // Refilled for each receiving side, so a handler's reference to it describes the contact
    // during that call alone.
    Collision collision_;
};

namespace {
// The world that the bridge functions below act on. While it is null they do nothing or report
// failure.
World* gWorld = nullptr;
}  // namespace

World::World() {
    dyn.setGravity(Bt(Physics::gravity()));
    dyn.getPairCache()->setOverlapFilterCallback(&filter_);
    // Sleeping bodies keep their boxes; everything we move updates its own.
    dyn.setForceUpdateAllAabbs(false);
}

World::~World() {
    // Constraints refer to the bodies, so they go first.
    for (JointProxy* jp : joints_) {
        DropConstraint(jp);
        Access::Proxy(*jp->joint) = nullptr;
        delete jp;
    }
    for (ColliderProxy* p : colliders_) {
        // All Bullet objects leave the world before any proxy is freed, since bodies point at
        // shapes owned by the collider proxies.
        if (p->co) dyn.removeCollisionObject(p->co.get());
        // Components can outlive the world, so their proxy pointers are cleared rather than left
        // dangling.
        Access::Proxy(*p->collider) = nullptr;
    }
    for (BodyProxy* b : bodies_) {
        if (b->inWorld) dyn.removeRigidBody(b->body.get());
        Access::Proxy(*b->rb) = nullptr;
    }
    for (ColliderProxy* p : colliders_) delete p;
    for (BodyProxy* b : bodies_) delete b;
}

// ---- registration ----

void World::AddCollider(Collider& c) {
    // A second registration of the same collider changes nothing.
    if (Access::Proxy(c)) return;
    auto* p = new ColliderProxy;
    p->collider = &c;
    p->serial = nextSerial_++;
    p->index = colliders_.size();
    colliders_.push_back(p);
    Access::Proxy(c) = p;
    // The shape is built later in ProcessStructural, when the collider's owner and settings are
    // read together.
    MarkDirty(p);
}

// Takes the collider out of Bullet and the contact list, frees its proxy and then, if notify is
// set, sends the trigger exits. Handlers run last so that they see a world without it.
void World::RemoveCollider(Collider& c, bool notify) {
    ColliderProxy* p = Access::Proxy(c);
    if (!p) return;
    // Its trigger contacts end now; the exits go out once it is out of the world.
    struct Ended {
        Handle other;
        uint32_t serial;
    };
    std::vector<Ended> ended;
    for (const Pair& pr : pairs_)
        if (pr.trigger && (pr.a == p || pr.b == p)) {
            Collider* other = pr.a == p ? pr.b->collider : pr.a->collider;
            ended.push_back({other->handle(), Access::Proxy(*other)->serial});
        }
    // Without this the next GatherContacts would read a freed proxy and report the same exits
    // again.
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [p](const Pair& pr) { return pr.a == p || pr.b == p; }),
                 pairs_.end());
    // Remembered now because Detach clears the owner. The Ref lets the code below notice if a
    // handler destroys the body.
    Ref<Rigidbody> ownerRb = p->owner ? p->owner->rb : nullptr;
    Detach(p);
    p->DestroyShape();
    EraseValue(dirtyColliders_, p);
    // Removal by swapping in the last entry; its index has to follow. When p is itself the last
    // entry this assigns it to itself.
    colliders_[p->index] = colliders_.back();
    colliders_[p->index]->index = p->index;
    colliders_.pop_back();
    Access::Proxy(c) = nullptr;
    delete p;
    if (!notify) return;

    Handle self = c.handle();
    for (const Ended& e : ended) {
        Collider* other = Live(e.other, e.serial);
        // Handlers of an earlier exit may have removed either side. c no longer has a proxy, so
        // its handle is all that can be checked.
        if (!other || !ObjectRegistry::Get(self)) continue;
        auto alive = [&] { return ObjectRegistry::Get(self) && Live(e.other, e.serial); };
        Rigidbody* otherRb = Access::Proxy(*other)->owner ? Access::Proxy(*other)->owner->rb : nullptr;
        // A body's object is listed only when it differs from the collider's own object, so no
        // object hears the same exit twice through its body.
        Ref<GameObject> targets[4] = {
            &other->gameObject(),
            otherRb && &otherRb->gameObject() != &other->gameObject() ? &otherRb->gameObject() : nullptr,
            &c.gameObject(),
            ownerRb && &ownerRb->gameObject() != &c.gameObject() ? &ownerRb->gameObject() : nullptr,
        };
        // The other side hears that c left; c's own side (when still active) that it lost other.
        for (int k = 0; k < 4; ++k) {
            if (!targets[k]) continue;
            Collider& arg = k < 2 ? c : *other;
            if (!SendToObject(
                    targets[k], [&arg](Component& comp) { comp.OnTriggerExit(arg); }, alive))
                break;
        }
    }
}

void World::MarkDirty(ColliderProxy* p) {
    // The flag keeps a collider from being queued twice before it is processed.
    if (p->dirty) return;
    p->dirty = true;
    dirtyColliders_.push_back(p);
}

void World::MarkDirty(BodyProxy* b) {
    if (b->dirty) return;
    b->dirty = true;
    dirtyBodies_.push_back(b);
}

void World::AddBody(Rigidbody& rb) {
    if (Access::Proxy(rb)) return;
    auto* b = new BodyProxy;
    b->rb = &rb;
    b->serial = nextSerial_++;
    b->index = bodies_.size();
    bodies_.push_back(b);
    Access::Proxy(rb) = b;
    MarkDirty(b);
    // Colliders already below it now move with it.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>())
        if (ColliderProxy* p = Access::Proxy(*c)) MarkDirty(p);
}

// Hands the body's colliders back to the dirty list, where the next ProcessStructural looks for
// another body above them or makes them stand alone.
void World::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = Access::Proxy(rb);
    if (!b) return;
    // Constraints hold references to the btRigidBody that is deleted below.
    DropJoints(b);
    if (b->body) {
        // Kept for when the body comes back (a pooled ball keeps its velocity).
        if (!b->kinematic) Access::StoreMotion(rb, Fb(b->body->getLinearVelocity()), Fb(b->body->getAngularVelocity()));
        ReleaseBodyShape(b);
    }
    for (ColliderProxy* p : b->attached) {
        // The links are cut here rather than through Detach, which would erase from the attached
        // list while it is being walked.
        p->owner = nullptr;
        p->member = false;
        // The old serial no longer names a body. Zero lifts the pair filter until the collider is
        // assigned again.
        if (p->co) p->co->setUserIndex(0);
        MarkDirty(p);
    }
    EraseValue(dirtyBodies_, b);
    bodies_[b->index] = bodies_.back();
    bodies_[b->index]->index = b->index;
    bodies_.pop_back();
    Access::Proxy(rb) = nullptr;
    delete b;
}

void World::ParamsChanged(BodyProxy* b) {
    if (!b->body || b->dirty) return;  // a rebuild applies them anyway
    // A switch between kinematic and dynamic changes groups and mesh shapes, so it needs a rebuild
    // rather than new parameters.
    if (b->kinematic != b->rb->isKinematic()) {
        KinematicChanged(b);
        return;
    }
    ApplyParams(b);
    if (!b->kinematic) b->body->activate(true);
}

// Stops the body, queues its mesh colliders and the body itself, and rebuilds at once so that
// calls right after this one meet a body in its new mode.
void World::KinematicChanged(BodyProxy* b) {
    if (b->body) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Non-convex meshes join a dynamic body as hulls and stand alone beside a kinematic one.
    for (ColliderProxy* p : b->attached)
        if (p->shape.kind == ShapeKind::Mesh) MarkDirty(p);
    MarkDirty(b);
    ProcessStructural();
}

void World::SetGravity(Vector3 g) {
    dyn.setGravity(Bt(g));
    // Bullet only updates awake bodies; sleeping ones must feel the change too.
    for (BodyProxy* b : bodies_) {
        // Bodies without a btRigidBody get the new value from ApplyParams when they are first
        // built.
        if (!b->body || b->kinematic || !b->rb->useGravity()) continue;
        b->body->setGravity(Bt(g));
        if (b->inWorld) b->body->activate(true);
    }
}

// ---- structure ----

void World::ProcessStructural() {
    if (structuralBusy_) return;
    structuralBusy_ = true;
    // Repeats until both lists are empty, because assigning colliders can dirty bodies and the
    // other way round.
    while (!dirtyColliders_.empty() || !dirtyBodies_.empty()) {
        // Assign may dirty more colliders' bodies; bodies rebuild once all their members are known.
        for (size_t i = 0; i < dirtyColliders_.size(); ++i) {
            ColliderProxy* p = dirtyColliders_[i];
            // Cleared before Assign, so a mark made during the call queues the collider again
            // instead of being lost.
            p->dirty = false;
            Assign(p);
        }
        dirtyColliders_.clear();
        for (size_t i = 0; i < dirtyBodies_.size(); ++i) {
            BodyProxy* b = dirtyBodies_[i];
            b->dirty = false;
            Rebuild(b);
        }
        dirtyBodies_.clear();
    }
    structuralBusy_ = false;
}

// Undoes Assign: removes the collider's own object or its place in a body. The shape itself
// survives, so callers that want it gone destroy it afterwards.
void World::Detach(ColliderProxy* p) {
    if (p->co) {
        // Must come before the removal, while the object still has its shape and pose. Triggers
        // hold nothing up, so they wake nobody.
        if (!p->trigger) WakeAround(*p->co);
        dyn.removeCollisionObject(p->co.get());
        p->co.reset();
    }
    if (BodyProxy* b = p->owner) {
        EraseValue(b->attached, p);
        if (p->member) {
            EraseValue(b->members, p);
            // The body's shape refers to this collider's shape, which the caller may destroy next,
            // so the body gives it up now and is rebuilt later.
            ReleaseBodyShape(b);
            MarkDirty(b);
        }
    }
    p->owner = nullptr;
    p->member = false;
    p->childIndex = -1;
}

void World::ReleaseBodyShape(BodyProxy* b) {
    DropJoints(b);
    // The body points at its members' shapes: keep it out of the world until it is rebuilt.
    if (b->inWorld) {
        btVector3 lo, hi;
        // Read while the real shape is still attached; after the swap below it would describe the
        // empty shape.
        b->body->getAabb(lo, hi);
        dyn.removeRigidBody(b->body.get());
        b->inWorld = false;
        // Whatever leaned on the body is woken, or it would sleep on in mid-air.
        Wake(lo, hi);
    }
    if (b->body) b->body->setCollisionShape(&emptyShape_);
    b->compound.reset();
}

BodyProxy* World::FindOwner(const Collider& c) {
    // As Collider::attachedRigidbody: the nearest enabled body on the object or above it.
    Rigidbody* rb = c.attachedRigidbody();
    // Also null when the body has no proxy. AddBody marks the colliders below a body dirty, so
    // they are assigned again once it has one.
    return rb ? Access::Proxy(*rb) : nullptr;
}

// Decides from scratch how a collider takes part in physics: whom it belongs to, which Bullet
// shape it gets and whether it joins a body or stands alone. It is the path for new colliders and
// structural changes; plain moves go through ColliderMoved.
void World::Assign(ColliderProxy* p) {
    Collider& c = *p->collider;
    Detach(p);
    WorldShape s;
    c.GetWorldShape(s);
    // Recorded together with the shape, so the next Sync does not take this pose for a new move.
    p->version = c.transform().version();
    p->shape = s;
    if (!ShapeIsFinite(s)) {
        if (!p->warnedPose) {
            p->warnedPose = true;
            Log::Warning("Collider on '" + c.name() +
                         "' has a non-finite pose or size; it stays out of physics until fixed.");
        }
        // The proxy stays registered without a shape. ColliderMoved tries again when the transform
        // next changes.
        p->DestroyShape();
        return;
    }
    BodyProxy* owner = FindOwner(c);
    bool trigger = c.isTrigger();
    // Triggers stay outside the body so that they do not push, and non-convex meshes stay outside
    // a kinematic body so that they keep their triangles. Other colliders with an owner become
    // part of its shape.
    bool member = owner && !trigger && (s.kind != ShapeKind::Mesh || s.convex || !owner->rb->isKinematic());
    bool hull = s.kind == ShapeKind::Mesh && (s.convex || member);
    if (s.kind == ShapeKind::Mesh && member && !s.convex && !p->warnedHull) {
        p->warnedHull = true;
        Log::Warning("MeshCollider on '" + c.name() +
                     "' is not convex but moves with a dynamic Rigidbody; it collides as its convex hull "
                     "(set it convex or make the body kinematic).");
    }

    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            p->BuildPrimitive(s);
            break;
        case ShapeKind::Mesh: {
            p->DestroyShape();
            // Held for as long as the Bullet shape may point into the mesh's arrays. Without a
            // mesh btShape stays null and the collider takes no part.
            p->mesh = Access::Cooked(c);
            if (!p->mesh) break;
            if (hull) {
                BuildHull(*p->mesh);
                if (p->mesh->hullPoints.empty()) break;
                p->hullShape.reset(new btConvexHullShape(
                    &p->mesh->hullPoints[0].x, static_cast<int>(p->mesh->hullPoints.size()), sizeof(Vector3)));
                p->hullShape->setMargin(kHullMargin);
                p->hullShape->setLocalScaling(Bt(SafeScale(s.scale)));
                p->btShape = p->hullShape.get();
            } else {
                // The tree is shared and unscaled; this light wrapper adds the collider's own
                // scale.
                p->meshShape.reset(new btScaledBvhTriangleMeshShape(Bvh(*p->mesh), Bt(SafeScale(s.scale))));
                p->btShape = p->meshShape.get();
            }
            break;
        }
    }
    p->owner = owner;
    p->trigger = trigger;
    // Happens even without a usable shape, so RemoveBody and KinematicChanged still reach this
    // collider.
    if (owner) owner->attached.push_back(p);
    if (!p->btShape) return;
    if (member) {
        p->member = true;
        owner->members.push_back(p);
        // The body picks the new member up in Rebuild, after the collider list has been worked
        // through.
        MarkDirty(owner);
        return;
    }
    AddOwnObject(p);
}

// Gives the collider a collision object of its own, used for triggers, static colliders and
// non-convex meshes that go with a kinematic body. Needs btShape to be set.
void World::AddOwnObject(ColliderProxy* p) {
    auto co = std::make_unique<btCollisionObject>();
    co->setCollisionShape(p->btShape);
    co->setWorldTransform(Pose(p->shape));
    co->setUserPointer(p);
    // Carries the owner's serial, so PairFilter keeps a trigger from reporting the body it is
    // attached to.
    co->setUserIndex(p->owner ? static_cast<int>(p->owner->serial) : 0);
    co->setUserIndex2(kOwnerCollider);
    co->setFriction(kFriction);
    co->setRestitution(0);
    int group, mask;
    if (p->trigger) {
        // Without contact response Bullet still finds the contact points but the solver does not
        // push on them.
        co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        group = kGroupTrigger;
        mask = kMaskAll;
    } else if (p->owner) {
        // A non-convex mesh beside a kinematic body: fixed for the solver, paired like the body.
        co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        group = kGroupKinematic;
        mask = kMaskFixed;
    } else {
        co->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        group = kGroupStatic;
        mask = kMaskFixed;
    }
    dyn.addCollisionObject(co.get(), group, mask);
    // Triggers watch sleeping bodies too; solids sleep like Bullet's own static bodies.
    co->forceActivationState(p->trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p->co = std::move(co);
    // A solid that appears must wake bodies asleep at that spot, or they would stay overlapped
    // with it.
    if (!p->trigger) WakeAround(*p->co);
}

// Bullet places a body's origin at its centre of mass, so the frame is the object's rotation at
// the transformed comLocal. WriteBack does the reverse.
btTransform World::BodyFrame(const BodyProxy* b) const {
    const Transform& t = b->rb->transform();
    return btTransform(Bt(t.rotation()), Bt(t.TransformPoint(b->comLocal)));
}

btVector3 World::Inertia(BodyProxy* b, float mass) const {
    btCollisionShape* shape = b->body->getCollisionShape();
    // The empty shape cannot supply an inertia, so a tenth of the mass is used on each axis: a
    // mass of 2 gives 0.2.
    if (shape == &emptyShape_) return btVector3(1, 1, 1) * (0.1f * mass);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    return inertia;
}

// Builds the body's shape, mass frame and parameters from its current members and puts it in the
// world. The btRigidBody is reused when there is one, so its velocity carries over.
void World::Rebuild(BodyProxy* b) {
    Rigidbody& rb = *b->rb;
    const Transform& t = rb.transform();
    // Its centre of mass may move: the joints take hold again from the new frame.
    DropJoints(b);
    if (b->inWorld) {
        dyn.removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    // The body must let go of the compound before the compound is freed.
    if (b->body) b->body->setCollisionShape(&emptyShape_);
    b->compound.reset();
    for (ColliderProxy* m : b->members) {
        WorldShape ms;
        m->collider->GetWorldShape(ms);
        // Members may have moved or been scaled since they were assigned, so sizes and poses are
        // read again before the centre is computed.
        if (ShapeIsFinite(ms)) m->Resize(ms);
    }

    Quaternion rot = t.rotation();
    Vector3 com = t.position();
    btCollisionShape* shape = &emptyShape_;
    // One primitive on the body's own object needs no compound: its shape serves directly, with
    // the mass frame at its centre. A mesh is excluded because its origin need not be its middle.
    bool single = b->members.size() == 1 && &b->members[0]->collider->transform() == &t &&
                  b->members[0]->shape.kind != ShapeKind::Mesh;
    if (single) {
        shape = b->members[0]->btShape;
        com = b->members[0]->shape.center;
        b->members[0]->childIndex = 0;
    } else if (!b->members.empty()) {
        // Volume-weighted centre, so a body turns about the middle of its shapes.
        float total = 0;
        Vector3 acc;
        for (ColliderProxy* m : b->members) {
            // Flat shapes have no volume; the floor keeps the total from being zero in the
            // division below. Weights of 1 at x = 0 and 3 at x = 4 put the centre at x = 3.
            float w = std::max(ShapeVolume(m->shape), 1e-12f);
            acc += (m->shape.kind == ShapeKind::Mesh ? ShapeBounds(m->shape).center : m->shape.center) * w;
            total += w;
        }
        com = acc / total;
        // Children are stored relative to the mass frame, so each world pose is taken through its
        // inverse.
        btTransform inv = btTransform(Bt(rot), Bt(com)).inverse();
        b->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b->members.size()));
        for (size_t i = 0; i < b->members.size(); ++i) {
            ColliderProxy* m = b->members[i];
            m->local = inv * Pose(m->shape);
            m->childIndex = static_cast<int>(i);
            b->compound->addChildShape(m->local, m->btShape);
        }
        shape = b->compound.get();
    }
    // Kept in the object's local space, so BodyFrame can follow later moves and scale changes
    // without a rebuild.
    b->comLocal = t.InverseTransformPoint(com);
    b->scale = t.lossyScale();
    btTransform frame(Bt(rot), Bt(com));
    if (!b->body) {
        // The mass of 1 is provisional and ApplyParams sets the real one. There is no motion state
        // because poses are copied by hand in BodyMoved and WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        b->body.reset(new btRigidBody(info));
        b->body->setUserPointer(b);
        b->body->setUserIndex(static_cast<int>(b->serial));
        b->body->setUserIndex2(kOwnerBody);
        // Brings back the velocity that RemoveBody stored, so a body that was switched off
        // continues as it was.
        if (!rb.isKinematic()) {
            b->body->setLinearVelocity(Bt(Access::StoredVelocity(rb)));
            b->body->setAngularVelocity(Bt(Access::StoredAngularVelocity(rb)));
        }
    } else {
        b->body->setCollisionShape(shape);
    }
    b->body->setWorldTransform(frame);
    // Set along with the world transform, so the jump to the new frame is not taken for movement.
    b->body->setInterpolationWorldTransform(frame);
    ApplyParams(b);
    const bool kin = b->kinematic;
    // Comes after ApplyParams, because Bullet reads the static flag and the gravity flag while
    // adding a body.
    dyn.addRigidBody(b->body.get(), kin ? kGroupKinematic : kGroupDynamic, kin ? kMaskFixed : kMaskAll);
    b->inWorld = true;
    // Kinematic bodies may sleep too (else what rests on them never would); moving one wakes it.
    b->body->forceActivationState(ACTIVE_TAG);
    b->body->setDeactivationTime(0);
    b->massDirty = false;
    // The current poses have just been used, so Sync should not report them as moves.
    b->version = t.version();
    for (ColliderProxy* m : b->members) m->version = m->collider->transform().version();
}

// Copies the Rigidbody's settings to Bullet. The shape has to be in place already, since inertia
// and the swept radius are derived from it.
void World::ApplyParams(BodyProxy* b) {
    Rigidbody& rb = *b->rb;
    btRigidBody& body = *b->body;
    const float dt = Time::fixedDeltaTime();
    b->kinematic = rb.isKinematic();
    if (b->kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
        // Mass 0 marks the body static; a kinematic body must stay in Bullet's moving list.
        body.setCollisionFlags((body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT) &
                               ~btCollisionObject::CF_STATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // A mass of zero would turn the body static in Bullet, so it is held slightly above.
        float m = std::max(rb.mass(), 1e-7f);
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT));
        body.setMassProps(m, Inertia(b, m));
        body.updateInertiaTensor();
    }
    // The conversion depends on the fixed time step in force at this call.
    body.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
    int c = rb.constraints();
    namespace RC = RigidbodyConstraints;
    // A factor of 0 on an axis cancels solver and force effects along it; 1 leaves it free.
    body.setLinearFactor(
        btVector3(c & RC::FreezePositionX ? 0 : 1, c & RC::FreezePositionY ? 0 : 1, c & RC::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(c & RC::FreezeRotationX ? 0 : 1, c & RC::FreezeRotationY ? 0 : 1, c & RC::FreezeRotationZ ? 0 : 1));
    if (rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        // Bullet keeps gravity as a force, so it is set after the mass.
        body.setGravity(dyn.getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        // The flag stops later world gravity from reaching the body, and this clears what it
        // already had.
        body.setGravity(btVector3(0, 0, 0));
    }
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous && !b->kinematic) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 size = hi - lo;
        // Half the thinnest side decides, as that is the way a fast body slips through. A size of
        // 0.1 by 0.2 by 0.3 gives r = 0.05, a threshold of 0.025 and a swept radius of 0.04.
        float r = 0.5f * std::max(std::min({size.x(), size.y(), size.z()}), 1e-3f);
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        // A threshold of zero turns continuous detection off, also for a body that had it before.
        body.setCcdMotionThreshold(0);
    }
    body.setFriction(kFriction);
    body.setRestitution(0);
    body.setSleepingThresholds(kLinearSleep, kAngularSleep);
}

// ---- per-step sync ----

void World::BodyMoved(BodyProxy* b) {
    const Transform& t = b->rb->transform();
    Vector3 scale = t.lossyScale();
    // A new scale resizes the shapes and so the inertia, which Sync recalculates once at its end.
    if (Differs(scale, b->scale)) {
        b->scale = scale;
        b->massDirty = true;
    }
    if (!b->inWorld) return;
    btTransform frame = BodyFrame(b);
    btRigidBody& body = *b->body;
    body.setWorldTransform(frame);
    // A kinematic body keeps its previous pose so Bullet derives the sweep's velocity from it;
    // a dynamic one is teleported.
    if (!b->kinematic) body.setInterpolationWorldTransform(frame);
    // A sleeping body that a script moves has to wake, or it would hang at its new place.
    body.activate(true);
    // Automatic box updates are limited to active objects, so a moved object refreshes its own.
    dyn.updateSingleAabb(&body);
}

// Takes over a changed transform with the least work that will do: a new assignment when owner or
// usability changed, otherwise a resize and a new pose in place.
void World::ColliderMoved(ColliderProxy* p) {
    Collider& c = *p->collider;
    if (!p->btShape && !p->member) {
        MarkDirty(p);  // had no usable shape; maybe it has one now
        return;
    }
    BodyProxy* owner = FindOwner(c);
    // Moving the object in the hierarchy can put it under another body, which makes it a different
    // kind of collider.
    if (owner != p->owner) {
        MarkDirty(p);
        return;
    }
    WorldShape s;
    c.GetWorldShape(s);
    if (!ShapeIsFinite(s)) {
        MarkDirty(p);
        return;
    }
    bool resized = p->Resize(s);
    if (p->member) {
        BodyProxy* b = p->owner;
        // A pending rebuild reads the members again, so there is nothing to do here.
        if (!b->inWorld || b->dirty) return;
        if (resized) b->massDirty = true;
        if (b->compound) {
            btTransform local = b->body->getWorldTransform().inverse() * Pose(s);
            // When the whole body moved, the child's pose inside it is unchanged and the compound
            // can be left alone. That relies on Sync having placed the bodies first.
            if (resized || !Near(local, p->local)) {
                p->local = local;
                b->compound->updateChildTransform(p->childIndex, local, true);
                dyn.updateSingleAabb(b->body.get());
            }
        } else {
            // The single shape sits at the centre of mass: a moved centre needs a new mass frame.
            if (!Near(Pose(s), b->body->getWorldTransform()))
                MarkDirty(b);
            else if (resized)
                dyn.updateSingleAabb(b->body.get());
        }
        return;
    }
    if (!p->co) return;
    btBroadphaseProxy* bp = p->co->getBroadphaseHandle();
    // The old box is read before the update, so whatever rested at the previous place can be woken
    // too.
    btVector3 oldLo = bp ? bp->m_aabbMin : btVector3(0, 0, 0), oldHi = bp ? bp->m_aabbMax : btVector3(0, 0, 0);
    p->co->setWorldTransform(Pose(s));
    dyn.updateSingleAabb(p->co.get());
    if (!p->trigger && bp) {
        // A moved fixed collider wakes what rested on it or what it now reaches.
        oldLo.setMin(bp->m_aabbMin);
        oldHi.setMax(bp->m_aabbMax);
        Wake(oldLo, oldHi);
    }
}

// Works on broad-phase boxes, so it may wake bodies that are near without touching.
void World::Wake(const btVector3& lo, const btVector3& hi) {
    WakeBox cb;
    broadphase.aabbTest(lo, hi, cb);
}

void World::WakeAround(const btCollisionObject& co) {
    btVector3 lo, hi;
    co.getCollisionShape()->getAabb(co.getWorldTransform(), lo, hi);
    Wake(lo, hi);
}

// Brings Bullet in line with the scene. The order matters: structure first so that proxies have
// bodies, then moved bodies, then colliders, whose local poses are measured against the bodies,
// then the structure those moves dirtied, then mass and finally joints.
void World::Sync() {
    ProcessStructural();
    for (BodyProxy* b : bodies_) {
        // A transform nobody changed keeps its version, so objects at rest cost one comparison.
        uint32_t v = b->rb->transform().version();
        if (v != b->version) {
            b->version = v;
            BodyMoved(b);
        }
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy* p = colliders_[i];
        uint32_t v = p->collider->transform().version();
        if (v != p->version) {
            p->version = v;
            ColliderMoved(p);
        }
    }
    ProcessStructural();
    for (BodyProxy* b : bodies_) {
        // A body without a btRigidBody keeps its flag; Rebuild sets the mass and clears it.
        if (!b->massDirty || !b->body) continue;
        b->massDirty = false;
        if (b->kinematic) continue;
        float m = std::max(b->rb->mass(), 1e-7f);
        b->body->setMassProps(m, Inertia(b, m));
        b->body->updateInertiaTensor();
    }
    // Last, because a constraint needs both bodies in the world at their current poses.
    ConnectJoints();
}

// Lets queries between steps see script changes at once instead of after the next step.
void World::SyncForQuery() {
    Sync();
    if (aabbsStale_) {
        // Bullet sizes the boxes before it integrates; queries need them where the bodies ended.
        dyn.updateAabbs();
        aabbsStale_ = false;
    }
}

// One fixed step: sync, pending forces, simulation, then results. WriteBack precedes
// GatherContacts because exact trigger tests need the final poses, and callbacks come afterwards
// so that scripts see transforms already moved.
void World::Step(float dt) {
    Sync();
    for (BodyProxy* b : bodies_) {
        if (!b->inWorld || b->kinematic) continue;
        btRigidBody& body = *b->body;
        // Forces do not wake a body in Bullet by themselves, so this does it when something was
        // pending.
        if (Access::ApplyPending(*b->rb, body)) body.activate(true);
        b->wasActive = body.isActive();
        b->preVelocity = Fb(body.getLinearVelocity());
    }
    // Zero substeps makes Bullet advance by exactly dt in one go instead of cutting time into
    // steps of its own.
    dyn.stepSimulation(dt, 0);
    ++steps;
    aabbsStale_ = true;
    WriteBack();
    GatherContacts();
    Dispatch();
    ReportBreaks();
}

// ---- joints ----

void World::AddJoint(FixedJoint& j) {
    // Registration alone makes no constraint; ConnectJoints does so once both bodies are there.
    if (Access::Proxy(j)) return;
    auto* jp = new JointProxy;
    jp->joint = &j;
    jp->index = joints_.size();
    joints_.push_back(jp);
    Access::Proxy(j) = jp;
}

void World::RemoveJoint(FixedJoint& j) {
    JointProxy* jp = Access::Proxy(j);
    if (!jp) return;
    DropConstraint(jp);
    // Same swap removal as for colliders, with the moved entry's index corrected.
    joints_[jp->index] = joints_.back();
    joints_[jp->index]->index = jp->index;
    joints_.pop_back();
    Access::Proxy(j) = nullptr;
    delete jp;
}

void World::DropConstraint(JointProxy* jp) {
    if (!jp->constraint) return;
    // What it held may rest on nothing now.
    jp->constraint->getRigidBodyA().activate(true);
    jp->constraint->getRigidBodyB().activate(true);
    // Bullet holds a plain pointer, so the constraint leaves the world before it is freed.
    dyn.removeConstraint(jp->constraint.get());
    jp->constraint.reset();
}

void World::DropJoints(const BodyProxy* b) {
    if (!b->body) return;
    const btRigidBody* body = b->body.get();
    for (JointProxy* jp : joints_)
        if (jp->constraint && (&jp->constraint->getRigidBodyA() == body || &jp->constraint->getRigidBodyB() == body))
            DropConstraint(jp);
}

void World::ConnectJoints() {
    // A broken joint stays registered but is not connected again. The others are tried at each
    // sync until both bodies are available.
    for (JointProxy* jp : joints_)
        if (!jp->constraint && !jp->joint->broken()) Connect(jp);
}

void World::Connect(JointProxy* jp) {
    FixedJoint& j = *jp->joint;
    Rigidbody* ra = j.GetComponent<Rigidbody>();
    Rigidbody* rb = j.connectedBody.get();
    if (!ra || !rb) return;
    if (ra == rb) {
        if (!jp->warned) Log::Warning("FixedJoint on '" + j.name() + "' is connected to its own body; it holds nothing.");
        // Connect runs again at each sync, so the flag limits the warning to one per registration.
        jp->warned = true;
        return;
    }
    BodyProxy* a = Access::Proxy(*ra);
    BodyProxy* b = Access::Proxy(*rb);
    if (!a || !b || !a->inWorld || !b->inWorld) return;
    Vector3 pos;
    Quaternion rot;
    Access::Anchor(j, ra->transform(), rb->transform(), pos, rot);
    // The joint frame is b's object frame where the anchor puts it, seen from each centre of mass.
    const btTransform objA(Bt(ra->transform().rotation()), Bt(ra->transform().position()));
    const btTransform objB(Bt(rb->transform().rotation()), Bt(rb->transform().position()));
    // Both frames describe the same spot when b sits at its anchored pose. Otherwise the solver
    // pulls the two together.
    const btTransform frameA = a->body->getWorldTransform().inverse() * objA * btTransform(Bt(rot), Bt(pos));
    const btTransform frameB = b->body->getWorldTransform().inverse() * objB;
    jp->constraint = std::make_unique<btFixedConstraint>(*a->body, *b->body, frameA, frameB);
    // An infinite limit means unbreakable, and Bullet's default threshold is left in place.
    if (std::isfinite(j.breakImpulse())) jp->constraint->setBreakingImpulseThreshold(j.breakImpulse());
    // Bullet's parameter asks whether to disable collisions between the pair, hence the negation.
    dyn.addConstraint(jp->constraint.get(), !j.enableCollision());
}

void World::ReportBreaks() {
    broken_.clear();
    for (JointProxy* jp : joints_) {
        // Bullet disables a constraint whose impulse passed its threshold, and that is how a break
        // shows up here.
        if (!jp->constraint || jp->constraint->isEnabled()) continue;
        DropConstraint(jp);
        Access::Break(*jp->joint);
        broken_.emplace_back(jp->joint);
    }
    // Receivers may disable or destroy joints: the list is walked only once it is complete.
    for (const Ref<FixedJoint>& j : broken_)
        if (j) j->gameObject().SendMessage("OnJointBreak", std::any(j->breakImpulse()));
}

// Copies simulated poses back to the transforms of dynamic bodies. Kinematic ones are driven by
// their transforms, so they are skipped.
void World::WriteBack() {
    for (BodyProxy* b : bodies_) {
        if (!b->inWorld || b->kinematic) continue;
        btRigidBody& body = *b->body;
        // A body that fell asleep in this step still moved in it.
        if (!body.isActive() && !b->wasActive) continue;
        const btTransform& tr = body.getWorldTransform();
        Quaternion q = Fb(tr.getRotation());
        // Steps back from the centre of mass to the object's origin. With comLocal (0,1,0), scale
        // 2, no rotation and Bullet's origin at y = 5, the object ends at y = 3.
        Vector3 pos = Fb(tr.getOrigin()) - q * Vector3::Scale(b->comLocal, b->scale);
        Transform& t = b->rb->transform();
        t.SetPositionAndRotation(pos, q);
        // Records our own write, otherwise the next Sync would treat it as a script's move,
        // teleport the body and keep it awake.
        b->version = t.version();
        for (ColliderProxy* p : b->attached) {
            p->version = p->collider->transform().version();
            // Members move inside the body's shape. Triggers have objects of their own, which must
            // be carried along here.
            if (!p->co) continue;
            p->collider->GetWorldShape(p->shape);
            p->co->setWorldTransform(Pose(p->shape));
            dyn.updateSingleAabb(p->co.get());
        }
    }
}

// ---- contacts ----

btTransform World::PoseOf(const ColliderProxy* p) const {
    // Without an object of its own the collider must be a member of a body, whose btRigidBody the
    // lines below use.
    if (p->co) return p->co->getWorldTransform();
    const btTransform& body = p->owner->body->getWorldTransform();
    return p->owner->compound ? body * p->local : body;
}

// The return value says whether the test applied at all; the answer is in overlap. A triangle mesh
// on either side gives false and the caller falls back to Bullet's points.
bool World::ConvexOverlap(const ColliderProxy* a, const ColliderProxy* b, bool& overlap) const {
    if (!a->btShape || !b->btShape || !a->btShape->isConvex() || !b->btShape->isConvex()) return false;
    auto* sa = static_cast<const btConvexShape*>(a->btShape);
    auto* sb = static_cast<const btConvexShape*>(b->btShape);
    btGjkEpaSolver2::sResults r;
    // Distance works on the shapes' cores; their margins round them out again.
    bool separated = btGjkEpaSolver2::Distance(sa, PoseOf(a), sb, PoseOf(b), btVector3(1, 0, 0), r);
    // Distance reports failure when the cores already overlap. Otherwise the margins close the
    // gap: a sphere's core is a point and its margin the radius, so radii 1 and 2 overlap up to a
    // distance of 3.
    overlap = !separated || r.distance <= sa->getMargin() + sb->getMargin();
    return true;
}

// Finds the collider behind a contact. Null means the object has no collider to report.
ColliderProxy* World::Resolve(const btCollisionObject* co, int index) const {
    if (co->getUserIndex2() == kOwnerCollider) return static_cast<ColliderProxy*>(co->getUserPointer());
    if (co->getUserIndex2() != kOwnerBody) return nullptr;
    const BodyProxy* b = static_cast<const BodyProxy*>(co->getUserPointer());
    if (b->members.empty()) return nullptr;
    if (!b->compound) return b->members[0];
    // Compound contacts carry the child index.
    return index >= 0 && static_cast<size_t>(index) < b->members.size() ? b->members[static_cast<size_t>(index)]
                                                                        : b->members[0];
}

// Static colliders count as still. A kinematic body has the velocity Bullet derived from its
// sweep, while a dynamic one gives its speed from before the impact.
Vector3 World::VelocityOf(const ColliderProxy* p) const {
    const BodyProxy* b = p->owner;
    if (!b || !b->inWorld) return Vector3::zero();
    return b->kinematic ? Fb(b->body->getLinearVelocity()) : b->preVelocity;
}

// Looks up a collider for a delayed event. The serial must match too, as the object may exist
// while its registration has ended or been replaced.
Collider* World::Live(Handle h, uint32_t serial) {
    auto* c = static_cast<Collider*>(ObjectRegistry::Get(h));
    if (!c) return nullptr;
    ColliderProxy* p = Access::Proxy(*c);
    return p && p->serial == serial ? c : nullptr;
}

// Turns Bullet's manifolds into events in three stages: collect touches, sort them by pair, and
// merge them with the pairs of the previous step. No handler runs here; Dispatch delivers the
// events.
void World::GatherContacts() {
    touches_.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        // Bullet keeps manifolds for objects whose boxes overlap, and one without points is no
        // contact yet.
        if (np == 0) continue;
        const btManifoldPoint& p0 = m->getContactPoint(0);
        // The child index of the first point decides which compound member the manifold is
        // credited to.
        ColliderProxy* c0 = Resolve(m->getBody0(), p0.m_index0);
        ColliderProxy* c1 = Resolve(m->getBody1(), p0.m_index1);
        // An object marked for destruction takes part in no more contacts; its pairs end here.
        if (!c0 || !c1 || c0 == c1 || c0->collider->IsDestroying() || c1->collider->IsDestroying()) continue;
        bool trigger = c0->trigger || c1->trigger;
        bool touching = false;
        if (trigger && ConvexOverlap(c0, c1, touching)) {
            // Exact at the poses the step ended with; Bullet's points lag a step or two behind.
        } else {
            // Triggers report true overlap; solids count once the surfaces meet.
            float limit = trigger ? 0.0f : kTouchSlop;
            for (int j = 0; j < np && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= limit;
        }
        // Ordering by serial gives both orders of the two bodies the same key. flip remembers the
        // swap so that normals can be turned to match.
        bool flip = c0->serial > c1->serial;
        ColliderProxy* a = flip ? c1 : c0;
        ColliderProxy* b = flip ? c0 : c1;
        touches_.push_back({Key(a, b, trigger), i, a, b, flip, trigger, touching});
    }
    // Puts manifolds of one pair side by side and in the order the merge needs. The manifold
    // number settles ties, so the order is repeatable.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.manifold < y.manifold; });

    nextPairs_.clear();
    events_.clear();
    records_.clear();
    contacts_.clear();
    auto emit = [&](EventType type, ColliderProxy* a, ColliderProxy* b, int record) {
        events_.push_back({type, a->collider->handle(), b->collider->handle(), a->serial, b->serial, record});
    };
    size_t i = 0, j = 0;
    constexpr uint64_t kEnd = ~uint64_t{0};
    // Steps through two sorted lists together. With old keys 3 and 7 and new keys 7 and 9, 3 has
    // ended, 7 continues and 9 is new. An exhausted list reads as kEnd, which sorts last.
    while (i < touches_.size() || j < pairs_.size()) {
        uint64_t tk = i < touches_.size() ? touches_[i].key : kEnd;
        uint64_t pk = j < pairs_.size() ? pairs_[j].key : kEnd;
        if (pk < tk) {
            // Solid pairs end without an event; only triggers report an exit.
            if (pairs_[j].trigger) emit(EventType::TriggerExit, pairs_[j].a, pairs_[j].b, -1);
            ++j;
            continue;
        }
        size_t end = i;
        bool touching = false;
        while (end < touches_.size() && touches_[end].key == tk) touching |= touches_[end++].touching;
        const Touch& t = touches_[i];
        // Touching and known give stay, touching alone gives enter, and known alone gives exit.
        // Points without true overlap on an unknown pair are ignored.
        if (t.trigger) {
            bool known = pk == tk;
            if (touching) {
                nextPairs_.push_back({tk, t.a, t.b, true, true, {}, {}});
                emit(known ? EventType::TriggerStay : EventType::TriggerEnter, t.a, t.b, -1);
            } else if (known) {
                emit(EventType::TriggerExit, t.a, t.b, -1);
            }
        } else {
            // Solid contacts last while Bullet keeps points for them.
            Pair pair = pk == tk ? pairs_[j] : Pair{tk, t.a, t.b, false, false, {}, VelocityOf(t.b) - VelocityOf(t.a)};
            // The impulse adds up over the steps until the surfaces meet, then the enter goes out
            // once. Later steps carry the pair along unchanged.
            if (!pair.entered) {
                pair.impulse += GroupImpulse(i, end);
                if (touching) {
                    pair.entered = true;
                    emit(EventType::CollisionEnter, t.a, t.b, RecordCollision(i, end, pair));
                }
            }
            nextPairs_.push_back(pair);
        }
        if (pk == tk) ++j;
        i = end;
    }
    // Committed before any callback runs, so removals inside callbacks edit the current list.
    pairs_.swap(nextPairs_);
}

// Adds up the normal impulses of the manifolds from..to-1 as one vector; friction is not part of
// it.
Vector3 World::GroupImpulse(size_t from, size_t to) const {
    Vector3 impulse;
    for (size_t k = from; k < to; ++k) {
        const Touch& t = touches_[k];
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(t.manifold);
        // Bullet's normal points from body 1 to body 0; ours towards the first collider.
        float sign = t.flip ? -1.0f : 1.0f;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            impulse += Fb(pt.m_normalWorldOnB) * (sign * pt.getAppliedImpulse());
        }
    }
    return impulse;
}

// Stores the contact points of one collision as the pair's first collider sees them. Dispatch
// reverses them for the second.
int World::RecordCollision(size_t from, size_t to, const Pair& pair) {
    Record r{};
    r.first = contacts_.size();
    for (size_t k = from; k < to; ++k) {
        const Touch& t = touches_[k];
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(t.manifold);
        float sign = t.flip ? -1.0f : 1.0f;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ContactPoint cp;
            // The two surface points differ by the gap or the penetration, so the middle is
            // reported.
            cp.point = (Fb(pt.getPositionWorldOnA()) + Fb(pt.getPositionWorldOnB())) * 0.5f;
            cp.normal = Fb(pt.m_normalWorldOnB) * sign;
            cp.separation = pt.getDistance();
            cp.thisCollider = pair.a->collider;
            cp.otherCollider = pair.b->collider;
            contacts_.push_back(cp);
        }
    }
    r.count = contacts_.size() - r.first;
    r.impulse = pair.impulse;
    r.relativeVelocity = pair.relativeVelocity;
    records_.push_back(r);
    return static_cast<int>(records_.size() - 1);
}

// Delivers the events of the step. Each one checks its colliders again, since any handler may
// disable or destroy objects that later events mention.
void World::Dispatch() {
    for (size_t e = 0; e < events_.size(); ++e) {
        const Event ev = events_[e];
        Collider* A = Live(ev.ha, ev.sa);
        Collider* B = Live(ev.hb, ev.sb);
        // If either side is gone the event is dropped; RemoveCollider has already sent the trigger
        // exits that were due.
        if (!A || !B) continue;
        auto alive = [&] { return Live(ev.ha, ev.sa) && Live(ev.hb, ev.sb); };
        // Both receivers of one side: the collider's object and its body's object when that differs.
        auto side = [&](Collider& self, auto&& call) {
            ColliderProxy* p = Access::Proxy(self);
            Rigidbody* rb = p && p->owner ? p->owner->rb : nullptr;
            Ref<GameObject> own = &self.gameObject();
            Ref<GameObject> body = rb && &rb->gameObject() != &self.gameObject() ? &rb->gameObject() : nullptr;
            if (!SendToObject(own, call, alive)) return false;
            return !body || SendToObject(body, call, alive);
        };
        switch (ev.type) {
            case EventType::TriggerEnter:
            case EventType::TriggerStay:
            case EventType::TriggerExit: {
                auto callWith = [&](Collider& other) {
                    return [&other, type = ev.type](Component& c) {
                        if (type == EventType::TriggerEnter)
                            c.OnTriggerEnter(other);
                        else if (type == EventType::TriggerStay)
                            c.OnTriggerStay(other);
                        else
                            c.OnTriggerExit(other);
                    };
                };
                // The second side is told only if both colliders survived the handlers of the
                // first.
                if (side(*A, callWith(*B))) side(*B, callWith(*A));
                break;
            }
            case EventType::CollisionEnter: {
                const Record& r = records_[static_cast<size_t>(ev.record)];
                std::span<ContactPoint> pts(contacts_.data() + r.first, r.count);
                auto fill = [&](Collider& other, Vector3 impulse, Vector3 rel) {
                    ColliderProxy* op = Access::Proxy(other);
                    collision_.collider = &other;
                    collision_.gameObject = &other.gameObject();
                    collision_.transform = &other.transform();
                    collision_.rigidbody = op && op->owner ? op->owner->rb : nullptr;
                    collision_.impulse = impulse;
                    collision_.relativeVelocity = rel;
                    collision_.contacts = pts;
                };
                auto call = [&](Component& c) { c.OnCollisionEnter(collision_); };
                fill(*B, r.impulse, r.relativeVelocity);
                // Stops before filling in data about a collider that a handler has just removed.
                if (!side(*A, call)) break;
                // The points were written from A's side, so for B the normals and the two
                // colliders are exchanged in place. A's handlers have finished with them by now.
                for (ContactPoint& cp : pts) {
                    cp.normal = -cp.normal;
                    std::swap(cp.thisCollider, cp.otherCollider);
                }
                // Impulse and relative velocity change sign with the point of view.
                fill(*A, -r.impulse, -r.relativeVelocity);
                side(*B, call);
                break;
            }
        }
    }
}

// ---- bridge ----

bool HasWorld() { return gWorld != nullptr; }

void JointEnabled(FixedJoint& j) {
    if (gWorld) gWorld->AddJoint(j);
}

void JointDisabled(FixedJoint& j) {
    if (gWorld) gWorld->RemoveJoint(j);
}

void JointDestroyed(FixedJoint& j) {
    if (gWorld) gWorld->RemoveJoint(j);
    // Cleared here as well, for the case where no world exists to do it.
    Access::Proxy(j) = nullptr;
}

void JointChanged(FixedJoint& j) {
    // Dropping is enough: the next Sync connects the joint again with its new settings.
    if (JointProxy* jp = Access::Proxy(j); gWorld && jp) gWorld->DropConstraint(jp);
}

bool JointHolding(const FixedJoint& j) {
    const JointProxy* jp = Access::Proxy(j);
    return gWorld && jp && jp->constraint;
}

void ColliderEnabled(Collider& c) {
    if (gWorld) gWorld->AddCollider(c);
}

void ColliderDisabled(Collider& c) {
    // Disabling tells both sides that their trigger contacts ended.
    if (gWorld) gWorld->RemoveCollider(c, true);
}

void ColliderDestroyed(Collider& c) {
    // Removes the collider without sending exits, since the component is going away.
    if (gWorld) gWorld->RemoveCollider(c, false);
    Access::Proxy(c) = nullptr;
}

void ColliderChanged(Collider& c, bool structural) {
    ColliderProxy* p = Access::Proxy(c);
    if (!gWorld || !p) return;
    // A structural change needs a new assignment, while a changed size or offset can be handled in
    // place.
    if (structural)
        gWorld->MarkDirty(p);
    else
        p->version = 0;  // re-read at the next sync like a moved collider
}

void BodyEnabled(Rigidbody& rb) {
    if (gWorld) gWorld->AddBody(rb);
}

void BodyDisabled(Rigidbody& rb) {
    if (gWorld) gWorld->RemoveBody(rb);
}

void BodyDestroyed(Rigidbody& rb) {
    if (gWorld) gWorld->RemoveBody(rb);
    Access::Proxy(rb) = nullptr;
}

void BodyParamsChanged(Rigidbody& rb) {
    // Without a proxy there is nothing to update, and Rebuild reads the settings when the body is
    // made.
    if (BodyProxy* b = Access::Proxy(rb); gWorld && b) gWorld->ParamsChanged(b);
}

void BodyKinematicChanged(Rigidbody& rb) {
    if (BodyProxy* b = Access::Proxy(rb); gWorld && b) gWorld->KinematicChanged(b);
}

// False means there is no Bullet body to ask, and both outputs are left as they were.
bool GetBodyVelocity(const Rigidbody& rb, Vector3& linear, Vector3& angular) {
    BodyProxy* b = Access::Proxy(rb);
    if (!gWorld || !b || !b->body) return false;
    linear = Fb(b->body->getLinearVelocity());
    angular = Fb(b->body->getAngularVelocity());
    return true;
}

// A null pointer leaves that velocity alone. False tells the caller that nothing was set.
bool SetBodyVelocity(Rigidbody& rb, const Vector3* linear, const Vector3* angular) {
    BodyProxy* b = Access::Proxy(rb);
    if (!gWorld || !b || !b->body) return false;
    if (linear) b->body->setLinearVelocity(Bt(*linear));
    if (angular) b->body->setAngularVelocity(Bt(*angular));
    if (b->inWorld) b->body->activate(true);
    return true;
}

bool GetBodyCenterOfMass(const Rigidbody& rb, Vector3& com) {
    // A body made or reshaped this frame (a fresh clone, a new mesh) gets its centre from its
    // current colliders, not from the shape it had.
    if (gWorld) gWorld->ProcessStructural();
    BodyProxy* b = Access::Proxy(rb);
    if (!gWorld || !b || !b->body) return false;
    com = Fb(b->body->getCenterOfMassPosition());
    return true;
}

bool SetBodySleeping(Rigidbody& rb, bool sleep) {
    BodyProxy* b = Access::Proxy(rb);
    // Kinematic bodies and those outside the world are refused, so the caller learns that nothing
    // happened.
    if (!gWorld || !b || !b->body || !b->inWorld || b->kinematic) return false;
    if (sleep) {
        // Stopped first, so the body does not resume an old motion when something wakes it.
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
    return true;
}

bool GetBodySleeping(const Rigidbody& rb, bool& sleeping) {
    BodyProxy* b = Access::Proxy(rb);
    if (!gWorld || !b || !b->body || !b->inWorld) return false;
    // A body that merely qualifies for sleep is in another state and still counts as awake.
    sleeping = b->body->getActivationState() == ISLAND_SLEEPING;
    return true;
}

void ApplyGravity(Vector3 g) {
    if (gWorld) gWorld->SetGravity(g);
}

void SyncForQuery() {
    if (gWorld) gWorld->SyncForQuery();
}

// Appends the colliders whose broad-phase boxes the segment crosses, which is more than it really
// hits. The boxes are used as they stand, so SyncForQuery belongs before this.
void RayCandidates(Vector3 from, Vector3 to, std::vector<Collider*>& out) {
    if (!gWorld) return;
    btVector3 f = Bt(from), t = Bt(to);
    btVector3 d = t - f;
    float len = d.length();
    // Written as a negation so that a NaN length is turned away too, along with a segment too
    // short to have a direction.
    if (!(len > 1e-9f)) return;
    d /= len;
    CollectRay cb;
    cb.out = &out;
    for (int k = 0; k < 3; ++k) {
        // Bullet's ray test against boxes wants inverse directions and their signs. A zero
        // component gets a huge value in place of a division by zero.
        cb.m_rayDirectionInverse[k] = d[k] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[k];
        cb.m_signs[k] = cb.m_rayDirectionInverse[k] < 0;
    }
    cb.m_lambda_max = d.dot(t - f);
    gWorld->broadphase.rayTest(f, t, cb);
}

void BoxCandidates(Vector3 min, Vector3 max, std::vector<Collider*>& out) {
    if (!gWorld) return;
    CollectBox cb;
    cb.out = &out;
    gWorld->broadphase.aabbTest(Bt(min), Bt(max), cb);
}

// A length that is sure to pass everything in the broad phase, for turning an endless ray into a
// segment: the distance to the centre of the overall box, half its diagonal and 1 to spare.
float RayReach(Vector3 origin) {
    if (!gWorld) return 0;
    btVector3 lo, hi;
    gWorld->broadphase.getBroadphaseAabb(lo, hi);
    Vector3 c = Fb((lo + hi) * 0.5f);
    return (origin - c).magnitude() + Fb((hi - lo) * 0.5f).magnitude() + 1.0f;
}

// Handles capsules and meshes; any other kind yields false and belongs to the box tests in
// PhysicsGeometry.
bool CapsuleOrMeshOverlapsBox(const WorldShape& s, Vector3 c, Quaternion q, Vector3 h) {
    btBoxShape box(Bt(h));
    // The box is meant to have exactly the half extents given, so no margin may be added around
    // it.
    box.setMargin(0);
    btTransform boxPose(Bt(q), Bt(c));
    btGjkEpaSolver2::sResults r;
    // Shapes' cores without margins: a capsule's core is its segment, a zero-margin hull is exact.
    auto overlaps = [&](const btConvexShape& shape, const btTransform& pose, float margin) {
        bool separated = btGjkEpaSolver2::Distance(&shape, pose, &box, boxPose, btVector3(1, 0, 0), r);
        // The small tolerance makes shapes that just touch count as overlapping despite rounding.
        return !separated || r.distance <= margin + 1e-5f;
    };
    switch (s.kind) {
        case ShapeKind::Capsule: {
            float height = 2.0f * s.halfSegment;
            if (s.axis == 0) return overlaps(btCapsuleShapeX(s.radius, height), Pose(s), s.radius);
            if (s.axis == 2) return overlaps(btCapsuleShapeZ(s.radius, height), Pose(s), s.radius);
            return overlaps(btCapsuleShape(s.radius, height), Pose(s), s.radius);
        }
        case ShapeKind::Mesh: {
            if (!s.mesh) return false;
            if (s.convex) {
                BuildHull(*s.mesh);
                // A mesh without triangles has no hull, and taking the address of its first point
                // would be invalid.
                if (s.mesh->hullPoints.empty()) return false;
                btConvexHullShape hull(&s.mesh->hullPoints[0].x, static_cast<int>(s.mesh->hullPoints.size()),
                                       sizeof(Vector3));
                hull.setMargin(0);
                hull.setLocalScaling(Bt(SafeScale(s.scale)));
                return overlaps(hull, Pose(s), 0);
            }
            // Triangles near the box, found in the mesh's unscaled space, tested exactly in world space.
            Vector3 sc = SafeScale(s.scale);
            Quaternion inv = Quaternion::Inverse(s.rotation);
            // Starts as an inside-out box. The eight corners of the query box, mapped to mesh
            // space, stretch it to cover them, and taking min and max copes with mirrored scales.
            btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
            for (int k = 0; k < 8; ++k) {
                Vector3 corner = c + q * Vector3{(k & 1) ? h.x : -h.x, (k & 2) ? h.y : -h.y, (k & 4) ? h.z : -h.z};
                Vector3 l = inv * (corner - s.center);
                btVector3 lp(l.x / sc.x, l.y / sc.y, l.z / sc.z);
                lo.setMin(lp);
                hi.setMax(lp);
            }
            struct Tri : btTriangleCallback {
                const WorldShape* s;
                Vector3 c, h;
                Quaternion q;
                bool hit = false;
                void processTriangle(btVector3* t, int, int) override {
                    // Bullet goes on calling for the remaining triangles, so later calls return
                    // early and keep the first hit.
                    if (hit) return;
                    hit = TriangleOverlapsBox(s->MeshPoint(Fb(t[0])), s->MeshPoint(Fb(t[1])), s->MeshPoint(Fb(t[2])), c,
                                              q, h);
                }
            } cb;
            cb.s = &s;
            cb.c = c;
            cb.h = h;
            cb.q = q;
            Bvh(*s.mesh)->processAllTriangles(&cb, lo, hi);
            return cb.hit;
        }
        default:
            return false;
    }
}

// ---- meshes ----

void BuildHull(const CookedMesh& m) {
    if (m.hullBuilt) return;
    // Set before the work, so a mesh that yields no hull is not tried again.
    m.hullBuilt = true;
    // Only vertices that triangles use: loose ones must not widen the hull.
    std::vector<Vector3> used;
    std::vector<bool> seen(m.vertices.size(), false);
    for (int i : m.indices)
        if (!seen[static_cast<size_t>(i)]) {
            seen[static_cast<size_t>(i)] = true;
            used.push_back(m.vertices[static_cast<size_t>(i)]);
        }
    // Leaves hullPoints empty, which callers check before they build a shape.
    if (used.empty()) return;
    btConvexHullComputer hc;
    // The two zeros ask for no shrinking, so the hull passes through the outermost vertices.
    hc.compute(&used[0].x, sizeof(Vector3), static_cast<int>(used.size()), 0, 0);
    for (int i = 0; i < hc.vertices.size(); ++i) m.hullPoints.push_back(Fb(hc.vertices[i]));
    // Without a computed hull the raw points still serve as a point cloud. There are no faces
    // then, so hullIndices stays empty.
    if (m.hullPoints.empty()) {
        m.hullPoints = used;
        return;
    }
    Vector3 centroid;
    for (const Vector3& p : m.hullPoints) centroid += p;
    // The average of the corners lies within the hull, so it can tell which way each face points.
    centroid /= static_cast<float>(m.hullPoints.size());
    float volume = 0;
    for (int f = 0; f < hc.faces.size(); ++f) {
        const btConvexHullComputer::Edge* start = &hc.edges[hc.faces[f]];
        int a = start->getSourceVertex();
        const btConvexHullComputer::Edge* e = start->getNextEdgeOfFace();
        int b = e->getSourceVertex();
        // Splits each polygon into a fan around its first corner: corners 0, 1, 2, 3 give (0,1,2)
        // and (0,2,3).
        for (e = e->getNextEdgeOfFace(); e != start; e = e->getNextEdgeOfFace()) {
            int c = e->getSourceVertex();
            Vector3 pa = m.hullPoints[static_cast<size_t>(a)], pb = m.hullPoints[static_cast<size_t>(b)],
                    pc = m.hullPoints[static_cast<size_t>(c)];
            // Six times the signed volume of the tetrahedron from the centroid to this triangle. A
            // positive value means the winding already points outwards; otherwise two corners are
            // swapped, which the inside test relies on.
            float side = Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), pa - centroid);
            volume += std::fabs(side);
            if (side >= 0)
                m.hullIndices.insert(m.hullIndices.end(), {a, b, c});
            else
                m.hullIndices.insert(m.hullIndices.end(), {a, c, b});
            b = c;
        }
    }
    Vector3 size = m.bounds.size();
    float scale = std::max({size.x, size.y, size.z, 1e-6f});
    // Compared with the cube of the largest side, so the size of the mesh does not matter. For a
    // side of 1 the summed value must stay below 1e-6 to count as flat.
    m.hullFlat = volume < 1e-6f * scale * scale * scale;
}

// Casts a segment in the mesh's unscaled space and reports the nearest hit. fraction is relative
// to the segment, and triangle counts cooked triangles. Outputs are untouched on a miss.
bool RaycastMeshLocal(const CookedMesh& m, Vector3 from, Vector3 to, bool hitBackfaces, float& fraction, int& triangle,
                      Vector3& normal) {
    struct Nearest : btTriangleRaycastCallback {
        int triangle = -1;
        btVector3 normal;
        Nearest(const btVector3& f, const btVector3& t, unsigned flags) : btTriangleRaycastCallback(f, t, flags) {}
        btScalar reportHit(const btVector3& n, btScalar hitFraction, int, int tri) override {
            triangle = tri;
            normal = n;
            // Returning the fraction shortens the ray, so Bullet reports nearer triangles from
            // here on and the last report is the nearest.
            return hitFraction;
        }
    };
    btVector3 f = Bt(from), t = Bt(to);
    Nearest cb(f, t, hitBackfaces ? 0u : static_cast<unsigned>(btTriangleRaycastCallback::kF_FilterBackfaces));
    Bvh(m)->performRaycast(&cb, f, t);
    if (cb.triangle < 0 || cb.triangle >= m.triangleCount()) return false;
    fraction = cb.m_hitFraction;
    triangle = cb.triangle;
    normal = Fb(cb.normal);
    return true;
}

}  // namespace fb::physics_detail

namespace fb {

// The first system claims the global world. A later one still owns a World, but neither the bridge
// functions nor FixedStep use it.
PhysicsSystem::PhysicsSystem() : world_(std::make_unique<physics_detail::World>()) {
    if (!physics_detail::gWorld)
        physics_detail::gWorld = world_.get();
    else
        Log::Error("A second PhysicsSystem does nothing; use Physics::Install() once after Engine::Init().");
}

PhysicsSystem::~PhysicsSystem() {
    bool active = physics_detail::gWorld == world_.get();
    // Cleared before the world is destroyed, so bridge calls made from then on find no world
    // instead of a dying one.
    if (active) physics_detail::gWorld = nullptr;
    world_.reset();
    if (active) physics_detail::ResetSettings();
}

void PhysicsSystem::FixedStep(float dt) {
    // Only the system that owns the active world advances it.
    if (physics_detail::gWorld == world_.get()) world_->Step(dt);
}

uint64_t PhysicsSystem::stepCount() const { return world_->steps; }

}  // namespace fb
