#pragma once
// What ShatterTool asks of a scene that plays demolition sounds (the shredder's controller): the
// scene's controller implements DemolitionSounds, and each breakable object names its clip with a
// DemolitionClip component (the shredder's object component derives from it).
#include <memory>

#include "engine/scene/Component.h"

namespace fb {
class AudioClip;
}

namespace fb::Breakable {

/// Implemented by one component of a scene, found like a scene singleton.
class DemolitionSounds {
public:
    virtual ~DemolitionSounds() = default;
    /// Plays clip once at volume (0..1), when the player's sound setting allows it.
    virtual void PlaySoundEffect(const std::shared_ptr<AudioClip>& clip, float volume) = 0;

    /// The first active, enabled component that implements it; null when the scene has none.
    static DemolitionSounds* Instance();
};

/// The breaking sound of the object it sits on.
class DemolitionClip : public Component {
public:
    /// Editor value; saved with the object, so the pieces break with the same sound.
    std::shared_ptr<AudioClip> _clipDemolition;
};

}  // namespace fb::Breakable
