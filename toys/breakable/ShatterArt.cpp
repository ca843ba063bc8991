#include "toys/breakable/ShatterArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"
#include "engine/render/gen/TextureGen.h"

namespace fb::Breakable::ShatterArt {

namespace {

struct Builder {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uv;
    std::vector<uint32_t> triangles;

    uint32_t Add(Vector3 p, Vector3 n, Vector2 t) {
        positions.push_back(p);
        normals.push_back(n);
        uv.push_back(t);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>();
        m->name = name;
        m->SetVertices(positions);
        m->SetNormals(normals);
        m->SetUV(uv);
        m->SetTriangles(triangles);
        m->RecalculateBounds();
        return m;
    }
};

Vector3 Around(Vector2 rh, float angle) { return {rh.x * std::cos(angle), rh.y, rh.x * std::sin(angle)}; }

}  // namespace

std::shared_ptr<Mesh> Lathe(std::span<const Vector2> profile, int segments, bool faceted) {
    Builder b;
    const int rings = static_cast<int>(profile.size());
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    std::vector<float> along(rings, 0.0f);
    for (int i = 1; i < rings; ++i) along[i] = along[i - 1] + (profile[i] - profile[i - 1]).magnitude();
    auto v = [&](int i) { return along[i] / along[rings - 1]; };

    if (faceted) {
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const float a0 = j * step, a1 = (j + 1) * step;
                Vector3 pa = Around(profile[i], a0), pb = Around(profile[i], a1);
                Vector3 pc = Around(profile[i + 1], a0), pd = Around(profile[i + 1], a1);
                // Either triangle collapses at a point of the axis; their sum still faces out.
                Vector3 n = (Vector3::Cross(pc - pa, pb - pa) + Vector3::Cross(pc - pb, pd - pb)).normalized();
                const float u0 = static_cast<float>(j) / segments, u1 = static_cast<float>(j + 1) / segments;
                uint32_t a = b.Add(pa, n, {u0, v(i)}), bb = b.Add(pb, n, {u1, v(i)});
                uint32_t c = b.Add(pc, n, {u0, v(i + 1)}), d = b.Add(pd, n, {u1, v(i + 1)});
                if (profile[i].x > 0) b.triangles.insert(b.triangles.end(), {a, c, bb});
                if (profile[i + 1].x > 0) b.triangles.insert(b.triangles.end(), {bb, c, d});
            }
    } else {
        // Each ring's normal is the mean of its two profile edges' normals.
        std::vector<Vector2> n2(rings);
        for (int i = 0; i < rings; ++i) {
            Vector2 sum;
            if (i > 0) sum += Vector2(profile[i].y - profile[i - 1].y, profile[i - 1].x - profile[i].x).normalized();
            if (i + 1 < rings)
                sum += Vector2(profile[i + 1].y - profile[i].y, profile[i].x - profile[i + 1].x).normalized();
            n2[i] = sum.normalized();
        }
        const uint32_t first = 0;
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j <= segments; ++j) {
                const float a = j * step;
                b.Add(Around(profile[i], a), Vector3(n2[i].x * std::cos(a), n2[i].y, n2[i].x * std::sin(a)),
                      {static_cast<float>(j) / segments, v(i)});
            }
        const uint32_t row = segments + 1;
        for (int i = 0; i + 1 < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                uint32_t a = first + i * row + j, bb = a + 1, c = a + row, d = c + 1;
                if (profile[i].x > 0) b.triangles.insert(b.triangles.end(), {a, c, bb});
                if (profile[i + 1].x > 0) b.triangles.insert(b.triangles.end(), {bb, c, d});
            }
    }
    // Flat discs close the ends that do not meet the axis.
    for (int end = 0; end < 2; ++end) {
        const Vector2 rim = profile[end == 0 ? 0 : rings - 1];
        if (rim.x <= 0) continue;
        const Vector3 n = end == 0 ? Vector3::down() : Vector3::up();
        const uint32_t centre = b.Add({0, rim.y, 0}, n, {0.5f, 0.5f});
        const uint32_t start = static_cast<uint32_t>(b.positions.size());
        for (int j = 0; j < segments; ++j) {
            Vector3 p = Around(rim, j * step);
            b.Add(p, n, {0.5f + 0.5f * p.x / rim.x, 0.5f + 0.5f * p.z / rim.x});
        }
        for (int j = 0; j < segments; ++j) {
            uint32_t p0 = start + j, p1 = start + (j + 1) % segments;
            if (end == 0)
                b.triangles.insert(b.triangles.end(), {centre, p0, p1});
            else
                b.triangles.insert(b.triangles.end(), {centre, p1, p0});
        }
    }
    return b.Finish(faceted ? "Faceted lathe" : "Lathe");
}

std::shared_ptr<Mesh> VaseMesh() {
    // A concave radius over the height (a line plus half a sine) keeps the solid convex.
    constexpr int kRings = 18;
    std::vector<Vector2> profile;
    for (int i = 0; i < kRings; ++i) {
        float t = static_cast<float>(i) / (kRings - 1);
        profile.push_back({0.26f + 0.06f * (1 - t) + 0.12f * std::sin(std::numbers::pi_v<float> * t), 1.1f * t});
    }
    auto m = Lathe(profile, 40, false);
    m->name = "Vase";
    return m;
}

std::shared_ptr<Mesh> CrystalMesh() {
    const Vector2 profile[] = {{0, 0}, {0.3f, 0.32f}, {0.36f, 0.95f}, {0, 1.5f}};
    auto m = Lathe(profile, 6, true);
    m->name = "Crystal";
    return m;
}

std::shared_ptr<Mesh> BoxMesh() {
    auto m = MeshGen::RoundedBox({kBoxSide, kBoxSide, kBoxSide}, 0.1f, 3);
    m->name = "Box";
    return m;
}

std::shared_ptr<Material> VaseMaterial() { return Material::Lit(0xFF9FB8, 0.85f); }

std::shared_ptr<Material> CrystalMaterial() { return Material::Lit(0xB9A8FF, 0.9f); }

std::shared_ptr<Material> BoxMaterial() {
    auto m = Material::Lit(0xFFFFFF, 0.3f);
    m->SetMainTexture(TextureGen::Checker(256, Color::Hex(0xFFE08A), Color::Hex(0x9ADCC8), 4));
    return m;
}

}  // namespace fb::Breakable::ShatterArt
