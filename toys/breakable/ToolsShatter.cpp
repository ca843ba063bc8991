/*
 * Hands both point-in-triangle overloads on to the shared fb functions with unchanged arguments.
 */
#include "toys/breakable/ToolsShatter.h"

#include "kits/slice/CapTriangulator.h"

namespace fb::Breakable {

bool ToolsShatter::IsPointInsideTriangle(Vector3 point, Vector3 triangle0, Vector3 triangle1, Vector3 triangle2,
                                         Vector3 triangleNormal) {
    // The fb:: prefix matters: a bare name would find this member first and recurse without end.
    return fb::IsPointInsideTriangle(point, triangle0, triangle1, triangle2, triangleNormal);
}

bool ToolsShatter::IsPointInsideTriangle(Vector3 point, Vector3 triangle0, Vector3 triangle1, Vector3 triangle2) {
    return fb::IsPointInsideTriangle(point, triangle0, triangle1, triangle2);
}

}  // namespace fb::Breakable
