#pragma once
#include "game/body/StrikeContact.h"

namespace knockabout {

// The contact of the head: the sprint headbutt lands through it.
class PlayerHead : public StrikeContact {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace knockabout
