#pragma once
// The slime model: a spring-damper per vertex pulls the live shape back to its rest shape; presses
// push vertices away from a point. The live shape is written into the mesh every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace fb {
class Mesh;
}

namespace Game_11 {

class Slime : public fb::Component {
public:
    // Saved with the object.
    /// Stiffness of the pull of every vertex back to its rest position, 1/s² (per world unit).
    float springForce = 20.0f;
    /// Damping rate, 1/s: each frame the velocity is multiplied by (1 − damping × frame time).
    float damping = 5.0f;
    /// Shaping factor of the press falloff; larger makes the dent narrower.
    float valueChange = 5.0f;
    /// The model's scale (local offsets × uniformScale = world offsets); replaced on start by the
    /// local scale along x.
    float uniformScale = 0.1f;

    // Set on start; a clone takes its own.
    /// The model's own mesh instance (from its MeshFilter).
    fb::Transient<std::shared_ptr<fb::Mesh>> deformingMesh;
    /// True once the vertex arrays exist.
    fb::Transient<bool> m_isStart;

    /// Rest positions, model space, in mesh order.
    const std::vector<fb::Vector3>& originalVertices() const { return originalVertices_; }
    /// Takes effect only once started and when the length matches the vertex count.
    void SetOriginalVertices(const std::vector<fb::Vector3>& v);
    /// Live positions, same length and order.
    const std::vector<fb::Vector3>& displacedVertices() const { return displacedVertices_; }
    void SetDisplacedVertices(const std::vector<fb::Vector3>& v);
    /// Velocity of each vertex, world units per second (the step divides by uniformScale).
    const std::vector<fb::Vector3>& vertexVelocities() const { return vertexVelocities_; }

    /// Presses the slime at a world point with this strength for one frame (adds velocity).
    void AddDeformingForce(fb::Vector3 point, float force);

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    // One press, in the model's space, with the frame time folded into the force.
    struct Press {
        fb::Vector3 point;
        float scale, valueChange, forceDt;
    };
    // The per-vertex steps work on the arrays as flat floats (x, y, z per vertex); the spring
    // step takes one float at a time.
    static void AddForceToVertex(int i, const float* __restrict p, float* __restrict v, const Press& press);
    static void UpdateVertex(int c, float* __restrict p, const float* __restrict o, float* __restrict v,
                             float stiffness, float keep, float move);
    void RecalculateNormals();
    bool Ready(const char* what) const;

    fb::Transient<std::vector<fb::Vector3>> originalVertices_;
    fb::Transient<std::vector<fb::Vector3>> displacedVertices_;
    fb::Transient<std::vector<fb::Vector3>> vertexVelocities_;
    // Triangles with every index in range, taken once on start so the normals loop needs no checks.
    fb::Transient<std::vector<uint32_t>> triangles_;
    fb::Transient<bool> warned_;
};

}  // namespace Game_11
