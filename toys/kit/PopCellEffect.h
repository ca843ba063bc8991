#pragma once
// The pop-cell effect shared by the pop toys: a cell mesh that flips between its rest shape and
// its pushed shape, vertex by vertex, driven by a tween.
//
// How a cell component uses it (one PopCellEffect member per cell):
//   Start():       effect.Bind(*GetComponent<MeshFilter>());          // own mesh, rest + live copies
//                  effect.MirrorTargets({.axis = 1, .plane = numberMin,  // pushed shape by mirroring,
//                                        .pick = MirrorRule::Pick::Below, .threshold = numberMin});
//                  //   or effect.SetTargets(poppedMesh->vertices()) for a modelled pushed shape
//   OnEnter(cb):   float a = PopCellEffect::SideAngle(transform(), localAxis, cameraPos);
//                  if (!PopCellEffect::SideAllows(pushed, a)) return;  // rest: a <= 90, pushed: a >= 90
//                  pushed = !pushed; isChange = true; ...sound, buzz...
//                  effect.Play(*this, {.duration = 0.25f}, [this] { return pushed; },
//                              [this, cb] { isChange = false; if (cb) cb(); });
//   LateUpdate():  effect.WriteMesh(isChange);                         // only while animating
//
// Frame order is Update -> routines -> tweens -> LateUpdate. A cell that wrote its mesh only from
// Update while its flag is set would never show the tween's last step (the completion clears the
// flag before the next Update), leaving every cell a few per cent short of its shape. So the
// effect writes the final shape into the mesh itself on completion, before the caller's callback,
// and cells do their per-frame write in LateUpdate, after the tweens of the same frame.
//
// The three arrays are made once in Bind and only overwritten afterwards; nothing here allocates
// per frame. A copy of an effect (a cloned cell) starts unbound, as the clone binds its own mesh.
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace fb {

class Component;
class Mesh;
class MeshFilter;
class Transform;

/// Which vertices move into the pushed shape and through which plane they are mirrored.
struct MirrorRule {
    enum class Pick {
        All,        ///< every vertex
        Below,      ///< vertices whose coordinate is strictly below threshold
        AtOrAbove,  ///< vertices whose coordinate is at or above threshold
    };
    /// Local axis of the mirror: 0 = x, 1 = y, 2 = z.
    int axis = 1;
    /// Mirror plane: coordinate c becomes plane + (plane - c) on that axis.
    float plane = 0.0f;
    Pick pick = Pick::Below;
    /// Threshold on the same axis for Below / AtOrAbove.
    float threshold = 0.0f;
};

/// One run of the effect.
struct PopPlay {
    /// The tweened value runs from..to; each update maps it to a blend factor (see factorOf).
    float from = 0.0f;
    float to = 1.0f;
    /// Seconds.
    float duration = 0.25f;
    Ease ease = Ease::OutQuad;
    /// Tweened value -> blend factor; empty means the value clamped to 0..1.
    std::function<float(float)> factorOf = nullptr;
};

class PopCellEffect {
public:
    PopCellEffect() = default;
    PopCellEffect(const PopCellEffect&) {}
    PopCellEffect& operator=(const PopCellEffect&) { return *this; }

    /// Takes the holder's own mesh instance; rest, live and pushed arrays become copies of its
    /// vertices (pushed = rest until MirrorTargets or SetTargets). False (one log line) when the
    /// holder has no vertices: the effect then does nothing.
    bool Bind(MeshFilter& filter);
    bool bound() const { return mesh_ != nullptr && !original_.empty(); }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    /// Pushed shape by mirroring the picked rest vertices; the others keep their rest position.
    void MirrorTargets(const MirrorRule& rule);
    /// Pushed shape from a model with the same vertex count and order. A model of another length
    /// is refused with one log line (the pushed shape stays as it was).
    bool SetTargets(const std::vector<Vector3>& vertices);

    const std::vector<Vector3>& originalVertices() const { return original_; }
    const std::vector<Vector3>& displacedVertices() const { return displaced_; }
    const std::vector<Vector3>& targetVertices() const { return target_; }
    /// Setters keep the arrays' length: a replacement of another length is refused with one log
    /// line, since the mesh and the other arrays must stay in step.
    bool SetOriginalVertices(const std::vector<Vector3>& v) { return Assign(original_, v, "originalVertices"); }
    bool SetDisplacedVertices(const std::vector<Vector3>& v) { return Assign(displaced_, v, "displacedVertices"); }
    bool SetTargetVertices(const std::vector<Vector3>& v) { return Assign(target_, v, "targetVertices"); }

    /// Angle in degrees (0..180) between (cameraPos - cell position) and the cell's local axis in
    /// world space.
    static float SideAngle(const Transform& cell, Vector3 localAxis, Vector3 cameraPos);
    /// The side rule of every pop cell: a resting cell changes only when angle <= limit, a pushed
    /// one only when angle >= limit (both at exactly the limit).
    static bool SideAllows(bool pushed, float angleDeg, float limitDeg = 90.0f);

    /// Live shape between the two at factor k (clamped to 0..1): towards the pushed shape when
    /// towardTarget, else from the pushed shape back towards the rest shape.
    void Blend(bool towardTarget, float k);
    /// Starts a tween on owner (it stops quietly with it). towardTarget is read on every update.
    /// On completion the final shape is written into the mesh, then onDone runs (may be empty).
    TweenHandle Play(const Component& owner, const PopPlay& play, std::function<bool()> towardTarget,
                     std::function<void()> onDone);
    /// Writes the live shape into the mesh and recomputes its normals when changing is set.
    void WriteMesh(bool changing);
    /// Writes the given shape straight into the live array and the mesh (no animation).
    void Show(const std::vector<Vector3>& shape);

private:
    bool Assign(std::vector<Vector3>& dst, const std::vector<Vector3>& src, const char* what);
    void Upload();

    std::shared_ptr<Mesh> mesh_;
    std::vector<Vector3> original_;
    std::vector<Vector3> displaced_;
    std::vector<Vector3> target_;
};

}  // namespace fb
