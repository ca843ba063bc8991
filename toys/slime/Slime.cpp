#include "toys/slime/Slime.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

using namespace fb;

namespace Game_11 {

void Slime::Start() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) {
        Log::Warning("Slime on " + name() + " has no MeshFilter and stays still; add one holding the slime mesh.");
        return;
    }
    deformingMesh = filter->mesh();
    Mesh& mesh = *deformingMesh.value;
    originalVertices_ = mesh.vertices();
    displacedVertices_ = originalVertices_;
    uniformScale = transform().localScale().x;
    vertexVelocities_.value.assign(originalVertices_.value.size(), Vector3::zero());
    // Checked once here so the per-frame normals loop indexes without tests.
    const auto& tris = mesh.triangles();
    auto nv = static_cast<uint32_t>(originalVertices_.value.size());
    triangles_.value.clear();
    triangles_.value.reserve(tris.size());
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
        if (tris[i] < nv && tris[i + 1] < nv && tris[i + 2] < nv)
            triangles_.value.insert(triangles_.value.end(), {tris[i], tris[i + 1], tris[i + 2]});
    mesh.MutableNormals().resize(nv);
    m_isStart = true;
}

bool Slime::Ready(const char* what) const {
    if (m_isStart) return true;
    Log::Warning(std::string("Slime.") + what + " on " + name() + " ignored: the slime has not started yet.");
    return false;
}

void Slime::SetOriginalVertices(const std::vector<Vector3>& v) {
    if (!Ready("SetOriginalVertices")) return;
    if (v.size() != originalVertices_.value.size()) {
        Log::Warning("Slime.SetOriginalVertices on " + name() + " ignored: " + std::to_string(v.size()) +
                     " vertices given, the mesh has " + std::to_string(originalVertices_.value.size()) + ".");
        return;
    }
    std::copy(v.begin(), v.end(), originalVertices_.value.begin());
}

void Slime::SetDisplacedVertices(const std::vector<Vector3>& v) {
    if (!Ready("SetDisplacedVertices")) return;
    if (v.size() != displacedVertices_.value.size()) {
        Log::Warning("Slime.SetDisplacedVertices on " + name() + " ignored: " + std::to_string(v.size()) +
                     " vertices given, the mesh has " + std::to_string(displacedVertices_.value.size()) + ".");
        return;
    }
    std::copy(v.begin(), v.end(), displacedVertices_.value.begin());
}

static_assert(sizeof(Vector3) == 3 * sizeof(float), "the vertex loops read Vector3 arrays as flat floats");

namespace {
// Below these a vertex counts as settled and is put exactly at rest. Without it a resting slime
// decays towards zero offsets forever and ends in subnormal floats, which cost about a hundred
// times more per operation (coordinates that are exactly 0 at rest get there after some 15 s).
constexpr float kRestOffset = 1e-6f;  // model units
constexpr float kRestSpeed = 1e-5f;   // world units per second

// a when take, else b, without a branch: with the default floating-point trap rules the
// compiler keeps a plain ?: as a jump, which stops the loop from vectorising.
inline float Pick(bool take, float a, float b) {
    uint32_t m = 0u - static_cast<uint32_t>(take);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & m) | (std::bit_cast<uint32_t>(b) & ~m));
}
}  // namespace

// The spring-damper step (semi-implicit Euler: the new velocity moves the vertex) of float c of
// the flat arrays; vertex i is floats 3i, 3i + 1 and 3i + 2. The axes do not mix, so the frame
// runs it over all floats in one loop, which vectorises. stiffness is springForce × dt ×
// uniformScale, keep is 1 − damping × dt, move is dt / uniformScale.
inline void Slime::UpdateVertex(int c, float* __restrict p, const float* __restrict o, float* __restrict v,
                                float stiffness, float keep, float move) {
    float vel = (v[c] - (p[c] - o[c]) * stiffness) * keep;
    float pos = p[c] + vel * move;
    bool settled = (std::fabs(pos - o[c]) < kRestOffset) & (std::fabs(vel) < kRestSpeed);
    v[c] = Pick(settled, 0.0f, vel);
    p[c] = Pick(settled, o[c], pos);
}

void Slime::Update() {
    if (!m_isStart) return;
    Mesh* mesh = deformingMesh.value.get();
    auto n = static_cast<int>(displacedVertices_.value.size());
    if (!mesh || mesh->vertexCount() != n || mesh->normals().size() != static_cast<size_t>(n)) {
        if (!warned_)
            Log::Warning("Slime on " + name() + " stopped: its mesh no longer has the vertices it started with.");
        warned_ = true;
        return;
    }
    // A flat model (x scale 0) would divide by zero in the step and fill the mesh with NaN.
    if (uniformScale == 0.0f || !std::isfinite(uniformScale)) {
        if (!warned_) Log::Warning("Slime on " + name() + " stays still: its x scale is 0; give the model a size.");
        warned_ = true;
        return;
    }
    if (n == 0) return;
    const float dt = Time::deltaTime();
    float* __restrict p = reinterpret_cast<float*>(displacedVertices_.value.data());
    const float* __restrict o = reinterpret_cast<const float*>(originalVertices_.value.data());
    float* __restrict v = reinterpret_cast<float*>(vertexVelocities_.value.data());
    const float stiffness = springForce * dt * uniformScale, keep = 1.0f - damping * dt, move = dt / uniformScale;
    for (int c = 0; c < 3 * n; ++c) UpdateVertex(c, p, o, v, stiffness, keep, move);
    std::memcpy(mesh->MutableVertices().data(), displacedVertices_.value.data(), sizeof(Vector3) * n);
    RecalculateNormals();
    mesh->MarkChanged();
}

// Area-weighted smooth normals, as Mesh::RecalculateNormals computes them, over the triangles
// checked on start and straight from the live positions.
void Slime::RecalculateNormals() {
    const Vector3* pos = displacedVertices_.value.data();
    Vector3* nrm = deformingMesh.value->MutableNormals().data();
    const size_t n = displacedVertices_.value.size();
    std::fill(nrm, nrm + n, Vector3::zero());
    const uint32_t* t = triangles_.value.data();
    const size_t nt = triangles_.value.size();
    for (size_t j = 0; j < nt; j += 3) {
        uint32_t a = t[j], b = t[j + 1], c = t[j + 2];
        Vector3 pa = pos[a];
        // Clockwise winding in a left-handed space: (b-a)x(c-a) points out of the front face.
        Vector3 f = Vector3::Cross(pos[b] - pa, pos[c] - pa);
        nrm[a] += f;
        nrm[b] += f;
        nrm[c] += f;
    }
    for (size_t i = 0; i < n; ++i) {
        float sq = nrm[i].sqrMagnitude();
        // The same cut-off as Vector3::normalized (length 1e-5).
        nrm[i] = sq > 1e-10f ? nrm[i] * (1.0f / std::sqrt(sq)) : Vector3::zero();
    }
}

void Slime::AddDeformingForce(Vector3 point, float force) {
    if (!m_isStart) return;
    Vector3 local = transform().InverseTransformPoint(point);
    auto n = static_cast<int>(displacedVertices_.value.size());
    const float* __restrict p = reinterpret_cast<const float*>(displacedVertices_.value.data());
    float* __restrict v = reinterpret_cast<float*>(vertexVelocities_.value.data());
    const Press press{local, uniformScale, valueChange, force * Time::deltaTime()};
    for (int i = 0; i < n; ++i) AddForceToVertex(i, p, v, press);
}

// Pushes vertex i straight away from the press point, hardest next to it. One square root and
// one division per vertex.
inline void Slime::AddForceToVertex(int i, const float* __restrict p, float* __restrict v, const Press& press) {
    float dx = (p[3 * i] - press.point.x) * press.scale;
    float dy = (p[3 * i + 1] - press.point.y) * press.scale;
    float dz = (p[3 * i + 2] - press.point.z) * press.scale;
    float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Two rules with a step between them at 0.5, no blending.
    float k = length < 0.5f ? press.valueChange / 1.25f : (length + 1.0f) * press.valueChange;
    // d × k has length |k| × length, so it normalises without a second square root; the push
    // (k / shaped) × force / (1 + shaped²) × dt takes one division. Below the cut-off of
    // Vector3::normalized the push is zero: a vertex exactly at the point gets none.
    float shaped = std::fabs(k) * length;
    float q = k * press.forceDt / (shaped * (1.0f + shaped * shaped));
    q = shaped > 1e-5f ? q : 0.0f;
    v[3 * i] += dx * q;
    v[3 * i + 1] += dy * q;
    v[3 * i + 2] += dz * q;
}

void Slime::OnDisable() {
    if (!m_isStart) return;
    std::copy(originalVertices_.value.begin(), originalVertices_.value.end(), displacedVertices_.value.begin());
    std::fill(vertexVelocities_.value.begin(), vertexVelocities_.value.end(), Vector3::zero());
}

}  // namespace Game_11
