/*
 * Sorts points into cells with a counting sort: one pass finds the bounds, one counts the points
 * per cell, a running sum turns counts into first slots, and a last pass places each point with
 * its original index. ForEachWithin relies on this layout to read a row of cells as one run.
 */
#include "toys/cleaning/VertexGrid.h"

namespace fb::Game_16 {

void VertexGrid::Build(const std::vector<Vector3>& points, int targetPerCell) {
    sorted_.clear();
    index_.clear();
    // Two zeros describe a single empty cell, which keeps the grid valid if no usable point
    // follows.
    start_.assign(2, 0);
    dims_[0] = dims_[1] = dims_[2] = 1;
    cell_ = inv_ = 1.0f;
    min_ = Vector3::zero();
    // Points that are not numbers could never be in range; they are left out.
    Vector3 lo(INFINITY, INFINITY, INFINITY), hi(-INFINITY, -INFINITY, -INFINITY);
    size_t usable = 0;
    for (const Vector3& v : points) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        lo = Vector3(std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z));
        hi = Vector3(std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z));
        ++usable;
    }
    if (usable == 0) return;
    min_ = lo;
    const float ext[3] = {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z};
    const float largest = std::max({ext[0], ext[1], ext[2]});
    if (largest > 0.0f) {
        // Cubic cells sized so the axes the points spread along hold about the wanted count.
        const double cells = std::max(1.0, static_cast<double>(usable) / std::max(1, targetPerCell));
        double span = 1.0;
        int spread = 0;
        for (float e : ext)
            if (e > largest * 1e-4f) {
                span *= e;
                ++spread;
            }
        // The root matches the number of axes with spread. For 400 points on a flat 10 × 10 square
        // at 4 per cell, cells is 100, span 100 and spread 2, so the edge is 1 and the grid 10 ×
        // 10 × 1.
        cell_ = static_cast<float>(std::pow(span / cells, 1.0 / spread));
        // No axis gets more than 1024 cells, whatever the shape.
        cell_ = std::max(cell_, largest / 1024.0f);
        inv_ = 1.0f / cell_;
        for (int a = 0; a < 3; ++a) dims_[a] = std::clamp(static_cast<int>(std::ceil(ext[a] * inv_)), 1, 1024);
    }
    const size_t total = static_cast<size_t>(dims_[0]) * dims_[1] * dims_[2];
    start_.assign(total + 1, 0);
    std::vector<uint32_t> cellOf(points.size(), UINT32_MAX);
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector3& v = points[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        const size_t c = (static_cast<size_t>(CellOf(v.z, min_.z, 2)) * dims_[1] + CellOf(v.y, min_.y, 1)) * dims_[0] +
                         CellOf(v.x, min_.x, 0);
        cellOf[i] = static_cast<uint32_t>(c);
        // Counting one place ahead lets the sum below leave each cell's first slot in start_:
        // counts 2, 0, 3 become 0, 2, 2, 5.
        ++start_[c + 1];
    }
    for (size_t c = 0; c < total; ++c) start_[c + 1] += start_[c];
    sorted_.resize(usable);
    index_.resize(usable);
    // A copy moves forward as cells fill, so start_ keeps the first slots that queries need.
    std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < points.size(); ++i) {
        if (cellOf[i] == UINT32_MAX) continue;
        const uint32_t slot = fill[cellOf[i]]++;
        sorted_[slot] = points[i];
        index_[slot] = static_cast<uint32_t>(i);
    }
}

}  // namespace fb::Game_16
