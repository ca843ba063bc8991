#pragma once
// The reversible squishy: a plush toy with a figure on each face. A tap on it flips it half a
// turn while the figure that was up shrinks into the middle and the other grows out; the look
// buttons re-skin both figures at once.
#include <memory>
#include <vector>

#include "core/Singleton.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class Material;
class Transform;
}  // namespace fb

namespace Game_7 {

class Squishy;
class SquishyUI;

class ReversibleSquishy : public fb::SceneSingleton<ReversibleSquishy> {
public:
    /// Seconds of the half turn; taps wait until it is over.
    static constexpr float kFlipTime = 0.5f;

    // Editor values, saved with the object.
    /// Maximum distance of the pointer ray, world units.
    float _rangeCheck = 100.0f;
    /// Layers the ray tests (the toy's collider).
    int _layerCheck = fb::Physics::DefaultRaycastLayers;
    fb::Ref<fb::Camera> _mainCamera;
    /// Plays the flip sound.
    fb::Ref<fb::AudioSource> audioSource;
    /// The figures' shared materials: a new look shows on every renderer using them.
    std::shared_ptr<fb::Material> ma_Squishy_1;
    std::shared_ptr<fb::Material> ma_Squishy_2;
    /// The flip sound.
    std::shared_ptr<fb::AudioClip> clip1;
    /// The soft body between the figures: it squashes as the toy leaves the table, stretches in
    /// the air and squashes again as it lands. None: the flip only turns and swaps.
    fb::Ref<fb::Transform> _body;
    /// How high the toy hops while it turns, world units, so its rim clears the table; 0 turns
    /// it in place.
    float _hopHeight = 0.0f;

    // Set on start.
    /// The active figures of the toy and its children.
    std::vector<fb::Ref<Squishy>> squishies;
    /// The toy's own transform.
    fb::Ref<fb::Transform> tran;
    /// A flip is running; taps are ignored.
    bool isChange = false;

    /// A look button's click: both figures take that button's colour and relief textures.
    void OnChangeMaterial(SquishyUI* squishyUI);

    void Start() override;
    void Update() override;

private:
    void Flip();
    void Jiggle();

    fb::PointerPick<ReversibleSquishy> pick_{
        {"Squishy", "ReversibleSquishy", "keep _layerCheck to the toy's own layer."}};
    /// The toy's rest height, taken when a hop starts.
    float restY_ = 0.0f;
    fb::Vector3 bodyScale_ = fb::Vector3::one();
    fb::TweenHandle hop_, jiggle_;
    bool warnedNoCamera_ = false;
};

}  // namespace Game_7
