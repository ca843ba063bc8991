#pragma once
// The surface buttons: shows one of the scene's surfaces, hides the others, and brings the chosen
// one in with a little spring and a squeaky wipe. Each surface keeps what was cleaned on it.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace fb::Game_16 {

class SurfacePicker : public Component {
public:
    // Editor values.
    /// The surfaces' roots, in button order.
    std::vector<Ref<GameObject>> surfaces;
    /// Plays swapClip when another surface comes in.
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> swapClip;

    /// Shows the surface at index and hides the others; an index without a surface logs a line and
    /// changes nothing. Choosing the surface already shown does nothing.
    void Show(int index);
    /// The surface shown, or −1 before the first Show.
    int shown() const { return shown_; }

private:
    Transient<int> shown_{-1};
};

}  // namespace fb::Game_16
