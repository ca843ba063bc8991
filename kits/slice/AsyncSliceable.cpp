#include "kits/slice/AsyncSliceable.h"

#include <algorithm>
#include <cmath>

#include "engine/jobs/Jobs.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "kits/slice/MeshSlicer.h"

namespace fb {

namespace {

// A piece thinner than this share of the mesh's size is float noise of a cut along a face
// already made (the knife resting on a fresh cut face), not a slice.
constexpr float kSliverShare = 1e-3f;

// Farthest any vertex of the piece lies on its side of the plane.
float Depth(const MeshData& piece, const Plane& plane, float side) {
    float deepest = 0.0f;
    for (const Vector3& p : piece.positions) deepest = std::max(deepest, side * plane.GetDistanceToPoint(p));
    return deepest;
}

}  // namespace

// What a cut takes to the worker and brings back.
struct SliceWork {
    std::shared_ptr<const MeshData> surface;
    bool cut = false;
    std::shared_ptr<MeshData> negative, positive;
};

bool AsyncSliceable::Slice(const Plane& worldPlane, int sliceId, std::function<void(const SliceObjects&)> done) {
    if (busy_ || spent_) return false;
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        Log::Warning(name() + " has an AsyncSliceable but no mesh to slice; give it a MeshFilter with a mesh.");
        return false;
    }
    // The plane in the mesh's space: its point moves like a point, its normal by the transpose of
    // the object's linear part (rotation, then scale), so non-uniform scale keeps it a plane.
    const Transform& t = transform();
    const Vector3 point = t.InverseTransformPoint(worldPlane.normal * -worldPlane.distance);
    const Vector3 normal = Vector3::Scale(t.InverseTransformDirection(worldPlane.normal), t.lossyScale());
    if (!(normal.sqrMagnitude() > 1e-20f)) {
        Log::Warning(name() + " was asked to slice along a plane without a direction; nothing is cut.");
        return false;
    }
    const Plane local(normal, point);

    busy_ = true;
    sliceId_ = sliceId;
    // The worker reads the surface the last cut left, or a copy of the mesh taken now: the scene
    // may change the shared mesh while the cut runs.
    std::shared_ptr<const MeshData> surface = surface_;
    std::shared_ptr<const Mesh> meshCopy = surface ? nullptr : filter->sharedMesh()->Clone();
    std::shared_ptr<const CutFaceMapping> mapping = cutFaceMapping;
    Jobs::Run(
        *this,
        [surface, meshCopy, mapping, local]() mutable {
            SliceWork w;
            if (!surface) surface = std::make_shared<const MeshData>(MeshData::FromMesh(*meshCopy));
            w.surface = surface;
            static const PlanarProjection planar;
            SliceResult r = SliceMesh(*surface, local, mapping ? *mapping : planar);
            const float sliver = kSliverShare * surface->ComputeBounds().size().magnitude();
            w.cut = r.cut && Depth(r.negative, local, -1.0f) > sliver && Depth(r.positive, local, 1.0f) > sliver;
            if (w.cut) {
                w.negative = std::make_shared<MeshData>(std::move(r.negative));
                w.positive = std::make_shared<MeshData>(std::move(r.positive));
            }
            return w;
        },
        [done = std::move(done)](AsyncSliceable& self, SliceWork work) { self.Finish(work, done); },
        // The player watches the knife go in: the cut goes before any painting in the background.
        Jobs::Priority::First);
    return true;
}

void AsyncSliceable::Finish(SliceWork& work, const std::function<void(const SliceObjects&)>& done) {
    SliceObjects result;
    if (!work.cut) {
        busy_ = false;
        surface_ = work.surface;
    } else {
        spent_ = true;
        result.cut = true;
        result.negative = Ref<GameObject>(&MakePiece(work.negative, "negative"));
        result.positive = Ref<GameObject>(&MakePiece(work.positive, "positive"));
        GameObject::Destroy(&gameObject());
    }
    if (done) done(result);
}

GameObject& AsyncSliceable::MakePiece(const std::shared_ptr<MeshData>& piece, const char* side) {
    GameObject& clone = GameObject::Instantiate(gameObject(), transform().parent());
    auto mesh = piece->ToMesh(gameObject().name + " " + side);
    if (auto* filter = clone.GetComponent<MeshFilter>()) filter->SetMesh(mesh);
    if (auto* box = clone.GetComponent<BoxCollider>()) {
        box->SetCenter(mesh->bounds().center);
        box->SetSize(mesh->bounds().size());
    }
    if (auto* meshCollider = clone.GetComponent<MeshCollider>()) meshCollider->SetMesh(mesh);
    // Each piece's look changes on its own from now on (a slice's shader values follow the knife).
    if (auto* renderer = clone.GetComponent<MeshRenderer>()) renderer->materials();
    if (auto* sliceable = clone.GetComponent<AsyncSliceable>()) sliceable->surface_ = piece;
    return clone;
}

}  // namespace fb
