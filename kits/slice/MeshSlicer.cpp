/*
 * Runs one filled cut and tells whether both sides got triangles.
 */
#include "kits/slice/MeshSlicer.h"

namespace fb {

SliceResult SliceMesh(const MeshData& mesh, const Plane& plane, const CutFaceMapping& mapping) {
    // Per thread, so calls reuse its scratch arrays without locking.
    thread_local PlaneCutter cutter;
    SliceResult r;
    r.report = cutter.Cut(mesh, plane, true, mapping, r.negative, r.positive);
    r.cut = !r.negative.empty() && !r.positive.empty();
    return r;
}

}  // namespace fb
