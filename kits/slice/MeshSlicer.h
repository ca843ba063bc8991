#pragma once
// The mesh slicing kit's cut: any closed mesh, concave or with holes (a banana, a cake slice, a
// ring), into the part behind a plane and the part in front of it, the cut faces filled and
// textured. Pure: read the mesh into MeshData on the main thread, slice on any thread, turn the
// pieces into engine meshes back on the main thread.
#include "engine/math/Plane.h"
#include "kits/slice/CutFaceMapping.h"
#include "kits/slice/MeshData.h"
#include "kits/slice/PlaneCutter.h"

namespace fb {

struct SliceResult {
    /// The plane went through the mesh: both pieces hold triangles.
    bool cut = false;
    /// Behind the plane (normal · p + distance < 0) and in front of it.
    MeshData negative, positive;
    PlaneCutReport report;
};

/// Slices `mesh` by `plane`, both in the mesh's space; the cut faces are filled and mapped
/// through `mapping`. When the plane misses, `cut` is false and the whole mesh is the piece on
/// its side.
SliceResult SliceMesh(const MeshData& mesh, const Plane& plane, const CutFaceMapping& mapping);

}  // namespace fb
