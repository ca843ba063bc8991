/*
 * Keeps a tree of nodes whose stored pose is local to the parent, and derives world-space values
 * from it on demand. Setters change the local fields and mark the subtree stale, and the world
 * matrix is rebuilt at the next read. World-space setters first convert their argument through the
 * parent chain, then go through the local setters. Reparenting also updates the scene's root list
 * and the object's active state, so parent links, child lists and scene membership must change
 * together.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace fb {

// Descendants cache matrices built from this one, so the whole subtree is marked. The walk does
// not stop at nodes already dirty, so their version still advances with each change.
void Transform::MarkDirty() {
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

// Normalising on store keeps repeated Rotate calls from accumulating length error.
void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // Recursing into the parent refreshes stale ancestors first, so a clean node never sits
        // below a dirty one.
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
    }
    return world_;
}

Vector3 Transform::position() const {
    const Matrix4x4& m = localToWorldMatrix();
    return {m(0, 3), m(1, 3), m(2, 3)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

// The recursion reaches the root first, then each level undoes its own pose on the way back. With
// a parent at x = 10, scale 2, and this node at local x = 1, scale 1, world x = 16 becomes 3, then
// 2.
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undo translation, rotation and scale level by level: exact for uniform and axis-aligned scales.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    Vector3 d = Quaternion::Inverse(localRotation_) * (local - localPosition_);
    // An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the stored
    // position.
    auto div = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
    return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales per axis and ignores rotations, so it is only approximate when a rotated node
// sits under a non-uniform scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::RemoveChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a cycle
    // The world pose must be read before relinking, while the old parent chain still defines it.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject& go = gameObject();
    if (parent_)
        parent_->RemoveChild(this);
    else if (go.scene_)
        go.scene_->RemoveRoot(&go);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
        if (parent_->gameObject().scene_ != go.scene_) go.scene()->MoveSubtreeTo(go, *parent_->gameObject().scene_);
    } else if (go.scene_) {
        go.scene_->AddRoot(&go);
    }
    if (worldPositionStays) {
        // Fields are written directly so the subtree is marked once, below. A world scale of 6
        // under a parent scale of 2 is stored as 3.
        localPosition_ = parent_ ? parent_->InverseTransformPoint(wp) : wp;
        localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * wr).normalized() : wr;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float s) { return s == 0.0f ? 0.0f : a / s; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    MarkDirty();
    // Comes last because the new ancestors may change whether the object is active, and links and
    // pose are final by now.
    ObjectLifecycle::HierarchyActiveChanged(go);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const GameObject& go = gameObject();
        return go.scene_ ? go.scene_->RootIndex(&go) : 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        GameObject& go = gameObject();
        if (go.scene_) go.scene_->SetRootIndex(&go, index);
        return;
    }
    auto& v = parent_->children_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    // Clamped after the removal, so index is the final position: moving A to 2 in A, B, C gives B,
    // C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject().name != head) continue;
        if (slash == std::string_view::npos) return c;
        // A failed deeper search moves on to the next sibling of the same name, so "A/B" is found
        // even if only the second A has a B.
        if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 euler, Space relativeTo) {
    Quaternion q = Quaternion::Euler(euler);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // For a half turn about z around x = 1, a node at x = 3 lands at x = -1.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

}  // namespace fb
