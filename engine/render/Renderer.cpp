/*
 * Turns the enabled cameras, light, meshes and particle systems into one FrameData per frame and
 * hands it to the backend. Render sets the order: release dead GPU resources, gather drawable
 * meshes (uploading changed ones), build the shadow pass, build each camera's view, upload
 * textures, then draw. The passes share visible_ and append to frame_.items, where each view and
 * the shadow pass own a contiguous range given by first index and count. Version numbers kept per
 * mesh and texture id decide what is uploaded again. The rest handles screenshots, the quality
 * setting and the static Renderer calls that forward to the installed system.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/ScreenShake.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderList.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace fb {

namespace {

// Six clip planes taken straight from a view-projection matrix, used to cull both for cameras and
// for the shadow map.
struct FrustumPlanes {
    float p[6][4];
    explicit FrustumPlanes(const Matrix4x4& m) {
        for (int i = 0; i < 3; ++i)
            for (int s = 0; s < 2; ++s) {
                float sign = s == 0 ? 1.0f : -1.0f;
                float* pl = p[i * 2 + s];
                // Clip space keeps -w <= x <= w, so row 3 plus or minus row i gives a plane whose
                // value is non-negative inside. The planes are not normalised, which is fine
                // because Intersects only looks at a sign.
                for (int c = 0; c < 4; ++c) pl[c] = m(3, c) + sign * m(i, c);
            }
    }
    bool Intersects(const Bounds& b) const {
        for (const auto& pl : p) {
            float d = pl[0] * b.center.x + pl[1] * b.center.y + pl[2] * b.center.z + pl[3];
            // The box's reach along the plane normal. If even the corner furthest inside is behind
            // one plane, the box is out; a box near a frustum corner may pass although it is not
            // visible, which costs a draw but loses nothing.
            float r = std::fabs(pl[0]) * b.extents.x + std::fabs(pl[1]) * b.extents.y + std::fabs(pl[2]) * b.extents.z;
            if (d + r < 0) return false;
        }
        return true;
    }
};

// Returns the axis-aligned box around the transformed box. Absolute matrix entries add up the
// worst case per axis: a unit cube turned 45 degrees about y gets x and z extents of 0.5 * 0.707 *
// 2 = 0.707.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& b) {
    Bounds out;
    out.center = m.MultiplyPoint3x4(b.center);
    for (int r = 0; r < 3; ++r)
        out.extents[r] =
            std::fabs(m(r, 0)) * b.extents.x + std::fabs(m(r, 1)) * b.extents.y + std::fabs(m(r, 2)) * b.extents.z;
    return out;
}

// Inverse transpose of the upper 3×3 up to a positive scale (the shader normalises); returns the
// determinant's sign so mirrored objects can flip their winding.
float NormalMatrix(const Matrix4x4& m, float out[9]) {
    float a = m(0, 0), b = m(0, 1), c = m(0, 2);
    float d = m(1, 0), e = m(1, 1), f = m(1, 2);
    float g = m(2, 0), h = m(2, 1), i = m(2, 2);
    float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
    float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
    float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
    float det = a * c00 + b * c01 + c * c02;
    // Cofactors equal the inverse transpose times the determinant, so a negative determinant would
    // turn normals inward. For a scale of (-1, 1, 1) the cofactor diagonal is (1, -1, -1), and the
    // sign makes it (-1, 1, 1). A zero determinant counts as positive.
    float s = det < 0 ? -1.0f : 1.0f;
    // Column-major: column j holds cofactors C(r, j) of the transpose-inverse, i.e. row j of cof.
    out[0] = c00 * s;
    out[1] = c10 * s;
    out[2] = c20 * s;
    out[3] = c01 * s;
    out[4] = c11 * s;
    out[5] = c21 * s;
    out[6] = c02 * s;
    out[7] = c12 * s;
    out[8] = c22 * s;
    return s;
}

// Stands in when no renderer is installed; being static, the reference that Renderer::stats
// returns stays valid.
const RenderStats& NoStats() {
    static const RenderStats none;
    return none;
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {
    // Tracking lets meshes and textures report their ids when destroyed, which ReleaseDead
    // collects to free the GPU copies.
    Mesh::SetDestroyTracking(true);
    Texture::SetDestroyTracking(true);
    if (Renderer::current_) Log::Warning("A second renderer was installed; the new one draws from now on.");
    Renderer::current_ = this;
}

RenderSystem::~RenderSystem() {
    // The backend must still exist here: it is a member, so it is destroyed only after this body
    // has run.
    for (auto& [id, state] : meshes_) backend_->ReleaseMesh(id);
    for (auto& [id, version] : textures_) backend_->ReleaseTexture(id);
    // A system that was replaced by a newer one must not clear the pointer or switch off the
    // tracking the newer one depends on.
    if (Renderer::current_ == this) {
        Renderer::current_ = nullptr;
        Mesh::SetDestroyTracking(false);
        Texture::SetDestroyTracking(false);
    }
}

// Frees GPU copies of destroyed meshes and textures. Only ids found in the maps reach the backend,
// so an object that was never uploaded causes no release call. dead_ is a reused scratch list and
// has to be emptied between the two kinds, or mesh ids would be looked up as textures.
void RenderSystem::ReleaseDead() {
    dead_.clear();
    Mesh::TakeDestroyed(dead_);
    for (uint64_t id : dead_)
        if (meshes_.erase(id)) {
            backend_->ReleaseMesh(id);
            ++stats_.meshReleases;
        }
    dead_.clear();
    Texture::TakeDestroyed(dead_);
    for (uint64_t id : dead_)
        if (textures_.erase(id)) {
            backend_->ReleaseTexture(id);
            ++stats_.textureReleases;
        }
}

// Uploads the mesh if it is new or its version moved, and returns its state with the local bounds.
// GatherVisible keeps the address of that state while further meshes are added, so meshes_ must
// not move its entries on insertion.
const RenderSystem::MeshState& RenderSystem::EnsureUploaded(const Mesh& mesh) {
    auto [it, inserted] = meshes_.try_emplace(mesh.id());
    MeshState& st = it->second;
    if (!inserted && st.version == mesh.version()) return st;

    const size_t n = mesh.vertices().size();
    const auto& vs = mesh.vertices();
    const std::vector<Vector3>* normals = &mesh.normals();
    if (normals->size() != n) {
        // No usable normals: derive smooth ones here rather than draw the mesh black.
        scratchNormals_.assign(n, Vector3::zero());
        const auto& tris = mesh.triangles();
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            // A triangle with an index out of range is left out, since reading its corners would
            // run past the vertex array.
            if (a >= n || b >= n || c >= n) continue;
            // The cross product is left at its full length, twice the triangle's area, so large
            // triangles weigh more in a shared vertex's normal.
            Vector3 fn = Vector3::Cross(vs[b] - vs[a], vs[c] - vs[a]);
            scratchNormals_[a] += fn;
            scratchNormals_[b] += fn;
            scratchNormals_[c] += fn;
        }
        for (auto& v : scratchNormals_) v = v.normalized();
        normals = &scratchNormals_;
    }
    const bool hasColors = mesh.colors().size() == n, hasUV = mesh.uv().size() == n;
    // These filler arrays only grow and hold one constant value, so one copy serves every mesh
    // without colours or UVs; the backend is told to read n entries.
    if (!hasColors && white_.size() < n) white_.resize(n, Color::white());
    if (!hasUV && zeroUV_.size() < n) zeroUV_.resize(n, Vector2::zero());
    // Starting from the first vertex rather than the origin keeps the box tight for a mesh
    // modelled away from zero.
    Vector3 lo = n ? vs[0] : Vector3::zero(), hi = lo;
    for (size_t i = 0; i < n; ++i) {
        const Vector3& v = vs[i];
        // Plain compares: std::fmin/fmax are library calls here and dominated the loop.
        lo.x = v.x < lo.x ? v.x : lo.x, lo.y = v.y < lo.y ? v.y : lo.y, lo.z = v.z < lo.z ? v.z : lo.z;
        hi.x = v.x > hi.x ? v.x : hi.x, hi.y = v.y > hi.y ? v.y : hi.y, hi.z = v.z > hi.z ? v.z : hi.z;
    }
    st.localBounds.SetMinMax(lo, hi);

    // An index past the vertices would make the GPU read beyond the buffer.
    const auto& tris = mesh.triangles();
    const uint32_t* indices = tris.data();
    if (mesh.indexBound() > n) {
        // The repair works on a copy, leaving the mesh's own triangles as they are.
        scratchIndices_.assign(tris.begin(), tris.end());
        for (auto& idx : scratchIndices_)
            if (idx >= n) idx = 0;
        indices = scratchIndices_.data();
        if (st.warnedVersion == 0)
            Log::Warning("Mesh '" + mesh.name + "' has triangle indices past its " + std::to_string(n) +
                         " vertices; they are drawn as vertex 0.");
        st.warnedVersion = mesh.version();
    }

    MeshUpload up;
    up.meshId = mesh.id();
    up.vertexCount = static_cast<uint32_t>(n);
    up.positions = vs.data();
    up.normals = normals->data();
    up.colors = hasColors ? mesh.colors().data() : white_.data();
    up.uv = hasUV ? mesh.uv().data() : zeroUV_.data();
    up.indices = indices;
    up.indexCount = static_cast<uint32_t>(tris.size());
    up.first = inserted;
    backend_->UploadMesh(up);
    // Recorded after the upload, so the next call with an unchanged mesh returns early.
    st.version = mesh.version();
    ++stats_.meshUploads;
    ++stats_.meshUploadsThisFrame;
    return st;
}

// Uploads a texture if it is new or changed since its last upload; null is accepted, so callers
// can pass optional textures directly.
void RenderSystem::EnsureTexture(const Texture* t) {
    if (!t) return;
    auto [it, inserted] = textures_.try_emplace(t->id(), 0);
    if (!inserted && it->second == t->version()) return;
    TextureRect changed = t->TakeChanged();
    // A first upload needs all texels whatever area was reported, and a version that moved without
    // a reported area is treated as a full change.
    if (inserted || changed.empty()) changed = {0, 0, t->width(), t->height()};
    backend_->UploadTexture(*t, inserted, changed);
    it->second = t->version();
    ++stats_.textureUploads;
}

// Collects the renderers that have something to draw, with the matrices and bounds that all passes
// share. No camera culling happens here, so meshes outside the view are uploaded too; they may
// still cast shadows into it.
void RenderSystem::GatherVisible() {
    visible_.clear();
    for (MeshRenderer* r : RenderList<MeshRenderer>::items()) {
        if (!r->isActiveAndEnabled() || r->sharedMaterials().empty()) continue;
        auto* mf = r->GetComponent<MeshFilter>();
        if (!mf || !mf->sharedMesh()) continue;
        const Mesh& mesh = *mf->sharedMesh();
        if (mesh.vertexCount() == 0 || mesh.triangles().empty()) continue;
        Visible v;
        v.renderer = r;
        v.mesh = &mesh;
        // Has to come before the world bounds below, because the upload is what computes
        // localBounds.
        v.state = &EnsureUploaded(mesh);
        v.model = r->transform().localToWorldMatrix();
        v.mirrored = NormalMatrix(v.model, v.normalMatrix) < 0;
        v.worldBounds = TransformBounds(v.model, v.state->localBounds);
        int layer = r->gameObject().layer;
        // Layers outside 0..31 count as layer 0, as a shift by such an amount would be undefined.
        v.layerBit = 1u << (layer < 0 || layer > 31 ? 0 : layer);
        visible_.push_back(v);
    }
}

// Fits an orthographic shadow map around what the given camera sees and lists the casters inside
// it. It clears L.shadows whenever there is nothing to draw into the map, and needs GatherVisible
// to have run.
void RenderSystem::BuildShadowPass(const Camera* camera) {
    LightData& L = frame_.light;
    L.shadowFirstItem = static_cast<uint32_t>(frame_.items.size());
    L.shadowItemCount = 0;
    if (!L.shadows || !camera || visible_.empty()) {
        L.shadows = false;
        return;
    }
    Vector3 dir = L.direction;
    // LookRotation needs an up vector that is not parallel to the direction, so a nearly vertical
    // light uses forward instead.
    Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
    // The light's view has no position, only a rotation; the ortho box below places the map.
    Matrix4x4 lightView = Matrix4x4::TRS(Vector3::zero(), Quaternion::LookRotation(dir, up), Vector3::one()).inverse();

    auto boxOf = [&](const Vector3* pts, int count, Vector3& lo, Vector3& hi) {
        lo = hi = lightView.MultiplyPoint3x4(pts[0]);
        for (int i = 1; i < count; ++i) {
            Vector3 p = lightView.MultiplyPoint3x4(pts[i]);
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
    };
    // What the camera sees, up to the shadow distance.
    float nearD = std::fmax(camera->nearClipPlane, 1e-3f);
    // Keeps the far distance beyond the near one even when the shadow distance is shorter than the
    // near plane.
    float farD = std::fmax(nearD + 0.01f, std::fmin(camera->farClipPlane, shadowDistance_));
    Vector3 frustum[8];
    // The bits of i pick the corner: bit 0 right, bit 1 top, bit 2 far. So i = 5 is the bottom
    // right corner at farD.
    for (int i = 0; i < 8; ++i)
        frustum[i] = camera->ViewportToWorldPoint(
            {static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), (i & 4) ? farD : nearD});
    Vector3 camLo, camHi;
    boxOf(frustum, 8, camLo, camHi);

    Bounds scene = visible_[0].worldBounds;
    for (const Visible& v : visible_) scene.Encapsulate(v.worldBounds);
    Vector3 sceneCorners[8];
    for (int i = 0; i < 8; ++i) {
        Vector3 lo = scene.min(), hi = scene.max();
        sceneCorners[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    }
    Vector3 sLo, sHi;
    boxOf(sceneCorners, 8, sLo, sHi);

    // Only the overlap of camera and scene is covered sideways, so texels are not spent on empty
    // space or on parts out of view.
    float l = std::fmax(camLo.x, sLo.x), r = std::fmin(camHi.x, sHi.x);
    float b = std::fmax(camLo.y, sLo.y), t = std::fmin(camHi.y, sHi.y);
    if (l >= r || b >= t) {
        L.shadows = false;
        return;
    }
    // A margin so soft edges near the border still find the map, then snap to whole texels so
    // shadows do not crawl while the camera moves.
    float margin = 0.02f * std::fmax(r - l, t - b) + 0.05f;
    // An overlap of 10 by 6 units gets a margin of 0.02 * 10 + 0.05 = 0.25 per side and becomes
    // 10.5 by 6.5. With 1024 texels, one texel is then about 0.01025 units wide.
    l -= margin, r += margin, b -= margin, t += margin;
    const float mapSize = static_cast<float>(frame_.quality.shadowMapSize);
    // The division is sound because Render leaves L.shadows off when shadowMapSize is 0, and the
    // early return above catches that.
    float texel = std::fmax(r - l, t - b) / mapSize;
    l = std::floor(l / texel) * texel, b = std::floor(b / texel) * texel;
    // The map is made square from the snapped corner. Snapping down can cut up to a texel off the
    // far side, which the margin absorbs.
    r = l + texel * mapSize, t = b + texel * mapSize;
    // Depth spans the whole scene rather than the camera's part, so a caster between the light and
    // the view still lands in the map.
    float n = sLo.z - 0.5f, f = sHi.z + 0.5f;
    L.shadowViewProjection = Matrix4x4::Ortho(l, r, b, t, n, f) * lightView;
    L.shadowTexelWorld = texel;
    L.shadowDepthRange = f - n;

    FrustumPlanes planes(L.shadowViewProjection);
    for (const Visible& v : visible_) {
        // Casters are tested against the light's box only; the camera's culling mask plays no
        // part.
        if (!v.renderer->castShadows || !planes.Intersects(v.worldBounds)) continue;
        const auto& mats = v.renderer->sharedMaterials();
        int subs = v.mesh->subMeshCount();
        for (size_t i = 0; i < mats.size(); ++i) {
            const Material* mat = mats[i].get();
            if (!mat || IsTransparent(mat->shader)) continue;
            Mesh::SubMeshRange range = v.mesh->subMesh(std::min(static_cast<int>(i), subs - 1));
            if (range.indexCount < 3) continue;
            DrawItem item;
            item.meshId = v.mesh->id();
            item.firstIndex = range.firstIndex;
            // Drops a trailing partial triangle: 8 indices become 6.
            item.indexCount = range.indexCount - range.indexCount % 3;
            item.model = v.model;
            item.material = mat;
            item.mirrored = v.mirrored;
            frame_.items.push_back(item);
            ++L.shadowItemCount;
        }
    }
    stats_.shadowDrawCalls = static_cast<int>(L.shadowItemCount);
    if (L.shadowItemCount == 0) L.shadows = false;
}

// Appends one camera's items to the frame, opaque first and transparent after, followed by its
// particles, and records the ranges in a ViewData.
void RenderSystem::BuildView(const Camera& camera) {
    ViewData v;
    v.viewport = camera.pixelRect();
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    float sx, sy;
    ScreenShake::Offset(sx, sy);
    if (sx != 0.0f || sy != 0.0f) {
        float aspect = frame_.width > 0 ? static_cast<float>(frame_.height) / frame_.width : 1.0f;
        // The shake is measured in picture heights, hence the aspect factor on x. At 1600 by 900,
        // an offset of 0.01 gives 0.01125 in x and 0.02 in y, which is 9 pixels either way.
        // Multiplying from the left shifts the finished picture evenly at every depth.
        v.projection = Matrix4x4::Translate({2.0f * sx * aspect, 2.0f * sy, 0}) * v.projection;
    }
    v.viewProjection = v.projection * v.view;
    v.cameraPosition = camera.transform().position();
    v.clear = camera.clearFlags;
    if (SceneBackground* bg = SceneBackground::current(); bg && camera.clearFlags == CameraClearFlags::Gradient) {
        v.backgroundTop = bg->top;
        v.backgroundBottom = bg->bottom;
        v.backgroundGlow = bg->glow;
    } else {
        Color c = camera.backgroundColor;
        v.backgroundBottom = c;
        v.backgroundTop =
            camera.clearFlags == CameraClearFlags::Gradient ? Color::Lerp(c, Color::white(), 0.35f).WithAlpha(c.a) : c;
        v.backgroundGlow = camera.clearFlags == CameraClearFlags::Gradient ? 0.3f : 0.0f;
    }

    // Culls with the camera's projection before the shake, so the choice of items does not flicker
    // with it.
    FrustumPlanes planes(camera.projectionMatrix() * v.view);
    Vector3 forward = camera.transform().forward();
    v.firstItem = static_cast<uint32_t>(frame_.items.size());
    transparent_.clear();
    for (const Visible& vis : visible_) {
        if (!(camera.cullingMask & vis.layerBit) || !planes.Intersects(vis.worldBounds)) continue;
        // One depth per renderer, taken at the centre of its box; all of its sub-meshes sort with
        // the same value.
        float depth = Vector3::Dot(vis.worldBounds.center - v.cameraPosition, forward);
        const auto& mats = vis.renderer->sharedMaterials();
        int subs = vis.mesh->subMeshCount();
        for (size_t i = 0; i < mats.size(); ++i) {
            const Material* mat = mats[i].get();
            if (!mat) continue;
            // More materials than sub-meshes: the extra ones draw the last sub-mesh again.
            Mesh::SubMeshRange range = vis.mesh->subMesh(std::min(static_cast<int>(i), subs - 1));
            if (range.indexCount < 3) continue;
            DrawItem item;
            item.meshId = vis.mesh->id();
            item.firstIndex = range.firstIndex;
            item.indexCount = range.indexCount - range.indexCount % 3;
            item.model = vis.model;
            std::copy(vis.normalMatrix, vis.normalMatrix + 9, item.normalMatrix);
            item.material = mat;
            item.viewDepth = depth;
            item.receiveShadows = vis.renderer->receiveShadows;
            item.mirrored = vis.mirrored;
            if (mat->shader == Shader::Gradient) {
                Vector3 axis = mat->gradientAxis;
                const Bounds& lb = vis.state->localBounds;
                float c = Vector3::Dot(lb.center, axis);
                // Projects the local box onto the gradient axis. For axis (0, 1, 0), a centre at y
                // 0.5 and an extent of 0.5, the range is 0 to 1.
                float e = std::fabs(axis.x) * lb.extents.x + std::fabs(axis.y) * lb.extents.y +
                          std::fabs(axis.z) * lb.extents.z;
                item.gradientMin = c - e;
                item.gradientMax = c + e;
            }
            if (IsTransparent(mat->shader))
                transparent_.push_back(item);
            else
                frame_.items.push_back(item);
        }
    }
    // Taken only after the loop, because adding items can reallocate the vector and invalidate an
    // earlier iterator. Starting at firstItem leaves the ranges of the shadow pass and earlier
    // views untouched.
    auto opaqueBegin = frame_.items.begin() + v.firstItem;
    // Opaque: group by shader and material to keep state changes few.
    std::sort(opaqueBegin, frame_.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->shader != b.material->shader) return a.material->shader < b.material->shader;
        // Compares addresses, which is enough to bring equal materials together; the order between
        // different materials has no meaning.
        if (a.material != b.material) return a.material < b.material;
        return a.meshId < b.meshId;
    });
    v.opaqueCount = static_cast<uint32_t>(frame_.items.size() - v.firstItem);
    // Transparent: by queue, then far to near.
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->renderQueue != b.material->renderQueue)
            return a.material->renderQueue < b.material->renderQueue;
        // Blending needs what lies behind to be drawn first.
        return a.viewDepth > b.viewDepth;
    });
    frame_.items.insert(frame_.items.end(), transparent_.begin(), transparent_.end());
    v.transparentCount = static_cast<uint32_t>(transparent_.size());
    stats_.drawCalls += static_cast<int>(v.opaqueCount + v.transparentCount);

    // Must precede the push below, which stores a copy of v: the particle range is filled in by
    // this call.
    BuildParticles(v, camera);
    frame_.views.push_back(v);
}

// Builds quads spanned by this camera's right and up axes, so they are made anew for each view.
// Particles are appended system by system without depth sorting.
void RenderSystem::BuildParticles(ViewData& view, const Camera& camera) {
    view.firstParticleVertex = static_cast<uint32_t>(frame_.particles.size());
    Vector3 right = camera.transform().right(), up = camera.transform().up();
    for (ParticleSystem* ps : RenderList<ParticleSystem>::items()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        int layer = ps->gameObject().layer;
        if (!(camera.cullingMask & (1u << (layer < 0 || layer > 31 ? 0 : layer)))) continue;
        const ParticleSystem::Particle* parts = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const auto& p = parts[i];
            float t = Mathf::Clamp01(p.age / p.lifetime);
            // Pop in quickly, shrink gently, fade at the end.
            float grow = Mathf::Clamp01(t / 0.08f);
            // Growth is complete at 8% of life and the size then falls to 45% at the end. A
            // particle of size 0.12 at half its life gets 0.06 * (1 - 0.275) = 0.0435.
            float half = 0.5f * p.size * grow * (1.0f - 0.55f * t);
            // Also skips particles of age 0, whose growth factor is still zero.
            if (half <= 0) continue;
            Color c = p.color;
            // Fading starts at 65% of life. Before that the argument is negative, so this relies
            // on SmoothStep clamping it to 0.
            c.a *= 1.0f - Mathf::SmoothStep(0.0f, 1.0f, (t - 0.65f) / 0.35f);
            Vector3 rx = right * half, uy = up * half;
            // The four corners go round the quad from the bottom left; the backend and the quad
            // count below both expect exactly four vertices each.
            frame_.particles.push_back({p.position - rx - uy, {0, 0}, c});
            frame_.particles.push_back({p.position + rx - uy, {1, 0}, c});
            frame_.particles.push_back({p.position + rx + uy, {1, 1}, c});
            frame_.particles.push_back({p.position - rx + uy, {0, 1}, c});
        }
    }
    view.particleVertexCount = static_cast<uint32_t>(frame_.particles.size()) - view.firstParticleVertex;
    stats_.particleQuads += static_cast<int>(view.particleVertexCount / 4);
}

// Brings every texture the frame refers to up to date. It runs after the items and the overlay are
// set and before DrawFrame; repeated textures cost only a version check.
void RenderSystem::UploadTextures() {
    for (const DrawItem& item : frame_.items) {
        const Material& m = *item.material;
        EnsureTexture(m.GetTexture(Material::kMainTex).get());
        EnsureTexture(m.GetTexture(Material::kBumpMap).get());
        if (m.shader == Shader::Dirt) {
            EnsureTexture(m.GetTexture(Material::kDirtTex).get());
            EnsureTexture(m.GetTexture(Material::kDirtMask).get());
        }
    }
    if (frame_.overlay)
        for (const DrawCommand2D& cmd : frame_.overlay->commands) EnsureTexture(cmd.texture);
}

// Builds and draws one frame. The per-frame lists are cleared rather than recreated, so their
// memory is reused.
void RenderSystem::Render() {
    // Done before any upload, so memory of destroyed objects is given back first.
    ReleaseDead();
    ScreenShake::Advance(Time::unscaledDeltaTime());
    stats_.meshUploadsThisFrame = 0;
    stats_.drawCalls = stats_.shadowDrawCalls = stats_.particleQuads = 0;

    frame_.width = Screen::width();
    frame_.height = Screen::height();
    // Copied once, so a change of quality takes effect from one frame to the next and never within
    // one.
    frame_.quality = quality_.settings();
    frame_.items.clear();
    frame_.views.clear();
    frame_.particles.clear();

    LightData& L = frame_.light;
    Light::Rig rig = Light::main() ? Light::main()->rig() : Light::DefaultRig();
    // A direction of practically zero length cannot be normalised, so the light then shines
    // straight down.
    L.direction = rig.direction.sqrMagnitude() > 1e-12f ? rig.direction.normalized() : Vector3::down();
    L.color = rig.color * rig.intensity;
    L.ambientSky = rig.ambientSky * rig.ambientIntensity;
    L.ambientGround = rig.ambientGround * rig.ambientIntensity;
    L.shadows = rig.shadows == LightShadows::Soft && frame_.quality.shadowMapSize > 0;
    L.shadowStrength = Mathf::Clamp01(rig.shadowStrength);
    shadowDistance_ = std::fmax(rig.shadowDistance, 0.1f);

    cameras_.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled()) cameras_.push_back(c);
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer for the few cameras.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j - 1]->depth > cameras_[j]->depth; --j)
            std::swap(cameras_[j - 1], cameras_[j]);

    GatherVisible();
    // There is one shadow map per frame, fitted to the camera with the lowest depth; the other
    // views draw with the same map.
    BuildShadowPass(cameras_.empty() ? nullptr : cameras_.front());
    for (Camera* c : cameras_) BuildView(*c);
    const DrawList2D& overlay = DrawList2D::Overlay();
    frame_.overlay = overlay.commands.empty() ? nullptr : &overlay;
    stats_.overlayCommands = frame_.overlay ? static_cast<int>(overlay.commands.size()) : 0;
    stats_.views = static_cast<int>(frame_.views.size());
    UploadTextures();

    backend_->DrawFrame(frame_);
    drewFrame_ = true;
    ++stats_.frames;
    stats_.liveMeshes = static_cast<int>(meshes_.size());
    stats_.liveTextures = static_cast<int>(textures_.size());
    if (!pendingScreenshot_.empty()) {
        std::string path;
        // The swap empties the request before writing, so a failed write is reported once and not
        // tried again every frame.
        path.swap(pendingScreenshot_);
        WriteScreenshot(path);
    }
}

// Reads back the last drawn picture and saves it as a PNG; both kinds of failure are logged and
// return false.
bool RenderSystem::WriteScreenshot(const std::string& path) {
    int w = 0, h = 0;
    if (!backend_->ReadPixels(screenshot_, w, h)) {
        Log::Error("Screenshot not written: the renderer could not read the picture back (" + path + ").");
        return false;
    }
    // The picture is opaque; blending may leave alpha below 1 where the background was overdrawn.
    for (size_t i = 3; i < screenshot_.size(); i += 4) screenshot_[i] = 255;
    if (!stbi_write_png(path.c_str(), w, h, 4, screenshot_.data(), w * 4)) {
        Log::Error("Screenshot not written: cannot write " + path + ".");
        return false;
    }
    Log::Info("Screenshot written: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

// Writes at once if a frame has been drawn, otherwise leaves the path for the end of the first
// Render. In that case it returns false although the file may still follow, and a second early
// request replaces the first.
bool RenderSystem::RequestScreenshot(const std::string& path) {
    if (!backend_->drawsPixels()) {
        Log::Warning("Screenshot not written: headless runs draw nothing (" + path +
                     "). Run with a window, e.g. SDL_VIDEODRIVER=offscreen.");
        return false;
    }
    if (drewFrame_) return WriteScreenshot(path);
    pendingScreenshot_ = path;
    return false;
}

bool Renderer::RequestScreenshot(const std::string& path) {
    if (!current_) {
        Log::Warning("Screenshot not written: no renderer is installed (" + path + ").");
        return false;
    }
    return current_->RequestScreenshot(path);
}

// Picks a fixed tier or the automatic mode. The governor is replaced as a whole, so its timing
// history starts over. Backends that draw no pixels ignore the call.
void RenderSystem::SetQuality(const std::string& name) {
    if (!backend_->drawsPixels()) return;
    QualityTier tier = QualityTier::High;
    if (ParseTier(name, tier)) {
        quality_ = QualityGovernor(tier);
    } else {
        if (name != "auto") Log::Warning("Unknown render quality '" + name + "'; auto applies.");
        const std::string device = backend_->deviceName();
        // A CPU rasteriser starts at the cheapest level that has shadows and climbs, while a GPU
        // starts at the high tier and steps down if it is too slow.
        quality_ =
            IsSoftwareRenderer(device) ? QualityGovernor::AutoOnSoftware() : QualityGovernor::Auto(QualityTier::High);
    }
    Log::Info("Render quality: " + quality_.Describe() + " on " + backend_->deviceName());
}

// Feeds one frame's times to the governor and logs only when it changes level; the next Render
// picks up the new settings.
void RenderSystem::AddFrameTiming(double intervalSeconds, double workSeconds, double budgetSeconds) {
    if (quality_.AddFrame(intervalSeconds, workSeconds, budgetSeconds))
        Log::Info("Render quality now " + quality_.Describe() + ".");
}

std::string Renderer::qualityName() {
    if (!current_ || !current_->backend().drawsPixels()) return "none";
    return current_->quality().Describe();
}

const RenderStats& Renderer::stats() { return current_ ? current_->stats() : NoStats(); }
const char* Renderer::backendName() { return current_ ? current_->backend().name() : "none"; }
RenderSystem* Renderer::system() { return current_; }

RenderSystem& InstallRenderer(std::unique_ptr<RenderBackend> backend) {
    // The engine takes ownership of the system. The cast relies on AddSystem returning the very
    // object it was given.
    return static_cast<RenderSystem&>(Engine::AddSystem(std::make_unique<RenderSystem>(std::move(backend))));
}

}  // namespace fb
