/*
 * Glues box-shaped fragments into a structure with breakable joints and then tracks what still
 * holds. Glue fills the fragment and joint lists and, in step with the joints, a list of index
 * pairs naming the two fragments each one ties. Start turns these into a count of holding joints
 * per fragment, and Update takes each lost joint off those counts once, so Start has to run after
 * Glue and before the first Update. Impacts take a separate path: a fragment's collision callback
 * filters by impulse and passes the event to its owner.
 */
#include "kits/destruction/Structure.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"

namespace fb::Destruction {

namespace {

// A speed under which a fragment counts as still (the physics' own sleeping threshold).
constexpr float kStill = 0.1f;

struct Box {
    Vector3 min, max;
};

// The world box round a fragment's rotated box.
Box WorldBox(const Fragment& f) {
    const Transform& t = f.transform();
    const Vector3 h = Vector3::Scale(f.size, t.lossyScale()) * 0.5f;
    const Quaternion q = t.rotation();
    const Vector3 c = t.position();
    const Vector3 ax = q * Vector3(h.x, 0, 0), ay = q * Vector3(0, h.y, 0), az = q * Vector3(0, 0, h.z);
    // The absolute parts of the three rotated half edges add up to the half extent along each
    // world axis. A 2 x 1 x 1 box turned 90 degrees about z has h = (1, 0.5, 0.5) and gets e =
    // (0.5, 1, 0.5).
    const Vector3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {c - e, c + e};
}

}  // namespace

// A fragment without an owner reports nothing. An impulse of exactly the threshold is reported,
// and the fragment's own position stands in when the collision carries no contact.
void Fragment::OnCollisionEnter(const Collision& collision) {
    if (!owner) return;
    const float impulse = collision.impulse.magnitude();
    if (impulse < owner->impactThreshold) return;
    const Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform().position();
    owner->ReportImpact({point, impulse, substance});
}

int Structure::Glue(GameObject& root, float gap, float minContact, float restingSlope) {
    auto* structure = root.GetComponent<Structure>();
    if (!structure) {
        Log::Warning("Structure::Glue found no Structure on '" + root.name + "'; add one before gluing.");
        return 0;
    }
    structure->fragments.clear();
    structure->joints.clear();
    structure->ends_.clear();
    std::vector<Fragment*> parts = root.GetComponentsInChildren<Fragment>(true);
    std::vector<Box> boxes;
    boxes.reserve(parts.size());
    for (Fragment* f : parts) {
        if (!f->GetComponent<Rigidbody>()) {
            Log::Warning("Fragment '" + f->name() + "' has no Rigidbody; it is left out of the structure.");
            // The empty box keeps boxes in step with parts. It is never compared, because this
            // part's index stays -1.
            boxes.push_back({});
            continue;
        }
        f->owner = structure;
        boxes.push_back(WorldBox(*f));
    }
    // Maps a place in parts to a place in fragments, as skipped parts leave gaps: if the second of
    // three has no body, this becomes {0, -1, 1}.
    std::vector<int> index(parts.size(), -1);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts[i]->GetComponent<Rigidbody>()) continue;
        index[i] = static_cast<int>(structure->fragments.size());
        structure->fragments.emplace_back(parts[i]);
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        if (index[i] < 0) continue;
        for (size_t j = i + 1; j < parts.size(); ++j) {
            if (index[j] < 0) continue;
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            // The length both boxes share on each axis, negative for a gap. With the default
            // limits, {-0.01, 0.5, 0.2} is near and wide on two axes, so the pair is joined;
            // {-0.01, 0.5, 0.03} is wide on one only and is not.
            const std::array<float, 3> overlap{std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x),
                                               std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y),
                                               std::min(a.max.z, b.max.z) - std::max(a.min.z, b.min.z)};
            int wide = 0;
            bool near = true;
            for (float o : overlap) {
                near = near && o > -gap;
                wide += o >= minContact;
            }
            // Faces that meet, not edges or corners that touch.
            if (!near || wide < 2) continue;
            FixedJoint& joint = parts[i]->gameObject().AddComponent<FixedJoint>();
            joint.connectedBody = parts[j]->GetComponent<Rigidbody>();
            joint.SetBreakImpulse(std::min(parts[i]->strength, parts[j]->strength));
            // A block's weight rests on the contact with the one below it, as in a real wall, so
            // a joint's strength is spent on blows, not on the load. Side by side, blocks do not
            // touch while joined: a push along the row strains the joint and breaks it, instead
            // of passing through the contact into the whole structure.
            const Vector3 apart = parts[j]->transform().position() - parts[i]->transform().position();
            // Centres (0.5, 1, 0) apart give a rise of 1 against 0.3 * 1.12, so contacts stay on.
            // With a slope of 0 any difference in height is enough, while level centres still do
            // not collide.
            joint.SetEnableCollision(std::fabs(apart.y) > restingSlope * apart.magnitude());
            structure->joints.emplace_back(&joint);
            structure->ends_.emplace_back(index[i], index[j]);
        }
    }
    return static_cast<int>(structure->joints.size());
}

// Joints already gone or broken at this point are marked as reported, so Update neither announces
// them nor adds them to the broken count. Each of the others counts once for both its fragments.
void Structure::Start() {
    reported_.value.assign(joints.size(), 0);
    holds_.value.assign(fragments.size(), 0);
    for (size_t k = 0; k < joints.size(); ++k) {
        if (joints[k] && !joints[k]->broken()) {
            ++holds_.value[static_cast<size_t>(ends_[k].first)];
            ++holds_.value[static_cast<size_t>(ends_[k].second)];
        } else {
            reported_.value[k] = 1;
        }
    }
    Count();
}

void Structure::ReportImpact(const ImpactEvent& e) {
    if (onImpact.value) onImpact.value(e);
}

void Structure::Update() {
    const Vector3 centre = transform().position();
    for (Ref<Fragment>& f : fragments) {
        if (!f) continue;
        const Vector3 p = f->transform().position();
        const float dx = p.x - centre.x, dz = p.z - centre.z;
        if (p.y < floorY || dx * dx + dz * dz > radius * radius) {
            GameObject::Destroy(&f->gameObject());
            // Clearing the Ref now leaves the fragment out of this frame's Count and keeps the
            // joint pass below from raising a break event for it.
            f = nullptr;
        }
    }
    for (size_t k = 0; k < joints.size(); ++k) {
        if (reported_.value[k]) continue;
        const FixedJoint* j = joints[k].get();
        // A joint goes with either of its fragments, and then holds nothing either.
        if (j && !j->broken() && joints[k]->connectedBody) continue;
        // Marked before the early exits below, so a lost joint lowers the two counts once and is
        // passed over in later frames.
        reported_.value[k] = 1;
        const auto [a, b] = ends_[k];
        --holds_.value[static_cast<size_t>(a)];
        --holds_.value[static_cast<size_t>(b)];
        // A joint that went away with a fragment merely stops holding; one that is still there and
        // broken counts as a break.
        if (!j || !j->broken()) continue;
        ++brokenCount_.value;
        const Fragment* fa = fragments[static_cast<size_t>(a)].get();
        const Fragment* fb = fragments[static_cast<size_t>(b)].get();
        if (!fa || !fb || !onBreak.value) continue;
        // The substance is that of the pair's first fragment, the one that carries the joint
        // component.
        onBreak.value({(fa->transform().position() + fb->transform().position()) * 0.5f, fa->substance});
    }
    Count();
}

// Recounts from the lists and from the holds kept by Start and Update. It runs after the joint
// pass, so a fragment freed in this frame already shows as loose.
void Structure::Count() {
    int present = 0, holding = 0, loose = 0, moving = 0;
    for (size_t i = 0; i < fragments.size(); ++i) {
        const Fragment* f = fragments[i].get();
        if (!f) continue;
        ++present;
        if (holds_.value[i] <= 0) ++loose;
        const auto* body = f->GetComponent<Rigidbody>();
        if (body && !body->IsSleeping() && body->velocity().sqrMagnitude() > kStill * kStill) ++moving;
    }
    for (char r : reported_.value) holding += !r;
    fragmentCount_ = present;
    jointCount_ = holding;
    looseCount_ = loose;
    movingCount_ = moving;
    movingPeak_ = std::max(movingPeak_.value, moving);
}

}  // namespace fb::Destruction
