/*
 * Breaks an object into convex pieces along world planes. A call or a message enters at Shatter,
 * which makes random planes, or at Split, which takes given ones; MakeHulls then cuts the hull
 * plane by plane and MakePieces turns each remaining hull into a clone. The hull list links these
 * two steps, and its index also names the piece in the hooks of derived classes. The hull must
 * exist first, from Start or from a parent's split, or nothing is cut.
 */
#include "toys/breakable/ShatterBase.h"

#include <algorithm>
#include <any>

#include "engine/log/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/random/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "kits/hull/UvMapper.h"

namespace fb::Breakable {

// Multiplying the normal by the scale keeps it at right angles to the plane when the scale is
// uneven. With scale (2, 1, 1) and no rotation, the world plane x + y = 0 becomes 2x + y = 0, so
// the normal (1, 1, 0) turns into (2, 1, 0) before normalising.
void PlaneToLocal(const Transform& transform, const Plane& plane, Vector3& localPoint, Vector3& localNormal) {
    localPoint = transform.InverseTransformPoint(plane.normal * -plane.distance);
    localNormal =
        Vector3::Scale(transform.InverseTransformDirection(plane.normal), transform.localScale()).normalized();
}

void ShatterBase::SetGeneration(int value) { generation = std::max(value, 1); }
void ShatterBase::SetGenerationLimit(int value) { generationLimit = std::max(value, 1); }
void ShatterBase::SetCuts(int value) { cuts = std::max(value, 1); }

Vector3 ShatterBase::Center() const { return transform().TransformPoint(center.value); }

void ShatterBase::Awake() {
    OnMessage("Shatter", [this](const std::any& arg) {
        // The pointer form of any_cast gives null on a type mismatch where the reference form
        // would throw, so a wrong argument ends in the warning.
        if (const auto* point = std::any_cast<Vector3>(&arg))
            Shatter(*point);
        else
            Log::Warning(name() + " got \"Shatter\" without a Vector3 world point; nothing breaks.");
    });
    OnMessage("Split", [this](const std::any& arg) {
        if (const auto* planes = std::any_cast<std::vector<Plane>>(&arg))
            Split(*planes);
        else
            Log::Warning(name() + " got \"Split\" without a std::vector<Plane> of world planes; nothing splits.");
    });
}

void ShatterBase::Start() {
    auto* filter = GetComponent<MeshFilter>();
    const std::shared_ptr<Mesh> shared = filter ? filter->sharedMesh() : nullptr;
    OnStartMesh();
    // A piece arrives with the hull its parent cut for it and keeps that one; only an object
    // without a hull builds one from its mesh.
    if (!hull.value && shared) {
        if (internalHullType == HullType::LegacyHull || internalHullType == HullType::FastHull)
            hull = Hull::Build(*shared, internalHullType);
    }
    center = shared ? shared->bounds().center : Vector3::zero();
}

void ShatterBase::Shatter(Vector3 point) {
    if (generation >= generationLimit) return;
    // Raised before the split so that the clones copy the new value. With a limit of 3, an object
    // at 1 breaks into pieces at 2, those break into pieces at 3, and these no longer break.
    generation += 1;
    std::vector<Plane> planes;
    // `cuts` is a public field and can be negative without passing its setter; converted to an
    // unsigned size, that would ask for a huge reserve.
    planes.reserve(std::max(cuts, 0));
    for (int i = 0; i < cuts; ++i) planes.emplace_back(Random::onUnitSphere(), point);
    Split(planes);
}

void ShatterBase::Split(const std::vector<Plane>& planes) {
    // These checks come before any message or change, so a refused split leaves the object whole.
    if (planes.empty() || !hull.value || hull.value->IsEmpty()) return;
    const auto* mapper = GetComponent<UvMapper>();
    if (!mapper) {
        Log::Warning(name() + " has no UvMapper attached! Please attach a UvMapper to use the ShatterTool.");
        return;
    }
    if (sendPreSplitMessage) gameObject().SendMessage("PreSplit", planes);
    MakeHulls(planes, *mapper);
    std::vector<GameObject*> made = MakePieces();
    if (sendPostSplitMessage) gameObject().SendMessage("PostSplit", made);
    // Destroyed last, because the clones are made from this object and "PostSplit" is still sent
    // to it.
    GameObject::Destroy(&gameObject());
}

// Each plane cuts every hull the earlier planes left; the list keeps first-then-second order.
void ShatterBase::MakeHulls(const std::vector<Plane>& planes, const UvMapper& mapper) {
    auto& list = pieces_.value;
    list.clear();
    list.push_back(hull.value);
    std::vector<std::shared_ptr<Hull>> next;
    for (const Plane& plane : planes) {
        Vector3 point, normal;
        PlaneToLocal(transform(), plane, point, normal);
        next.clear();
        for (const auto& h : list) {
            Hull::Pieces cut = h->Split(point, normal, fillCut, &mapper);
            // A plane that misses a hull leaves one side empty, and that side is dropped. Two
            // planes therefore give at most four pieces, and fewer when one of them misses.
            if (!cut.first->IsEmpty()) next.push_back(std::move(cut.first));
            if (!cut.second->IsEmpty()) next.push_back(std::move(cut.second));
        }
        list.swap(next);
    }
}

std::vector<GameObject*> ShatterBase::MakePieces() {
    const auto& list = pieces_.value;
    BeforePieces();
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<float> volumes;
    meshes.reserve(list.size());
    volumes.reserve(list.size());
    for (const auto& piece : list) {
        meshes.push_back(piece->GetMesh());
        Vector3 size = meshes.back()->bounds().size();
        // Every volume is known before the first clone is set up, so SetUpPiece can weigh one
        // piece against the whole.
        volumes.push_back(size.x * size.y * size.z);
    }
    // The clones must not copy the whole object's mesh or collider shape.
    auto* filter = GetComponent<MeshFilter>();
    if (filter) filter->SetSharedMesh(nullptr);
    auto* collider = GetComponent<MeshCollider>();
    if (collider) collider->SetMesh(nullptr);

    std::vector<GameObject*> made;
    made.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject& clone = ClonePiece(static_cast<int>(i));
        // Handed over by list index, so hull, mesh, volume and clone with the same number belong
        // together.
        if (auto* shatter = clone.GetComponent<ShatterBase>()) shatter->hull = list[i];
        if (auto* f = clone.GetComponent<MeshFilter>()) f->SetSharedMesh(meshes[i]);
        if (auto* c = clone.GetComponent<MeshCollider>()) c->SetMesh(meshes[i]);
        if (auto* shatter = clone.GetComponent<ShatterBase>()) shatter->center = meshes[i]->bounds().center;
        SetUpPiece(static_cast<int>(i), clone, volumes);
        made.push_back(&clone);
    }
    pieces_.value.clear();
    AfterPieces(made);
    return made;
}

}  // namespace fb::Breakable
