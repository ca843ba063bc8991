/*
 * Gives a renderer private materials on first access: owned_ tells whether the list counts as its
 * own, and materials() makes the copies once. The shared setters clear owned_, so the next private
 * access copies again. World bounds come from the MeshFilter on the same object, and enabled
 * renderers are kept in RenderList<MeshRenderer>.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"

namespace fb {

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    if (!owned_) {
        for (auto& m : materials_) m = m ? m->Instantiate() : Material::Create();
        owned_ = true;
    }
    return materials_;
}

const std::shared_ptr<Material>& MeshRenderer::material() {
    // A default material made here is already private, so materials() below returns it without
    // copying it again.
    if (materials_.empty()) {
        materials_.push_back(Material::Create());
        owned_ = true;
    }
    return materials()[0];
}

void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    // The others stay what they were; an assigned material counts as the object's own.
    if (!owned_) {
        // Slot 0 was just assigned, so only the later slots are copied. Setting owned_ without
        // this would let later edits reach materials that other objects share.
        for (size_t i = 1; i < materials_.size(); ++i)
            if (materials_[i]) materials_[i] = materials_[i]->Instantiate();
        owned_ = true;
    }
}

void MeshRenderer::SetMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    owned_ = true;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty())
        materials_.push_back(std::move(m));
    else
        materials_[0] = std::move(m);
    owned_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> ms) {
    materials_ = std::move(ms);
    owned_ = false;
}

Bounds MeshRenderer::bounds() const {
    const Transform& t = transform();
    auto* mf = GetComponent<MeshFilter>();
    // With nothing to measure, the box has zero size at the object's position; this also guards
    // vs[0] below.
    if (!mf || !mf->sharedMesh() || mf->sharedMesh()->vertexCount() == 0) return Bounds(t.position(), Vector3::zero());
    const Matrix4x4& m = t.localToWorldMatrix();
    const auto& vs = mf->sharedMesh()->vertices();
    // Transforms each vertex rather than the corners of the local box, so the result stays tight
    // under rotation, at a cost that grows with the vertex count.
    Vector3 lo = m.MultiplyPoint3x4(vs[0]), hi = lo;
    for (const Vector3& v : vs) {
        Vector3 w = m.MultiplyPoint3x4(v);
        lo = Vector3::Min(lo, w);
        hi = Vector3::Max(hi, w);
    }
    Bounds b;
    b.SetMinMax(lo, hi);
    return b;
}

void MeshRenderer::OnEnable() {
    RenderList<MeshRenderer>::Add(this);
    listed_ = true;
}

void MeshRenderer::OnDisable() {
    RenderList<MeshRenderer>::Remove(this);
    listed_ = false;
}

MeshRenderer::~MeshRenderer() {
    // Covers destruction while still listed, which would leave a dangling pointer in the list.
    if (listed_) RenderList<MeshRenderer>::Remove(this);
}

GameObject& CreateMeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                             Vector3 localPosition, Vector3 localEuler, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(localPosition);
    go.transform().SetLocalEulerAngles(localEuler);
    // Mesh and material are both set as shared, so objects built from the same ones use a single
    // copy until mesh() or material() is called.
    go.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
    go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
    return go;
}

}  // namespace fb
