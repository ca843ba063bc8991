#pragma once
// The scene side of the slicing kit: an object that can be sliced by a world plane while the
// frame goes on. The cut runs on a worker; back on the main thread the source is replaced by two
// clones that show the pieces, their cut faces filled and textured.
#include <functional>
#include <memory>

#include "engine/math/Plane.h"
#include "engine/scene/Component.h"
#include "kits/slice/CutFaceMapping.h"
#include "kits/slice/MeshData.h"

namespace fb {

class GameObject;
struct SliceWork;

/// What a slice request gives back.
struct SliceObjects {
    /// The plane went through the object: both pieces exist and the source is destroyed.
    bool cut = false;
    /// Clones of the source showing the part behind the plane and the part in front of it; none
    /// when cut is false.
    Ref<GameObject> negative, positive;
};

/// Makes its object sliceable. The object needs a MeshFilter; a BoxCollider is fitted to each
/// piece, a MeshCollider gets the piece's mesh, and everything else (renderer, body, tag, layer,
/// parent) the clones copy from the source. Each piece's renderer gets its own material instances.
class AsyncSliceable : public Component {
public:
    /// Saved with the object. Maps the cut faces to texture coordinates; a planar projection when
    /// null. Read on a worker, so it must not change once set.
    std::shared_ptr<const CutFaceMapping> cutFaceMapping;

    /// Asks for a cut by a world plane. The cut is computed on a worker; done(result) runs on the
    /// main thread at the start of a later frame. Declined (false, done never runs) while a cut of
    /// this object is under way or once the object has been cut; done never runs either when the
    /// object is destroyed before the cut is back. A plane that misses, or would leave a sliver,
    /// gives done a result with cut false and leaves the object as it was.
    bool Slice(const Plane& worldPlane, int sliceId, std::function<void(const SliceObjects&)> done);

    /// A cut of this object is under way.
    bool isSlicing() const { return busy_ && !spent_; }
    /// The id of the last accepted request.
    int sliceId() const { return sliceId_; }

private:
    void Finish(SliceWork& work, const std::function<void(const SliceObjects&)>& done);
    GameObject& MakePiece(const std::shared_ptr<MeshData>& piece, const char* side);

    // The surface as the last cut left it, so a piece is cut again without reading its mesh back.
    Transient<std::shared_ptr<const MeshData>> surface_;
    Transient<bool> busy_;
    Transient<bool> spent_;
    Transient<int> sliceId_;
};

}  // namespace fb
