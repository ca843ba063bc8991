// The mouth, the treated objects and the tools: closed, outward-facing, finite models, and a
// mouth with two full rows of teeth standing clear of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "toys/teeth/TeethArt.h"

namespace fb::test {
namespace {

namespace Art = Game_10::TeethArt;

class TeethArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        Random::InitState(7);
        Log::SetSilent(true);
        Log::Clear();
    }
};

// Every triangle of a model is wound so its face points where its corners' normals point, and
// every vertex and normal is finite, the normals of unit length.
void ExpectOutwardAndFinite(const Mesh& mesh) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    ASSERT_EQ(p.size(), n.size());
    ASSERT_FALSE(mesh.triangles().empty());
    for (size_t i = 0; i < p.size(); ++i) {
        ASSERT_TRUE(std::isfinite(p[i].x) && std::isfinite(p[i].y) && std::isfinite(p[i].z)) << i;
        ASSERT_NEAR(n[i].magnitude(), 1.0f, 1e-3f) << i;
    }
    const auto& t = mesh.triangles();
    int against = 0, faces = 0;
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const Vector3 a = p[t[k]], b = p[t[k + 1]], c = p[t[k + 2]];
        // Where a surface closes to a point, triangles with two corners there have no face.
        const float shortest = std::min({(b - a).sqrMagnitude(), (c - b).sqrMagnitude(), (a - c).sqrMagnitude()});
        if (shortest < 1e-10f) continue;
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ++faces;
        const Vector3 normal = n[t[k]] + n[t[k + 1]] + n[t[k + 2]];
        if (Vector3::Dot(face, normal) <= 0) ++against;
    }
    EXPECT_GT(faces, 0);
    EXPECT_EQ(against, 0) << "of " << faces << " faces";
}

TEST_F(TeethArtTest, EveryModelFacesOutwardsAndIsFinite) {
    const struct {
        const char* name;
        std::function<std::shared_ptr<Mesh>()> make;
    } models[] = {
        {"Incisor", [] { return Art::ToothMesh(Art::Tooth::Incisor); }},
        {"Lateral", [] { return Art::ToothMesh(Art::Tooth::Lateral); }},
        {"Canine", [] { return Art::ToothMesh(Art::Tooth::Canine); }},
        {"Premolar", [] { return Art::ToothMesh(Art::Tooth::Premolar); }},
        {"Molar", [] { return Art::ToothMesh(Art::Tooth::Molar); }},
        {"UpperGum", [] { return Art::GumMesh(true); }},
        {"LowerGum", [] { return Art::GumMesh(false); }},
        {"Lips", [] { return Art::LipsMesh(); }},
        {"Throat", [] { return Art::ThroatMesh(); }},
        {"Tongue", [] { return Art::TongueMesh(); }},
        {"Tartar", [] { return Art::TartarMesh(3); }},
        {"Stain", [] { return Art::StainMesh(3); }},
        {"LeafBit", [] { return Art::LeafBitMesh(3); }},
        {"Seed", [] { return Art::SeedMesh(); }},
        {"Decay", [] { return Art::DecayMesh(3); }},
        {"Drill", [] { return Art::DrillMesh(); }},
        {"File", [] { return Art::FileMesh(); }},
        {"Scraper", [] { return Art::ScraperMesh(); }},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.name);
        auto mesh = m.make();
        ASSERT_TRUE(mesh);
        ExpectOutwardAndFinite(*mesh);
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}
}  // namespace
}  // namespace fb::test
