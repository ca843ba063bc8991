#pragma once
// Closed 2D outlines for sheet shapes, the cell layout on them, and their triangulation.
// Conventions: an outline is a list of points, x right, y up, running counter-clockwise; the
// last point joins the first (it is not repeated). Holes may be given either way round.
// MeshGen::Extrude lays an outline into the XZ plane as (x, 0, y), so seen from above (+y) it
// keeps its orientation.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Vector2.h"

namespace fb {

using Outline = std::vector<Vector2>;

enum class CellGrid {
    Square,  ///< rows and columns `spacing` apart
    Hex,     ///< rows sqrt(3)/2 * `spacing` apart, every other row shifted by half a spacing
};

namespace Shapes2D {

/// Circle around the origin; segments >= 3.
Outline Circle(float radius, int segments = 48);
/// Regular polygon around the origin with its first corner at `rotationDeg` from +x.
Outline RegularPolygon(int sides, float radius, float rotationDeg = 0.0f);
/// Rectangle centred on the origin with quarter-circle corners (cornerRadius 0: sharp corners).
Outline RoundedRect(float width, float height, float cornerRadius, int cornerSegments = 8);
/// Hexagon with flat top and bottom (corners on the x axis), optionally with rounded corners.
Outline Hexagon(float radius, float cornerRadius = 0.0f, int cornerSegments = 6);
/// Star with `points` tips (one pointing up, +y), tips at outerRadius, notches at innerRadius;
/// cornerRadius > 0 rounds tips and notches.
Outline Star(int points, float outerRadius, float innerRadius, float cornerRadius = 0.0f,
             int cornerSegments = 4);
/// Heart centred on its bounds, pointing down, the larger of width and height equal to `size`.
Outline Heart(float size, int segments = 96);
/// Flower with round petals (one pointing up) and pinched notches between them; petalDepth in
/// (0, 1) is how far the notches reach towards the centre, as a fraction of the radius.
Outline Flower(int petals, float radius, float petalDepth = 0.3f, int segmentsPerPetal = 16);
/// Replaces every corner by an arc of `radius` tangent to both edges (clamped so arcs never
/// overlap); works on convex and concave corners.
Outline RoundCorners(const Outline& outline, float radius, int segments);

/// Positive for counter-clockwise outlines.
float SignedArea(const Outline& outline);
/// Even-odd point-in-polygon test.
bool Contains(const Outline& outline, Vector2 p);
/// Shortest distance from p to the outline's edges, looking at every edge; for many queries on one
/// outline an OutlineField gives the same answers faster.
float DistanceToEdge(const Outline& outline, Vector2 p);
/// Axis-aligned bounds; both zero for an empty outline.
void GetBounds(const Outline& outline, Vector2& min, Vector2& max);
/// Counter-clockwise copy without repeated points and without points on a straight line between
/// their neighbours.
Outline Cleaned(const Outline& outline);
/// Copy scaled about the origin, then moved by offset.
Outline Transformed(const Outline& outline, Vector2 scale, Vector2 offset);

/// Centres of cells on a grid over the outline's bounds, keeping those at least `clearance`
/// inside the outline (cell radius plus the border wanted around it). Of the possible grid
/// phases the one that fits most cells wins, so layouts stay symmetric where the outline is.
/// Ordered in rows from top to bottom, left to right.
std::vector<Vector2> LayoutCells(const Outline& outline, float spacing, float clearance, CellGrid grid);
/// One circular hole outline per centre, for Extrude's holes.
std::vector<Outline> CircleHoles(const std::vector<Vector2>& centres, float radius, int segments = 32);

/// Triangles filling the outline minus the holes, as indices into the points of `outer` followed
/// by the points of every hole in order; each triangle counter-clockwise. Ear clipping after
/// bridging every hole to the outer boundary; holes must lie inside the outer outline and not
/// overlap each other.
std::vector<uint32_t> Triangulate(const Outline& outer, const std::vector<Outline>& holes = {});

}  // namespace Shapes2D

/// Distance to the edges of an outline and its holes, and containment, for many queries on one
/// outline: the edges are bucketed in a grid once, so a query looks only at the edges near the
/// point. Answers equal those of Shapes2D::DistanceToEdge (least over every ring) and
/// Shapes2D::Contains (even-odd over every ring). Immutable once built; queries are thread-safe.
class OutlineField {
public:
    explicit OutlineField(const Outline& outer, const std::vector<Outline>& holes = {});

    /// Shortest distance from p to any edge, capped at maxDistance (edges further away than the
    /// cap are not looked at, so small caps are fast).
    float Distance(Vector2 p, float maxDistance = std::numeric_limits<float>::max()) const;
    /// Inside the outer outline and outside every hole (even-odd over all rings).
    bool Contains(Vector2 p) const;
    /// Distance, negative inside.
    float SignedDistance(Vector2 p, float maxDistance = std::numeric_limits<float>::max()) const {
        float d = Distance(p, maxDistance);
        return Contains(p) ? -d : d;
    }

private:
    int Column(float x) const;
    int Row(float y) const;
    int Band(float y) const;
    float Nearest(Vector2 p, float reach) const;

    struct Edge {
        Vector2 a, b;  // a ring's point and the next one
    };
    std::vector<Edge> edges_;
    Vector2 lo_, hi_;
    float cell_ = 1.0f, inverseCell_ = 1.0f, inverseBand_ = 1.0f, pad_ = 0.0f;
    int columns_ = 1, rows_ = 1, bands_ = 1;
    // Per cell (row-major) the edges whose padded bounds meet it, and per horizontal band (a
    // quarter of a row) the edges whose y range meets it: cell c holds
    // cellEdges_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<uint32_t> cellStart_, cellEdges_, bandStart_, bandEdges_;
};

}  // namespace fb
