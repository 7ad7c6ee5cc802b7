#pragma once
#include "game/body/StrikeContact.h"

namespace knockabout {

// The trigger volume at the feet: the jump kick lands through it. Water volumes know it by its
// object's name, "FeetContact".
class PlayerFeet : public StrikeContact {
public:
    // Lets the next kick's first hit give feedback again.
    void RefreshCameraTime() { _nextCameraTime = 0; }

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace knockabout
