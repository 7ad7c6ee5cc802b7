#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace knockabout {

// A fight button of the control overlay: pressing it sets the input manager's flag for this
// frame ("attack", "jump" or "grab"; "hop" is the standalone ragdoll's plain jump). Presses arrive
// in the input stage, so they are dispatched in the frame they happen.
class FightButtonInput : public engine::Component, public engine::ui::IPointerDownHandler {
public:
    std::string button = "attack";

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    // Sets the flag named by `button`; false for an unknown name.
    static bool Press(const std::string& button);
};

}  // namespace knockabout
