#pragma once
// The cleaning surface: while the pointer is held, every vertex of the surface's mesh strictly
// within rangeInput of the touched point turns from dirty (colour alpha 1) to clean (alpha 0),
// for good. The surface's material shows the alpha as dirt.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "toys/cleaning/VertexGrid.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class Mesh;
class Texture;
}

namespace fb::Game_16 {

class CleaningController : public Component {
public:
    // Editor values.
    /// Cleaning radius, in the surface's local units.
    float rangeInput = 0.25f;
    /// Camera of the pointer ray pick.
    Ref<Camera> _mainCamera;
    /// Maximum ray distance.
    float _rangeCheck = 100.0f;
    /// Layers the ray tests; a hit on any of them cleans around its point.
    int _layerCheck = Physics::DefaultRaycastLayers;
    /// When set: the surface is drawn by a coarser mesh whose material reads this texture's alpha
    /// as the dirt, one texel per vertex of the surface's mesh (a grid of as many rows and columns
    /// as the texture, texel i for vertex i). A software rasteriser spends its frame on the fine
    /// mesh's tiny triangles; the mask keeps its clean edge at a fraction of the cost.
    std::shared_ptr<Texture> dirtMask;

    // Set on start; a clone takes its own.
    /// The surface's own mesh instance.
    Transient<std::shared_ptr<Mesh>> _currentMesh;
    /// One opaque white colour per vertex.
    Transient<std::vector<Color>> colorVertices;
    /// The mesh's vertex positions (local), read once.
    Transient<std::vector<Vector3>> vertices;
    /// The colours written to the mesh; alpha 0 where cleaned.
    Transient<std::vector<Color>> displaceColors;
    /// The last pointer ray and its hit.
    Transient<Ray> _ray;
    Transient<RaycastHit> _raycastHit;

    void Start() override;
    void Update() override;

    /// Cleans around a point in the surface's local space, as a hit there would; returns how many
    /// vertices turned clean. The first call writes the colours even when none did.
    int CleanAround(Vector3 localPoint);

    /// True once set up (the object has a mesh).
    bool ready() const { return ready_; }
    /// Vertices cleaned so far.
    int cleanedCount() const { return cleaned_; }

private:
    /// The vertices built into a grid once, so a pass tests only those that can be in range.
    Transient<VertexGrid> grid_;
    Transient<bool> ready_;
    /// The mesh holds displaceColors (the first hit replaced the model's own colours).
    Transient<bool> written_;
    Transient<int> cleaned_;
    Transient<bool> warnedNoCamera_;
    /// dirtMask matches the mesh (one texel per vertex).
    Transient<bool> maskMatches_;
    /// Quiet: any collider on the layers counts, with or without a controller of its own.
    PointerPick<CleaningController> pick_;
};

}  // namespace fb::Game_16
