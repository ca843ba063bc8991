#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/scene/Component.h"
#include "toys/kit/PointerPick.h"

namespace fb {
class AudioClip;
class AudioSource;
class Camera;
class Material;
class Transform;
}  // namespace fb

namespace Game_2 {

class ColorPopPop;
class Poppop;

/// On the board: picks the cell under the held pointer, counts finished cells by name and turns
/// the board over after two different ones; applies colour schemes.
class PoppopController : public fb::SceneSingleton<PoppopController> {
public:
    /// Maximum distance of the pointer ray pick, world units.
    float _rangeCheck = 100.0f;
    /// Layers the ray may hit (the cells).
    int _layerCheck = ~0;
    /// Rays start from it; the cells' side test uses its position.
    fb::Ref<fb::Camera> _mainCamera;
    fb::Ref<fb::AudioSource> audioSource;
    std::shared_ptr<fb::AudioClip> clipClick;
    /// Working storage of the last pick.
    fb::Ray _ray;
    fb::RaycastHit _raycastHit;
    /// The object hit by the last pick.
    fb::Ref<fb::Transform> _currentActive;
    /// Count of half turns, for their direction.
    int number = 1;
    /// The two shared materials that colour schemes recolour.
    std::shared_ptr<fb::Material> ma_1;
    std::shared_ptr<fb::Material> ma_2;
    /// Distinct names of the cells that finished an effect since the last half turn.
    std::vector<std::string> listInteractive;

    /// Plays the click once, overlapping.
    void PlayAudio();
    /// Colour button handler.
    void SelectColor(ColorPopPop* colorPopPop);
    /// Completion callback of every cell effect.
    void OnReset(std::string nameCheck);

    void Update() override;

private:
    void UserInput();

    fb::PointerPick<Poppop> pick_{{"Pop-it", "Poppop", "check _layerCheck."}};
};

}  // namespace Game_2
