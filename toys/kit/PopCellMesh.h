#pragma once
// The pop cell's model, shared by the pop toys.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/gen/MeshGen.h"

namespace fb {

/// The pop-it cell: a dome shell turned over so that the dome hangs below the mirror plane
/// y = mirrorY (apex at mirrorY - height) and the rim spans [mirrorY, mirrorY + thickness].
/// Every vertex is either strictly below the plane (dome) or on/above it (rim and the base
/// ring), so mirroring the vertices below the plane gives the pushed cell. No UV seams.
std::shared_ptr<Mesh> PopCellMesh(const DomeDesc& desc, float mirrorY);

}  // namespace fb
