#pragma once
// The split every breakable object shares. ShatterTool (pieces with a share of the mass, a push
// and a spin) and ShatterToolASMR (pieces that follow the slicing knife) derive from ShatterBase
// and only say where each clone goes and what it gets; the planes, the hull list and the clone
// steps are here, once.
//
// "Shatter" (a Vector3 world point) cuts the object with `cuts` random planes through the point,
// within the generation limit; "Split" (a std::vector<Plane> of world planes) cuts it by those
// planes whatever the generation. Each resulting convex piece becomes a clone of the object with
// the piece's hull and mesh; the object itself is destroyed. Optional messages to the same object:
// "PreSplit" (the std::vector<Plane>) before, "PostSplit" (a std::vector<GameObject*> of the
// pieces, in hull-list order) after.
//
// A breakable object carries a MeshFilter, a UvMapper (kits/hull/UvMapper.h) for the cut faces,
// optionally a MeshCollider and a Rigidbody, and one component derived from ShatterBase.
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "kits/hull/Hull.h"

namespace fb {
class GameObject;
class UvMapper;
}  // namespace fb

namespace fb::Breakable {

class ShatterBase : public Component {
public:
    // Saved with the object: a clone copies them, so pieces carry the raised generation.
    /// Generation of this object; one placed in the scene starts at 1.
    int generation = 1;
    /// Shatter does nothing once generation has reached this.
    int generationLimit = 3;
    /// Random planes per Shatter.
    int cuts = 2;
    /// The kit closes the cut faces of the pieces.
    bool fillCut = true;
    /// Send "PreSplit" with the world planes before splitting.
    bool sendPreSplitMessage = false;
    /// Send "PostSplit" with the new objects after splitting.
    bool sendPostSplitMessage = false;
    /// Which hull to build from the mesh; a value other than FastHull or LegacyHull builds none.
    HullType internalHullType = HullType::FastHull;

    // Not saved: Start builds the hull, or the parent's split hands each piece its own.
    Transient<std::shared_ptr<Hull>> hull;
    /// Bounds centre of the shared mesh, local space; set on Start and by the split.
    Transient<Vector3> center;

    int Generation() const { return generation; }
    /// Stores at least 1, as do the other two int setters.
    void SetGeneration(int value);
    int GenerationLimit() const { return generationLimit; }
    void SetGenerationLimit(int value);
    int Cuts() const { return cuts; }
    void SetCuts(int value);
    bool FillCut() const { return fillCut; }
    void SetFillCut(bool value) { fillCut = value; }
    bool SendPreSplitMessage() const { return sendPreSplitMessage; }
    void SetSendPreSplitMessage(bool value) { sendPreSplitMessage = value; }
    bool SendPostSplitMessage() const { return sendPostSplitMessage; }
    void SetSendPostSplitMessage(bool value) { sendPostSplitMessage = value; }
    HullType InternalHullType() const { return internalHullType; }
    void SetInternalHullType(HullType value) { internalHullType = value; }
    bool IsFirstGeneration() const { return generation == 1; }
    bool IsLastGeneration() const { return generation >= generationLimit; }
    /// `center` in world space.
    Vector3 Center() const;

    /// Raises the generation and splits by `cuts` random planes through the world point, unless
    /// the generation limit is reached.
    void Shatter(Vector3 point);
    /// Splits by world planes, whatever the generation. Does nothing without planes or hull.
    void Split(const std::vector<Plane>& planes);

    void Awake() override;
    void Start() override;

protected:
    // What a variant adds, in the order Start and Split call it.
    /// Start, after the shared mesh was taken, before the hull is built.
    virtual void OnStartMesh() {}
    /// Split, once the hulls are cut and before the pieces' meshes are made.
    virtual void BeforePieces() {}
    /// The clone of this object for piece `index`, at its place and under its parent.
    virtual GameObject& ClonePiece(int index) = 0;
    /// After clone `index` got its hull, mesh and centre; `volumes` are the pieces' bounds volumes.
    virtual void SetUpPiece(int index, GameObject& clone, std::span<const float> volumes) {}
    /// After every piece was made, before "PostSplit".
    virtual void AfterPieces(std::span<GameObject* const> pieces) {}

private:
    void MakeHulls(const std::vector<Plane>& planes, const UvMapper& mapper);
    std::vector<GameObject*> MakePieces();

    // Reused from split to split; a clone starts empty.
    Transient<std::vector<std::shared_ptr<Hull>>> pieces_;
};

/// A world plane in the local frame of `transform`: the point normal × (−distance) taken into the
/// frame, the normal as a direction into the frame, scaled by the local scale and normalised.
void PlaneToLocal(const Transform& transform, const Plane& plane, Vector3& localPoint, Vector3& localNormal);

}  // namespace fb::Breakable
