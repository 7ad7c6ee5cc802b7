#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// The kick pointer of a sprinting fighter. The sprint states show and hide it; this game draws
// no pointer, so showing it changes nothing.
class PointerComponent : public engine::Component {
public:
    void InitKickPointer(bool active) {}
};

}  // namespace knockabout
