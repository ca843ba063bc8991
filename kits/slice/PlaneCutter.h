#pragma once
// Cuts a closed triangle mesh by a plane into the part below and the part above it, and fills the
// opened faces. A pure function of its inputs (no scene objects, no log), so it may run on a
// worker thread; one cutter per thread, its buffers reused from cut to cut.
#include <cstdint>
#include <vector>

#include "engine/math/Plane.h"
#include "kits/slice/CapTriangulator.h"
#include "kits/slice/CutFaceMapping.h"
#include "kits/slice/MeshData.h"

namespace fb {

/// What went unusually in one cut; the caller decides what to log.
struct PlaneCutReport {
    /// The cut edges did not close into loops: the mesh was not closed, so neither are the pieces.
    bool openEdges = false;
    /// The plane's normal had no direction or was not finite: everything went to the positive side.
    bool badPlane = false;
    /// The plane was moved by a few millionths of the mesh's size to get clear of a cluster of
    /// vertices where the exact cut would have left the pieces open.
    bool nudged = false;
    /// Neither the moved planes nor the cut without welding closed every piece: some edge is not
    /// matched once each way.
    bool piecesOpen = false;
    /// Where the fill's triangles begin in each piece's triangles (negative, positive): they are
    /// the last ones; equal to the array's size when nothing was filled.
    size_t capStart[2] = {0, 0};
};

class PlaneCutter {
public:
    /// Splits `source` by `plane` (in the mesh's space). `negative` gets what lies where
    /// normal · p + distance < 0, `positive` the rest; vertices within a millionth of the mesh's
    /// size from the plane belong to both sides, and faces lying in the plane go to the side their
    /// solid is on. With fillCut the opened faces are closed with triangles in the plane (normal
    /// along the plane's normal on the negative piece, against it on the positive one) mapped
    /// through `mapping`. Either piece may come out empty. The outputs are cleared first and may
    /// not alias the source.
    PlaneCutReport Cut(const MeshData& source, const Plane& plane, bool fillCut, const CutFaceMapping& mapping,
                       MeshData& negative, MeshData& positive);

private:
    struct Segment {
        Vector3 a, b;
        Color color;
    };
    /// A triangle's corners as a set, smallest first, and which way round they run.
    struct Corners {
        Vector3 p[3];
        bool flipped;
    };
    struct Vertex {
        Vector3 position, normal;
        Vector2 uv;
        Tangent tangent;
        Color color;
    };
    void CutOnce(const MeshData& source, Vector3 normal, float distance, bool fillCut, const CutFaceMapping& mapping,
                 MeshData& negative, MeshData& positive, PlaneCutReport& report);
    Vertex Between(const MeshData& m, uint32_t below, uint32_t above) const;
    void ChainLoops(PlaneCutReport& report);
    void FillCaps(Vector3 normal, bool hasColors, const CutFaceMapping& mapping, MeshData& negative,
                  MeshData& positive);
    void WeldPlanar(MeshData& negative, MeshData& positive);
    void DropFins(MeshData& m, int side, size_t& capStart);

    float eps_ = 0;
    /// The last cut met faces in the plane or walked through a point twice.
    bool tangled_ = false;
    std::vector<uint32_t> twin_;
    std::vector<float> dist_;
    std::vector<int8_t> side_;
    std::vector<int32_t> remap_[2];
    std::vector<Segment> segments_;
    std::vector<Segment> onPlane_;
    std::vector<uint32_t> order_;
    std::vector<uint8_t> used_;
    std::vector<uint32_t> pointId_;
    std::vector<int32_t> inWalk_;
    std::vector<uint32_t> walk_;
    std::vector<Vector3> capPoints_;
    std::vector<Color> capColors_;
    std::vector<CapPoint> cap2d_;
    std::vector<uint32_t> loopStart_;
    std::vector<uint32_t> capTriangles_;
    std::vector<Vector2> uv_[2];
    std::vector<Tangent> tangents_[2];
    CapTriangulator triangulator_;
    std::vector<uint32_t> touched_[2];
    std::vector<std::pair<Corners, uint32_t>> fins_;
    std::vector<uint32_t> dropped_;
    struct PlanarPoint {
        Vector3 p;
        bool cut;  // made on an edge, not a vertex of the source
    };
    std::vector<PlanarPoint> planar_;
    std::vector<Vector3> points_, welded_;
    /// Points in the plane of this cut collided or were welded: only then can fins arise.
    bool collided_ = false;
    bool weld_ = true;
};

}  // namespace fb
