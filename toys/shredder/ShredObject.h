#pragma once
// On each shreddable object, next to its ShatterTool, rigid body and collider: feels the machine's
// middle zone (a trigger tagged "Player") and the blades (triggers tagged "Tool"); a blade met
// inside the middle zone breaks the object and, once per round, schedules the machine's reset.
// Its breaking sound (DemolitionClip::_clipDemolition) plays through the controller.
#include "toys/breakable/DemolitionSounds.h"

namespace Game_12 {

class ShredObject : public fb::Breakable::DemolitionClip {
public:
    /// Seconds from the first break of a round to the new object.
    static constexpr float kResetDelay = 5.0f;

    /// Inside the machine's middle zone. Not saved: a piece feels the zone afresh.
    fb::Transient<bool> isMiddle;

    void OnTriggerEnter(fb::Collider& other) override;
    void OnTriggerStay(fb::Collider& other) override;
    void OnTriggerExit(fb::Collider& other) override;
};

}  // namespace Game_12
