/*
 * Deforms a mesh by blending between a rest shape and a pushed shape. Bind copies the mesh
 * vertices into three arrays; MirrorTargets or SetTargets then shapes the pushed one, and Play
 * runs a tween that calls Blend to fill the live one. Blend changes only memory: the mesh follows
 * when WriteMesh, Show or the end of a Play uploads the live array. Vertices are paired by index,
 * so the arrays must keep equal lengths.
 */
#include "toys/kit/PopCellEffect.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace fb {

namespace {
float& Coord(Vector3& v, int axis) { return axis == 0 ? v.x : axis == 2 ? v.z : v.y; }
}  // namespace

bool PopCellEffect::Bind(MeshFilter& filter) {
    mesh_ = filter.mesh();
    original_ = mesh_ ? mesh_->vertices() : std::vector<Vector3>{};
    displaced_ = original_;
    // Pushed starts equal to rest, so a blend moves nothing until targets are set.
    target_ = original_;
    if (original_.empty()) {
        Log::Warning("Pop cell '" + filter.gameObject().name + "' has no mesh vertices; it will not animate.");
        return false;
    }
    return true;
}

void PopCellEffect::MirrorTargets(const MirrorRule& rule) {
    int axis = rule.axis < 0 || rule.axis > 2 ? 1 : rule.axis;
    for (size_t i = 0; i < displaced_.size(); ++i) {
        // The source is the live shape, so the result depends on how far the cell has moved by
        // now.
        Vector3 v = displaced_[i];
        float c = Coord(v, axis);
        bool picked = rule.pick == MirrorRule::Pick::All ||
                      (rule.pick == MirrorRule::Pick::Below && c < rule.threshold) ||
                      (rule.pick == MirrorRule::Pick::AtOrAbove && c >= rule.threshold);
        if (picked) {
            // Reflects across the plane: with plane 2 and c 5, 2 + (2 - 5) gives -1.
            Coord(v, axis) = rule.plane + (rule.plane - c);
            target_[i] = v;
        } else {
            target_[i] = original_[i];
        }
    }
}

bool PopCellEffect::SetTargets(const std::vector<Vector3>& vertices) {
    return Assign(target_, vertices, "targetVertices");
}

bool PopCellEffect::Assign(std::vector<Vector3>& dst, const std::vector<Vector3>& src, const char* what) {
    if (src.size() != dst.size()) {
        Log::Warning(std::string("Pop cell ") + what + " of " + std::to_string(src.size()) +
                     " vertices refused: the cell mesh has " + std::to_string(dst.size()) +
                     "; give a shape with the same vertex count and order.");
        return false;
    }
    dst = src;  // same length: overwrites in place
    return true;
}

float PopCellEffect::SideAngle(const Transform& cell, Vector3 localAxis, Vector3 cameraPos) {
    return Vector3::Angle(cameraPos - cell.position(), cell.TransformDirection(localAxis));
}

// With a limit of 90, an angle of 120 passes only when pushed, 60 only when not pushed, and
// exactly 90 passes either way.
bool PopCellEffect::SideAllows(bool pushed, float angleDeg, float limitDeg) {
    return pushed ? angleDeg >= limitDeg : angleDeg <= limitDeg;
}

// k is progress toward the chosen end: 0.25 toward the target is a quarter pushed, 0.25 away from
// it is three quarters pushed. Clamping flattens any overshoot.
void PopCellEffect::Blend(bool towardTarget, float k) {
    k = Mathf::Clamp01(k);
    size_t n = target_.size();
    if (towardTarget)
        for (size_t i = 0; i < n; ++i) displaced_[i] = original_[i] + (target_[i] - original_[i]) * k;
    else
        for (size_t i = 0; i < n; ++i) displaced_[i] = target_[i] + (original_[i] - target_[i]) * k;
}

// The direction is asked for on every update, so an answer that flips mid-play makes the shape
// jump. The callbacks hold this, so the effect must stay alive and in place while the tween can
// run.
TweenHandle PopCellEffect::Play(const Component& owner, const PopPlay& play, std::function<bool()> towardTarget,
                                std::function<void()> onDone) {
    auto factorOf = play.factorOf;
    Tween& t = Tweens::Float(play.from, play.to, play.duration,
                             [this, factorOf = std::move(factorOf), towardTarget = std::move(towardTarget)](float v) {
                                 Blend(towardTarget ? towardTarget() : true, factorOf ? factorOf(v) : v);
                             });
    t.SetEase(play.ease).SetTarget(&owner).OnComplete([this, onDone = std::move(onDone)] {
        // The last update ran in this tween phase; the caller clears its animating flag next, so
        // the final shape must reach the mesh here or it never would.
        Upload();
        if (onDone) onDone();
    });
    return t.handle();
}

void PopCellEffect::WriteMesh(bool changing) {
    if (changing) Upload();
}

void PopCellEffect::Show(const std::vector<Vector3>& shape) {
    if (shape.size() != displaced_.size()) return;
    if (&shape != &displaced_) displaced_ = shape;
    Upload();
}

void PopCellEffect::Upload() {
    if (!mesh_ || displaced_.empty()) return;
    auto& v = mesh_->MutableVertices();
    if (v.size() != displaced_.size()) return;  // the mesh was replaced behind our back
    v = displaced_;
    // Moved vertices change the surface slopes, so the old normals would shade the new shape
    // wrongly.
    mesh_->RecalculateNormals();
}

}  // namespace fb
