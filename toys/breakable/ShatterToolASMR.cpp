/*
 * Splits food so that piece 0 peels away under the knife. SetUpPiece marks that clone and hands it
 * the edge point, OnStartMesh caches its mesh, and Update bends it while the edge sinks, until the
 * knife reports the stroke finished and the piece is released to fall. Without the slice flag both
 * mesh steps return at once.
 */
#include "toys/breakable/ShatterToolASMR.h"

#include "engine/log/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "toys/breakable/KnifeStroke.h"

namespace fb::Breakable {

namespace {

// How far a vertex above the edge rises per unit of its height over the edge, each lower frame:
// enough to curl the slice away from the blade without tearing it.
constexpr float kLift = 0.005f;
constexpr float kDropSeconds = 2.0f;

KnifeStroke* Knife(const std::string& who) {
    KnifeStroke* knife = KnifeStroke::Instance();
    if (!knife) Log::Warning(who + " is a ShatterToolASMR in a scene without a slicing controller (KnifeStroke).");
    return knife;
}

}  // namespace

void ShatterToolASMR::OnStartMesh() {
    // The flag has to be set before this runs: without it the mesh is never cached and Update has
    // no vertices to move.
    if (!_isSlice.value) return;
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) return;
    currentMesh = filter->mesh();
    vertices = currentMesh.value->vertices();
    displacedVertices = vertices.value;
    if (_pointSlice.value) yPointSlice = _pointSlice.value->position().y;
    thisTrans = &transform();
}

void ShatterToolASMR::Update() {
    if (!_isSlice.value || !_pointSlice.value) return;
    const float edge = _pointSlice.value->position().y;
    // A rising edge changes nothing, but an edge level with its lowest point passes, so a blade at
    // rest can still finish the stroke.
    if (edge > yPointSlice.value) return;
    yPointSlice = edge;
    if (currentMesh.value && thisTrans.value) {
        const Matrix4x4& toWorld = thisTrans.value->localToWorldMatrix();
        auto& rest = vertices.value;
        auto& moved = displacedVertices.value;
        for (size_t i = 0; i < rest.size(); ++i) {
            const float y = toWorld.MultiplyPoint3x4(rest[i]).y;
            // Starting from the rest position keeps the lift from piling up over the frames. A
            // vertex 0.4 above the edge moves by 0.4 * 0.005 = 0.002.
            if (y > edge) moved[i].y = rest[i].y + (y - edge) * kLift;
        }
        currentMesh.value->MutableVertices() = moved;
        currentMesh.value->MarkChanged();
        currentMesh.value->RecalculateNormals();
    }
    KnifeStroke* knife = Knife(name());
    if (!knife || !knife->FinishSlice()) return;
    // Clearing these makes later Updates return at once, so the piece is released and its removal
    // scheduled just once.
    _pointSlice = Ref<Transform>();
    _isSlice = false;
    if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(false);
    StartRoutine(DestroyAfter(kDropSeconds));
}

Routine ShatterToolASMR::DestroyAfter(float seconds) {
    co_await WaitForSeconds{seconds};
    GameObject::Destroy(&gameObject());
}

GameObject& ShatterToolASMR::ClonePiece(int index) {
    GameObject& clone = GameObject::Instantiate(gameObject(), transform().position(), transform().rotation());
    if (index > 0) clone.transform().SetParent(transform().parent(), true);
    return clone;
}

void ShatterToolASMR::SetUpPiece(int index, GameObject& clone, std::span<const float>) {
    if (index != 0) return;
    auto* piece = clone.GetComponent<ShatterToolASMR>();
    KnifeStroke* knife = Knife(name());
    if (!piece || !knife) return;
    piece->_isSlice = true;
    piece->_pointSlice = Ref<Transform>(knife->PointSlicing());
}

void ShatterToolASMR::AfterPieces(std::span<GameObject* const> pieces) {
    if (pieces.size() > 1) return;
    if (KnifeStroke* knife = Knife(name())) knife->OnSetUpAfterTime();
}

}  // namespace fb::Breakable
