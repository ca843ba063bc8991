#pragma once
// Procedural meshes for every model the toys show. Conventions (same for every generator):
// - Left-handed, Y up. Front faces are clockwise seen from the front, so (b-a)x(c-a) of every
//   triangle points outwards, matching Mesh::RecalculateNormals.
// - Smooth surfaces share vertices (or carry identical normals across UV seams); hard edges
//   split vertices. UVs lie in 0..1 and are not mirrored seen from the front.
// - Solids of revolution turn about the Y axis; flat things (planes, sheets, domes) lie in the
//   XZ plane facing +Y.
// - Meshes meant to be deformed vertex by vertex (Dome, Mound) have no UV seams, so
//   Mesh::RecalculateNormals after a deformation gives the same smooth shading as the generated
//   normals, which are computed that way too.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/gen/Shapes2D.h"

namespace fb {

/// A dome standing on a flat rim ring: a pop-it cell, a button, a bubble.
struct DomeDesc {
    /// Base radius of the dome (where it meets the rim), > 0.
    float radius = 0.5f;
    /// Height of the apex above the base, > 0. The profile is half an ellipse, so the dome
    /// meets the rim at a right angle (a crisp crease, like a moulded cell).
    float height = 0.3f;
    /// Width of the flat ring around the base; 0 for none.
    float rimWidth = 0.1f;
    /// Shell and rim thickness, at most half the height; 0 gives a single upward surface.
    float thickness = 0.03f;
    /// Steps around the axis, >= 3.
    int radialSegments = 32;
    /// Steps from base to apex, >= 1.
    int rings = 8;
};

/// A soft mound (slime, dough, jelly): a flattened, slightly irregular sphere with a flat underside.
struct MoundDesc {
    /// Radius at the widest point, > 0.
    float radius = 1.0f;
    /// Height of the top above the widest ring, > 0.
    float height = 0.45f;
    /// Depth of the underside below the widest ring, > 0 (small: it rests on the table).
    float baseDepth = 0.12f;
    /// Icosphere subdivisions: 4 gives 2562 vertices, 3 gives 642.
    int subdivisions = 4;
    /// Irregularity of outline and height as a fraction, 0 for a perfect shape.
    float wobble = 0.04f;
    uint32_t seed = 1;
};

enum class BevelStyle {
    Round,    ///< quarter-round edges with smooth shading into the faces
    Chamfer,  ///< one 45-degree facet with hard edges
};

/// Extrusion of a 2D outline into a slab lying in the XZ plane, centred on y = 0.
struct ExtrudeDesc {
    /// Thickness along y, > 0.
    float depth = 0.2f;
    /// Size of the edge bevel (at most half the depth); 0 for sharp edges. Keep it below the
    /// outline's smallest feature so the inset caps do not fold over.
    float bevel = 0.03f;
    BevelStyle bevelStyle = BevelStyle::Round;
    /// Steps of a round bevel, >= 1.
    int bevelSegments = 3;
    /// Outline corners turning more than this many degrees get hard side edges.
    float hardCornerDeg = 35.0f;
    /// Holes through the slab (either orientation), e.g. Shapes2D::CircleHoles of a cell layout.
    std::vector<Outline> holes;
};

/// One mesh placed with a transform, for Combine.
struct MeshPart {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 transform = Matrix4x4::identity();
};

namespace MeshGen {

/// Flat grid in XZ facing +y, centred, with segX x segZ quads.
std::shared_ptr<Mesh> Plane(float width, float depth, int segX = 1, int segZ = 1);
/// Box centred on the origin with hard edges (24 vertices).
std::shared_ptr<Mesh> Box(Vector3 size);
/// Box with edges and corners rounded to `radius` (clamped to half the smallest side), with
/// `segments` steps across each rounded edge; smooth everywhere.
std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 4);
/// Latitude-longitude sphere centred on the origin; rings >= 2 from pole to pole.
std::shared_ptr<Mesh> UVSphere(float radius, int segments = 32, int rings = 16);
/// Subdivided icosahedron (poles on +-y); 0 subdivisions is the icosahedron. UVs are spherical,
/// cut cleanly along the seam so they stay within 0..1.
std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions = 2);
/// Dome on its rim, base at y = 0, apex at y = height; with thickness > 0 a closed shell whose
/// rim spans y in [-thickness, 0]. Planar UVs from above.
std::shared_ptr<Mesh> Dome(const DomeDesc& desc);
/// The dome Dome(desc) builds: sizes out of range replaced (one warning each), the thickness
/// clamped. Shapes built on a dome read their final sizes here.
DomeDesc CheckedDome(const DomeDesc& desc);
/// Cylinder about y, centred; caps optional (without them an open tube, outside only).
std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 32, int heightSegments = 1,
                               bool caps = true);
/// Capsule about y, centred; height is the full length including both round ends.
std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 24, int capRings = 8);
/// A closed solid of revolution about y. `profile` runs from bottom to top as (radius, height);
/// ends with a radius above 0 are closed by flat discs. Smooth shares normals around the axis;
/// faceted gives every quad its own flat normal (a cut gem). Clockwise front faces, UVs in 0..1.
std::shared_ptr<Mesh> Lathe(std::span<const Vector2> profile, int segments, bool faceted);
/// Torus about y in the XZ plane.
std::shared_ptr<Mesh> Torus(float majorRadius, float minorRadius, int majorSegments = 48, int minorSegments = 24);
/// Cone about y: base at y = 0, apex at y = height; cap closes the base.
std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 32, bool cap = true);
/// Slab from an outline (and holes) with bevelled edges; see ExtrudeDesc. Top and bottom get
/// planar UVs over the outline's bounds, the sides run u along the outline, v across the edge.
std::shared_ptr<Mesh> Extrude(const Outline& outline, const ExtrudeDesc& desc);
/// A soft mound resting on y = -baseDepth, planar UVs from above, no seams.
std::shared_ptr<Mesh> Mound(const MoundDesc& desc);

/// Merges meshes placed by their transforms into one (positions, normals, UVs; colours when any
/// part has them, white for parts without). Mirroring transforms keep faces outwards.
std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts);
/// Moves a mesh in place by a transform (normals follow; a mirror flips the winding back).
void TransformMesh(Mesh& mesh, const Matrix4x4& transform);
/// Gives every vertex the same colour.
void ApplyVertexColor(Mesh& mesh, Color color);
/// Colours every vertex from its position and normal (gradients, tints by height, ...).
void ApplyVertexColor(Mesh& mesh, const std::function<Color(Vector3 position, Vector3 normal)>& colorOf);

}  // namespace MeshGen
}  // namespace fb
