#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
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

/// On the board: picks the cell under the pointer when a press starts and as a held pointer drags
/// on, counts finished cells by name and turns the board over after two different ones; applies
/// colour schemes. A held pointer that stays put picks nothing more, so a board turning under a
/// still finger sweeps no cell through its ray, and one press changes each cell at most once.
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
    /// How far a held pointer must move from its last pick before it picks again (a drag), as a
    /// share of the screen's height, so a finger's small tremble is not a drag at any resolution.
    float _dragSlop = 0.006f;

    /// Plays the click once, overlapping.
    void PlayAudio();
    /// Colour button handler.
    void SelectColor(ColorPopPop* colorPopPop);
    /// Completion callback of every cell effect.
    void OnReset(std::string nameCheck);

    void Update() override;

private:
    void UserInput();
    /// True when the held pointer has dragged past the slop since its last pick.
    bool Dragged() const;

    /// Screen position of the held pointer's last pick.
    fb::Vector2 lastPick_;
    /// Cells the current press has changed; it leaves them alone until the next press.
    std::vector<fb::Ref<Poppop>> changedThisPress_;

    fb::PointerPick<Poppop> pick_{{"Pop-it", "Poppop", "check _layerCheck."}};
};

}  // namespace Game_2
