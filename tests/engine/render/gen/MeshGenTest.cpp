/*
 * Builds meshes with the generators and judges them by their geometry rather than against stored
 * data. The shared checks weld vertices by position, so cracks and the Euler number can be counted
 * even where a shape splits vertices for hard edges or UV seams, and the sign of the volume tells
 * whether faces wind outwards. Convex shapes run through one table of expected counts and volumes;
 * shapes with holes, rims or wobble have tests of their own. Several tests also count log
 * warnings, so the fixture clears the log before each test.
 */
#include "engine/render/gen/MeshGen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/log/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/random/Random.h"
#include "engine/render/gen/MeshChecks.h"

namespace fb::test {
namespace {

class MeshGenTest : public ::testing::Test {
protected:
    // The fixed seed makes any use of the shared random state repeatable from run to run. Warnings
    // are silenced but still counted, so tests that provoke them stay quiet and can check their
    // number.
    void SetUp() override {
        Random::InitState(4242);
        Log::SetSilent(true);
        Log::Clear();
    }
};

constexpr float kPi = 3.14159265f;

// One row of the convex shape test. The centre must lie inside the shape, because faces and
// normals are judged by whether they point away from it. A volume of -1 skips the comparison with
// an expected value, but the volume must still be positive.
struct ConvexCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 centre;
    int vertices;      // -1: not fixed
    int triangles;     // -1: not fixed
    double volume;     // expected enclosed volume
    double volumeTol;  // relative
    bool smooth;       // vertices sharing a position share a normal
};

std::vector<ConvexCase> ConvexCases() {
    // With the wobble off the mound is an even shape that can be tested from a single centre.
    // Three subdivisions of an icosahedron give 10 × 4³ + 2 = 642 vertices and 20 × 4³ = 1280
    // triangles, the counts expected in its row.
    MoundDesc slime;
    slime.wobble = 0.0f;
    slime.subdivisions = 3;
    ExtrudeDesc flatDisc;
    flatDisc.bevel = 0.0f;
    flatDisc.depth = 0.3f;
    ExtrudeDesc chamfered;
    chamfered.bevelStyle = BevelStyle::Chamfer;
    chamfered.bevel = 0.05f;
    ExtrudeDesc rounded;
    rounded.bevel = 0.06f;
    rounded.bevelSegments = 4;
    // Flat facets cut inside the true curve, so the expected volumes either carry a tolerance or
    // use the polygon's own area. For 12 sides the polygon covers 12 / (2π) × sin(30°) = 0.955 of
    // the circle, the factor in the cylinder, capsule and cone rows. The rounded box starts from 1
    // and loses its eight corners (a cube of side 2r minus a sphere) and its edges, which are 0.6
    // long between the corners at radius 0.2; that leaves about 0.908.
    return {
        {"Box", [] { return MeshGen::Box({1, 2, 3}); }, {}, 24, 12, 6.0, 1e-5, false},
        {"RoundedBox", [] { return MeshGen::RoundedBox({1, 1, 1}, 0.2f, 4); }, {}, 216, 300,
         1.0 - (8 - 4.0 / 3 * kPi) * 0.008 - (4 - kPi) * 0.04 * 0.6 * 3, 0.02, true},
        {"RoundedBoxFull", [] { return MeshGen::RoundedBox({1, 1, 1}, 0.5f, 6); }, {}, -1, -1, 4.0 / 3 * kPi * 0.125, 0.03, true},
        {"UVSphere", [] { return MeshGen::UVSphere(1.0f, 16, 8); }, {}, 151, 224, 4.0 / 3 * kPi, 0.08, true},
        // Triangles crossing the UV seam are cut in two or three, so icospheres have a few extra.
        {"IcoSphere0", [] { return MeshGen::IcoSphere(1.0f, 0); }, {}, -1, -1, 2.5362, 1e-3, false},
        {"IcoSphere3", [] { return MeshGen::IcoSphere(1.0f, 3); }, {}, -1, -1, 4.0 / 3 * kPi, 0.015, true},
        {"Cylinder", [] { return MeshGen::Cylinder(0.5f, 1.0f, 12); }, {}, 52, 48, kPi * 0.25 * 0.955, 0.01, false},
        {"Capsule", [] { return MeshGen::Capsule(0.25f, 1.0f, 12, 4); }, {}, -1, 192,
         (kPi * 0.0625 * 0.5 + 4.0 / 3 * kPi * 0.015625) * 0.955, 0.03, true},
        {"Cone", [] { return MeshGen::Cone(0.5f, 1.0f, 12); }, {0, 0.25f, 0}, -1, 24, kPi * 0.25 / 3 * 0.955, 0.01, false},
        {"Mound", [slime] { return MeshGen::Mound(slime); }, {}, 642, 1280, -1, 0, true},
        {"ExtrudeDisc", [flatDisc] { return MeshGen::Extrude(Shapes2D::Circle(0.5f, 32), flatDisc); }, {}, -1, -1,
         0.3 * 32 * 0.125 * std::sin(2 * kPi / 32), 1e-4, false},
        {"ExtrudeHexChamfer", [chamfered] { return MeshGen::Extrude(Shapes2D::Hexagon(0.5f), chamfered); }, {}, -1, -1,
         -1, 0, false},
        {"ExtrudeRoundedSquare", [rounded] { return MeshGen::Extrude(Shapes2D::RoundedRect(1, 1, 0.2f), rounded); }, {},
         -1, -1, -1, 0, false},
    };
}

TEST_F(MeshGenTest, ConvexShapesAreClosedWoundOutwardsAndShadedAsIntended) {
    for (const ConvexCase& c : ConvexCases()) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        ExpectWellFormed(*m, c.name);
        // A count of -1 leaves the number open, for shapes whose vertices depend on seam cuts or
        // on the outline.
        if (c.vertices >= 0) {
            EXPECT_EQ(m->vertexCount(), c.vertices);
        }
        if (c.triangles >= 0) {
            EXPECT_EQ(static_cast<int>(m->triangles().size() / 3), c.triangles);
        }
        // Counted on welded positions, so a box's 24 vertices are its 8 corners. With 12 triangles
        // and 18 edges, diagonals included, that gives 8 - 18 + 12 = 2.
        Topology topo = Analyse(*m);
        EXPECT_EQ(topo.unmatchedEdges, 0) << "cracks or flipped faces";
        EXPECT_EQ(topo.euler(), 2) << "sphere-like surface";
        double vol = SignedVolume(*m);
        EXPECT_GT(vol, 0.0);
        // The tolerance is relative: the box's 6.0 may be off by 0.00006, the coarse UV sphere by
        // 8 percent.
        if (c.volume > 0) {
            EXPECT_NEAR(vol, c.volume, c.volume * c.volumeTol);
        }

        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& t = m->triangles();
        // Faults are tallied and compared once after the loops, so a broken mesh gives one failure
        // per kind instead of one per triangle. A dot product of exactly zero counts as a fault
        // too, which also catches zero-area faces.
        int inwardFaces = 0, inwardNormals = 0, normalAgainstFace = 0;
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            // FaceNormal takes the position of a triangle's first index, not the triangle's
            // number, so i is passed as it stands. The result is not normalised, which does not
            // matter as only signs are read.
            Vector3 fn = FaceNormal(*m, i);
            Vector3 centroid = (v[t[i]] + v[t[i + 1]] + v[t[i + 2]]) / 3.0f;
            if (Vector3::Dot(fn, centroid - c.centre) <= 0) ++inwardFaces;
            for (int k = 0; k < 3; ++k)
                if (Vector3::Dot(fn, n[t[i + k]]) <= 0) ++normalAgainstFace;
        }
        for (size_t i = 0; i < v.size(); ++i)
            if (Vector3::Dot(n[i], v[i] - c.centre) <= 0) ++inwardNormals;
        EXPECT_EQ(inwardFaces, 0);
        EXPECT_EQ(inwardNormals, 0);
        EXPECT_EQ(normalAgainstFace, 0);

        // Coincident vertices: one shared normal on smooth shapes (no visible UV seams).
        std::vector<int> id = WeldIds(v);
        // Keeps the normal of the first vertex met at each position and compares later ones there
        // with it. The tally is made for every shape but only smooth ones must have none; a box
        // corner rightly carries three normals.
        std::map<int, Vector3> first;
        int seams = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            auto [it, fresh] = first.emplace(id[i], n[i]);
            if (!fresh && (it->second - n[i]).magnitude() > 2e-3f) ++seams;
        }
        if (c.smooth) {
            EXPECT_EQ(seams, 0);
        }
    }
    // The log is not cleared between rows, so a warning from any of the shapes fails here.
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(MeshGenTest, IcoSphereSeamCutAddsOnlyAFewTriangles) {
    for (int s = 0; s <= 4; ++s) {
        SCOPED_TRACE(s);
        auto m = MeshGen::IcoSphere(1.0f, s);
        // Each subdivision turns one triangle into four, so the uncut sphere has 20 × 4^s
        // triangles. At s = 2 that is 320, and the seam may add at most 2 × 2² = 8.
        size_t base = 20u << (2 * s);
        size_t tris = m->triangles().size() / 3;
        EXPECT_GE(tris, base);
        // Only the triangles along one meridian are cut, not a band around the sphere.
        EXPECT_LE(tris - base, 2u << s);
        EXPECT_EQ(Analyse(*m).unmatchedEdges, 0);
        ExpectWellFormed(*m, "ico");
    }
}

TEST_F(MeshGenTest, HardEdgesSplitVerticesWhereFacesMeetAtAnAngle) {
    auto box = MeshGen::Box({1, 1, 1});
    std::vector<int> id = WeldIds(box->vertices());
    // Normals are rounded to whole numbers so that equal ones fall together in the set; this works
    // because a box's normals lie along the axes.
    std::map<int, std::set<std::tuple<int, int, int>>> normalsAt;
    for (size_t i = 0; i < id.size(); ++i) {
        Vector3 nn = box->normals()[i];
        normalsAt[id[i]].insert({static_cast<int>(std::lround(nn.x)), static_cast<int>(std::lround(nn.y)),
                                 static_cast<int>(std::lround(nn.z))});
    }
    EXPECT_EQ(normalsAt.size(), 8u);
    for (const auto& [corner, set] : normalsAt) EXPECT_EQ(set.size(), 3u) << "each corner shows three flat faces";

    // A cylinder's rim carries the side normal and the cap normal; its side has no seam.
    auto cyl = MeshGen::Cylinder(0.5f, 1.0f, 16);
    // Vertices at one position are grouped first. Where the side's UV seam repeats a vertex its
    // normal is the same, so it must not show up as a second distinct one.
    std::vector<int> cid = WeldIds(cyl->vertices());
    std::map<int, std::vector<Vector3>> at;
    for (size_t i = 0; i < cid.size(); ++i) at[cid[i]].push_back(cyl->normals()[i]);
    for (const auto& [p, list] : at) {
        Vector3 pos = cyl->vertices()[std::find(cid.begin(), cid.end(), p) - cid.begin()];
        // The height is 1, so the ends lie at y = ±0.5. The radius test leaves out the middle of a
        // cap, which shows only the cap's normal.
        bool rim = std::fabs(std::fabs(pos.y) - 0.5f) < 1e-5f && std::hypot(pos.x, pos.z) > 0.49f;
        std::vector<Vector3> distinct;
        // Normals are gathered with a tolerance, as those of the side are not whole numbers and
        // could differ by rounding.
        for (Vector3 nn : list)
            if (std::none_of(distinct.begin(), distinct.end(), [&](Vector3 d) { return (d - nn).magnitude() < 1e-3f; }))
                distinct.push_back(nn);
        EXPECT_EQ(distinct.size(), rim ? 2u : 1u);
    }
}

TEST_F(MeshGenTest, TorusIsClosedWithOneHoleAndFacesAwayFromItsTube) {
    auto m = MeshGen::Torus(1.0f, 0.25f, 32, 16);
    ExpectWellFormed(*m, "Torus");
    EXPECT_EQ(m->triangles().size() / 3, 32u * 16u * 2u);
    Topology topo = Analyse(*m);
    EXPECT_EQ(topo.unmatchedEdges, 0);
    // A surface with one hole through it has Euler number 0, where a sphere-like one has 2.
    EXPECT_EQ(topo.euler(), 0);
    // A torus encloses 2π²Rr², here about 1.234 with R = 1 and r = 0.25. The 5 percent allows for
    // the flat facets.
    EXPECT_NEAR(SignedVolume(*m), 2 * kPi * kPi * 0.0625, 2 * kPi * kPi * 0.0625 * 0.05);
    for (size_t i = 0; i < m->vertices().size(); ++i) {
        Vector3 p = m->vertices()[i];
        // Normalising gives the centre line directly only because the ring's radius is 1; another
        // radius would have to be multiplied in. The length is at least 0.75 before that, so it is
        // never zero.
        Vector3 ring = Vector3(p.x, 0, p.z).normalized();  // nearest point of the tube's centre line
        EXPECT_GT(Vector3::Dot(m->normals()[i], p - ring), 0.0f);
    }
}

TEST_F(MeshGenTest, PlaneIsAnUpwardGridWithTheRequestedSegments) {
    auto m = MeshGen::Plane(2.0f, 1.0f, 4, 3);
    ExpectWellFormed(*m, "Plane");
    // Four by three segments need 5 × 4 grid points and two triangles per cell, 24 in all. The
    // open border counts one edge per segment on each side, 14 together.
    EXPECT_EQ(m->vertexCount(), 5 * 4);
    EXPECT_EQ(m->triangles().size() / 3, 4u * 3u * 2u);
    for (size_t i = 0; i < m->triangles().size(); i += 3) EXPECT_GT(FaceNormal(*m, i).y, 0.0f);
    EXPECT_EQ(BoundaryEdges(*m), 2 * (4 + 3));
    EXPECT_NEAR(m->bounds().size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(m->bounds().size().z, 1.0f, 1e-5f);
}

TEST_F(MeshGenTest, DomeVariantsCloseOrOpenAsDescribed) {
    DomeDesc shell;  // thickness and rim: a closed shell pinched where dome, rim and wall meet
    auto closed = MeshGen::Dome(shell);
    ExpectWellFormed(*closed, "shell");
    // Where the shell is pinched, an edge is used by four faces, two running each way, so the
    // directions still balance. The Euler number is not asked for here, only for the rimless lens
    // below.
    EXPECT_EQ(Analyse(*closed).unmatchedEdges, 0);
    EXPECT_EQ(BoundaryEdges(*closed), 0);
    EXPECT_GT(SignedVolume(*closed), 0.0);
    EXPECT_NEAR(closed->bounds().max().y, shell.height, 1e-5f);
    EXPECT_NEAR(closed->bounds().min().y, -shell.thickness, 1e-5f);
    EXPECT_NEAR(closed->bounds().max().x, shell.radius + shell.rimWidth, 1e-4f);

    DomeDesc surface = shell;  // no thickness: one upward surface open at the rim's edge
    surface.thickness = 0.0f;
    auto open = MeshGen::Dome(surface);
    ExpectWellFormed(*open, "surface");
    // The single open border is the outer circle of the rim, with one edge per radial segment.
    EXPECT_EQ(BoundaryEdges(*open), surface.radialSegments);
    // The small negative limit lets a face stand upright or be off by rounding, while one that is
    // turned downwards by more fails.
    for (size_t i = 0; i < open->triangles().size(); i += 3) EXPECT_GE(FaceNormal(*open, i).y, -1e-6f);

    DomeDesc lens = shell;  // no rim: the two dome surfaces close on each other
    lens.rimWidth = 0.0f;
    auto l = MeshGen::Dome(lens);
    EXPECT_EQ(Analyse(*l).unmatchedEdges, 0);
    // Without the rim nothing is pinched, so the shell counts as a plain sphere-like surface.
    EXPECT_EQ(Analyse(*l).euler(), 2);
    EXPECT_GT(SignedVolume(*l), 0.0);
}

TEST_F(MeshGenTest, TransformTurnsADomeToBulgeForwardAndKeepsFacesOutwards) {
    // A dome on a face that looks along -z wants its apex on +z: turn +y onto +z.
    auto cell = MeshGen::Dome(DomeDesc{});
    // The volume before the turn is the reference for both transforms: neither a rotation nor a
    // mirror changes its size, and a lost winding fix would change its sign.
    double before = SignedVolume(*cell);
    MeshGen::TransformMesh(*cell, Matrix4x4::Rotate(Quaternion::Euler(90, 0, 0)));
    EXPECT_NEAR(cell->bounds().max().z, DomeDesc{}.height, 1e-4f);
    EXPECT_NEAR(SignedVolume(*cell), before, std::fabs(before) * 1e-3);
    // A mirror flips the winding back, so the volume stays positive.
    MeshGen::TransformMesh(*cell, Matrix4x4::Scale({1, 1, -1}));
    // The mirror sends the apex from z = height to z = -height, so it is now found at the lower
    // bound.
    EXPECT_NEAR(cell->bounds().min().z, -DomeDesc{}.height, 1e-4f);
    EXPECT_NEAR(SignedVolume(*cell), before, std::fabs(before) * 1e-3);
    // Normals have to follow both transforms along with the faces, so each triangle is compared
    // with the normals at its three corners.
    for (size_t i = 0; i < cell->triangles().size(); i += 3) {
        Vector3 fn = FaceNormal(*cell, i);
        for (int k = 0; k < 3; ++k) EXPECT_GT(Vector3::Dot(fn, cell->normals()[cell->triangles()[i + k]]), 0.0f);
    }
}

TEST_F(MeshGenTest, DeformableMeshesHaveNoUVSeamsAndKeepTheirShadingWhenRecomputed) {
    MoundDesc slime;
    DomeDesc surface;
    // The single surface has a free rim edge, where recomputed normals see faces on one side only,
    // so it is checked apart from the closed shell.
    surface.thickness = 0.0f;
    auto blob = MeshGen::Mound(slime);
    ExpectReadyForDeformation(*MeshGen::Dome(DomeDesc{}), "shell");
    ExpectReadyForDeformation(*MeshGen::Dome(surface), "surface");
    ExpectReadyForDeformation(*blob, "slime");
    // The shells may keep split vertices at creases as long as their UVs agree; the mound is held
    // to the stricter rule.
    EXPECT_EQ(UniquePositions(blob->vertices()), static_cast<size_t>(blob->vertexCount()))
        << "the slime has no split vertices at all";
}

// The rows list radius, height, rim width, thickness, radial segments and rings. In the thick row
// a thickness of 0.5 becomes 0.1, half of the height 0.2, and no warning is due. In the degenerate
// row radius, height, segments and rings are replaced with one warning each, while a thickness of
// 0 is a valid open surface and stays.
TEST_F(MeshGenTest, CheckedDomeIsTheDomeThatGetsBuilt) {
    struct Case {
        const char* what;
        DomeDesc desc;
        DomeDesc fixed;
        int warnings;
    };
    const Case cases[] = {
        {"sound", {0.4f, 0.2f, 0.05f, 0.03f, 20, 6}, {0.4f, 0.2f, 0.05f, 0.03f, 20, 6}, 0},
        // A shell thicker than half the height is pinched to half; a negative rim is no rim.
        {"thick", {0.4f, 0.2f, -0.1f, 0.5f, 20, 6}, {0.4f, 0.2f, 0.0f, 0.1f, 20, 6}, 0},
        {"degenerate", {-1.0f, 0.0f, 0.05f, 0.0f, 2, 0}, {0.5f, 0.3f, 0.05f, 0.0f, 3, 1}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each row, so that the count belongs to this call alone.
        Log::Clear();
        DomeDesc d = MeshGen::CheckedDome(c.desc);
        EXPECT_EQ(Log::Count(LogLevel::Warning), c.warnings);
        EXPECT_FLOAT_EQ(d.radius, c.fixed.radius);
        EXPECT_FLOAT_EQ(d.height, c.fixed.height);
        EXPECT_FLOAT_EQ(d.rimWidth, c.fixed.rimWidth);
        EXPECT_FLOAT_EQ(d.thickness, c.fixed.thickness);
        EXPECT_EQ(d.radialSegments, c.fixed.radialSegments);
        EXPECT_EQ(d.rings, c.fixed.rings);
        // Building from the checked values warns no more and gives the same mesh.
        Log::Clear();
        auto fromChecked = MeshGen::Dome(d);
        EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
        // Built from the unchecked values only after the count has been read, so a warning raised
        // here cannot upset it.
        EXPECT_EQ(MeshGen::Dome(c.desc)->vertices(), fromChecked->vertices());
        EXPECT_NEAR(fromChecked->bounds().max().y, d.height, 1e-5f);
    }
}

TEST_F(MeshGenTest, MoundIsAModestSoftShapeRestingOnItsBase) {
    MoundDesc d;
    auto m = MeshGen::Mound(d);
    ExpectWellFormed(*m, "slime");
    // 2562 is 10 × 4⁴ + 2, the vertex count of an icosahedron subdivided four times. The same
    // number of unique positions means that none is split.
    EXPECT_EQ(m->vertexCount(), 2562);
    EXPECT_EQ(UniquePositions(m->vertices()), 2562u);
    EXPECT_EQ(Analyse(*m).unmatchedEdges, 0);
    EXPECT_GT(SignedVolume(*m), 0.0);
    EXPECT_NEAR(m->bounds().min().y, -d.baseDepth, 1e-4f);
    // The wobble may scale the shape by a factor between 1 - wobble and 1 + wobble, so the top is
    // held between those limits, not to an exact height.
    EXPECT_GT(m->bounds().max().y, d.height * (1 - d.wobble));
    EXPECT_LT(m->bounds().max().y, d.height * (1 + d.wobble));
    EXPECT_LT(m->bounds().max().x, d.radius * (1 + d.wobble));
    MoundDesc other = d;
    other.seed = 2;
    EXPECT_NE(MeshGen::Mound(other)->vertices(), m->vertices());
    // Built again after a mound with another seed, the same description must give identical
    // vertices, so the result may not depend on what was generated before.
    EXPECT_EQ(MeshGen::Mound(d)->vertices(), m->vertices());
}

TEST_F(MeshGenTest, ExtrusionsOfEverySheetShapeAreClosedSlabs) {
    struct Shape {
        const char* name;
        Outline outline;
    };
    std::vector<Shape> shapes{
        {"circle", Shapes2D::Circle(1.0f, 48)},
        {"rounded square", Shapes2D::RoundedRect(2, 2, 0.4f)},
        {"heart", Shapes2D::Heart(2.0f)},
        {"star", Shapes2D::Star(5, 1.0f, 0.5f, 0.08f)},
        {"hexagon", Shapes2D::Hexagon(1.0f, 0.1f)},
        {"flower", Shapes2D::Flower(6, 1.0f, 0.3f)},
    };
    // Heart, star and flower are not convex, so the outward test from a centre used for the convex
    // shapes does not fit. Matched edges together with a positive volume show the winding here
    // instead.
    for (const Shape& s : shapes) {
        for (BevelStyle style : {BevelStyle::Round, BevelStyle::Chamfer}) {
            SCOPED_TRACE(std::string(s.name) + (style == BevelStyle::Round ? " round" : " chamfer"));
            ExtrudeDesc d;
            d.depth = 0.25f;
            d.bevel = 0.05f;
            d.bevelStyle = style;
            auto m = MeshGen::Extrude(s.outline, d);
            ExpectWellFormed(*m, s.name);
            Topology topo = Analyse(*m);
            EXPECT_EQ(topo.unmatchedEdges, 0);
            EXPECT_EQ(topo.euler(), 2);
            // The outline's area times the depth is the slab without a bevel. The bevel must take
            // something away, but less than 15 percent: the circle of radius 1 has about 0.783 in
            // full, so its volume must stay above 0.666.
            double full = Shapes2D::SignedArea(s.outline) * d.depth;
            double vol = SignedVolume(*m);
            EXPECT_LT(vol, full);
            EXPECT_GT(vol, full * 0.85);
            EXPECT_NEAR(m->bounds().max().y, d.depth / 2, 1e-5f);
        }
    }
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST_F(MeshGenTest, SheetWithCellHolesHasOneTunnelPerCell) {
    Outline sheet = Shapes2D::RoundedRect(4.0f, 3.0f, 0.6f);
    std::vector<Vector2> cells = Shapes2D::LayoutCells(sheet, 0.8f, 0.45f, CellGrid::Hex);
    // At least eight cells are demanded so that the tunnel count means something and cells[0]
    // exists for the wall check.
    ASSERT_GE(cells.size(), 8u);
    ExtrudeDesc d;
    d.depth = 0.2f;
    d.bevel = 0.04f;
    d.holes = Shapes2D::CircleHoles(cells, 0.3f, 24);
    auto m = MeshGen::Extrude(sheet, d);
    ExpectWellFormed(*m, "sheet");
    Topology topo = Analyse(*m);
    EXPECT_EQ(topo.unmatchedEdges, 0);
    // Each tunnel lowers the Euler number by 2, so eight cells would give -14.
    EXPECT_EQ(topo.euler(), 2 - 2 * static_cast<int>(cells.size()));
    double holesArea = 0;
    // The absolute value is taken so that the area is subtracted whichever way a hole's outline
    // runs.
    for (const Outline& h : d.holes) holesArea += std::fabs(Shapes2D::SignedArea(h));
    double full = (Shapes2D::SignedArea(sheet) - holesArea) * d.depth;
    EXPECT_LT(SignedVolume(*m), full);
    EXPECT_GT(SignedVolume(*m), full * 0.8);
    // Hole walls face into their holes.
    Vector2 c = cells[0];
    int wallFaces = 0;
    for (size_t i = 0; i < m->triangles().size(); i += 3) {
        Vector3 p = m->vertices()[m->triangles()[i]];
        Vector3 fn = FaceNormal(*m, i);
        // The outline lies in the mesh's xz plane, so a cell's y is compared with a vertex's z.
        Vector2 toAxis{c.x - p.x, c.y - p.z};
        // Picks triangles whose first vertex is within reach of the hole's radius of 0.3 and whose
        // normal is nearly level, which leaves out the flat faces and the sloping parts of the
        // bevel.
        if (toAxis.magnitude() < 0.31f && std::fabs(fn.y) < 0.1f * fn.magnitude()) {
            ++wallFaces;
            EXPECT_GT(fn.x * toAxis.x + fn.z * toAxis.y, 0.0f);
        }
    }
    // Without this the loop could match nothing and the direction check would pass unnoticed.
    EXPECT_GT(wallFaces, 0);
}

TEST_F(MeshGenTest, CombineMergesPartsAndKeepsMirroredPartsOutwards) {
    auto box = MeshGen::Box({1, 1, 1});
    auto ball = MeshGen::UVSphere(0.5f, 12, 6);
    MeshGen::ApplyVertexColor(*ball, Color::Hex(0xFFB8DE));
    // The ball is mirrored in x and stretched by 2 in y, so its volume doubles and its winding
    // would flip without a correction. A null part must be skipped without adding anything.
    auto merged = MeshGen::Combine({{box, Matrix4x4::identity()},
                                    {ball, Matrix4x4::TRS({3, 0, 0}, Quaternion::identity(), {-1, 2, 1})},
                                    {nullptr, Matrix4x4::identity()}});
    ExpectWellFormed(*merged, "merged");
    EXPECT_EQ(merged->vertexCount(), box->vertexCount() + ball->vertexCount());
    EXPECT_EQ(merged->triangles().size(), box->triangles().size() + ball->triangles().size());
    EXPECT_NEAR(SignedVolume(*merged), SignedVolume(*box) + 2 * SignedVolume(*ball), 1e-3);
    ASSERT_EQ(merged->colors().size(), static_cast<size_t>(merged->vertexCount()));
    // Parts are appended in order, so the first vertex is the box's and the last the ball's. The
    // box has no colours and is filled with white, since one coloured part makes the merged mesh
    // need a colour for each vertex.
    EXPECT_EQ(merged->colors().front(), Color::white());
    EXPECT_EQ(merged->colors().back(), Color::Hex(0xFFB8DE));
    // The ball's radius of 0.5 stretched by 2 reaches y = 1, above the box's top at 0.5.
    EXPECT_NEAR(merged->bounds().max().y, 1.0f, 1e-4f);
}

TEST_F(MeshGenTest, VertexColoursFollowAFunctionOfPosition) {
    auto m = MeshGen::Cylinder(0.5f, 2.0f, 8);
    // The cylinder spans y from -1 to 1, which this maps to 0 at the bottom and 1 at the top, so
    // black to white without clamping.
    MeshGen::ApplyVertexColor(*m, [](Vector3 p, Vector3) { return Color::Lerp(Color::black(), Color::white(), p.y * 0.5f + 0.5f); });
    ASSERT_EQ(m->colors().size(), static_cast<size_t>(m->vertexCount()));
    for (int i = 0; i < m->vertexCount(); ++i)
        EXPECT_NEAR(m->colors()[i].r, m->vertices()[i].y * 0.5f + 0.5f, 1e-5f);
}

TEST_F(MeshGenTest, BadParametersAreClampedWithAWarningAndStillGiveAMesh) {
    // Radius, segment and ring counts are poor all at once; how many warnings that gives is left
    // open, as long as there is one and the mesh is closed.
    auto sphere = MeshGen::UVSphere(-1.0f, 2, 1);
    ExpectWellFormed(*sphere, "sphere");
    EXPECT_EQ(Analyse(*sphere).unmatchedEdges, 0);
    EXPECT_GE(Log::Count(LogLevel::Warning), 1);
    Log::Clear();
    // Three points on one line enclose no area. The answer must be an empty mesh rather than a
    // null pointer, as the next line reads from it, with exactly one warning.
    auto empty = MeshGen::Extrude({{0, 0}, {1, 0}, {2, 0}}, ExtrudeDesc{});
    EXPECT_EQ(empty->vertexCount(), 0);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace fb::test
