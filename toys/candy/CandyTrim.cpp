/*
 * Turns a candy's children into free bodies when the "PreSplit" message arrives. Release detaches
 * each child, adds the body and box collider it lacks, then launches it.
 */
#include "toys/candy/CandyTrim.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"

using namespace fb;

namespace Game_15 {

void CandyTrim::Awake() {
    OnMessage("PreSplit", [this](const std::any&) { Release(); });
}

void CandyTrim::Release() {
    Transform& self = transform();
    const auto* source = GetComponent<Rigidbody>();
    // Backwards, because SetParent takes the child out of this list and would shift the indices
    // after it.
    for (int i = self.childCount() - 1; i >= 0; --i) {
        Transform& child = self.GetChild(i);
        GameObject& trim = child.gameObject();
        child.SetParent(self.parent(), true);
        Rigidbody* body = trim.GetComponent<Rigidbody>();
        if (!body)
            body = &trim.AddComponentWith<Rigidbody>([this](Rigidbody& r) {
                r.SetMass(mass);
                r.SetDrag(0.4f);
                r.SetAngularDrag(1.2f);
            });
        const auto* filter = trim.GetComponent<MeshFilter>();
        if (filter && filter->sharedMesh() && !trim.GetComponent<BoxCollider>()) {
            const Bounds b = filter->sharedMesh()->bounds();
            trim.AddComponentWith<BoxCollider>([&](BoxCollider& box) {
                box.SetCenter(b.center);
                box.SetSize(b.size());
            });
        }
        // Only the horizontal offset counts; a trim directly above or below the middle has none to
        // normalise, so it goes right instead.
        Vector3 away = child.position() - self.position();
        away.y = 0;
        away = away.sqrMagnitude() > 1e-6f ? away.normalized() : Vector3::right();
        const Vector3 carried = source ? source->velocity() : Vector3::zero();
        // With pop at 1.4 this adds 1.4 outward and 1.12 upward to the candy's own velocity.
        body->SetVelocity(carried + away * pop + Vector3::up() * (pop * 0.8f));
        body->SetAngularVelocity(Vector3::Cross(Vector3::up(), away) * 6.0f);
    }
}

}  // namespace Game_15
