#pragma once
// A uniform grid over a fixed set of points (a mesh's vertices), built once, that finds the points
// strictly within a radius of a query point by visiting only the cells the query's box touches.
// Points are stored in cell order, x fastest, so a row of cells is one run of memory.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace fb::Game_16 {

class VertexGrid {
public:
    /// Replaces the grid with one over points, about targetPerCell points per cell (cubic cells;
    /// an axis along which the points do not spread gets one layer of cells).
    void Build(const std::vector<Vector3>& points, int targetPerCell = 4);

    /// Calls visit(i) for every point i with |points[i] − p| < radius (strictly), each once.
    /// Nothing for a radius that is not positive or a point or radius that is not a number.
    template <class Visit>
    void ForEachWithin(Vector3 p, float radius, Visit&& visit) const {
        if (sorted_.empty() || !(radius > 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return;
        // The box is padded a hair so rounding never drops a cell that holds a point in range;
        // the exact test below decides.
        const float pad = radius * 1e-5f + cell_ * 1e-5f;
        int lo[3], hi[3];
        const float c[3] = {p.x, p.y, p.z}, m[3] = {min_.x, min_.y, min_.z};
        for (int a = 0; a < 3; ++a) {
            float fl = std::max((c[a] - radius - pad - m[a]) * inv_, -1.0f);
            float fh = std::min((c[a] + radius + pad - m[a]) * inv_, static_cast<float>(dims_[a]));
            lo[a] = std::max(static_cast<int>(std::floor(fl)), 0);
            hi[a] = std::min(static_cast<int>(std::floor(fh)), dims_[a] - 1);
            if (lo[a] > hi[a]) return;
        }
        const float r2 = radius * radius;
        const Vector3* pts = sorted_.data();
        const uint32_t* ids = index_.data();
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y) {
                const size_t row = (static_cast<size_t>(z) * dims_[1] + y) * dims_[0];
                const uint32_t begin = start_[row + lo[0]], end = start_[row + hi[0] + 1];
                for (uint32_t k = begin; k < end; ++k) {
                    const float dx = pts[k].x - p.x, dy = pts[k].y - p.y, dz = pts[k].z - p.z;
                    if (dx * dx + dy * dy + dz * dz < r2) visit(ids[k]);
                }
            }
    }

    /// Number of points in the grid.
    size_t size() const { return sorted_.size(); }
    /// Cells along x, y and z.
    int dims(int axis) const { return dims_[axis]; }
    /// Edge length of a cell.
    float cellSize() const { return cell_; }

private:
    int CellOf(float v, float m, int axis) const {
        const float f = (v - m) * inv_;
        return std::clamp(static_cast<int>(std::floor(std::min(f, static_cast<float>(dims_[axis])))), 0,
                          dims_[axis] - 1);
    }

    Vector3 min_;
    float cell_ = 1.0f, inv_ = 1.0f;
    int dims_[3] = {1, 1, 1};
    /// First slot of each cell, plus one past the last.
    std::vector<uint32_t> start_;
    /// Positions in cell order and the index each came from.
    std::vector<Vector3> sorted_;
    std::vector<uint32_t> index_;
};

}  // namespace fb::Game_16
