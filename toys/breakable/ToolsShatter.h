#pragma once
// The point-in-triangle test of the breakable objects. The hull kit fills cut faces with the same
// rule, so both forward to the one implementation in kits/slice.
#include "engine/math/Vector3.h"

namespace fb::Breakable {

class ToolsShatter {
public:
    /// True when point lies inside the triangle or on an edge or corner, every side seen along
    /// triangleNormal; false for a triangle whose edge cross product is the zero vector.
    static bool IsPointInsideTriangle(Vector3 point, Vector3 triangle0, Vector3 triangle1, Vector3 triangle2,
                                      Vector3 triangleNormal);
    /// The same, seen along (triangle1 - triangle0) x (triangle2 - triangle0).
    static bool IsPointInsideTriangle(Vector3 point, Vector3 triangle0, Vector3 triangle1, Vector3 triangle2);
};

}  // namespace fb::Breakable
