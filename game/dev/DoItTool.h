#pragma once
#include "engine/scene/Component.h"

namespace knockabout {

// Development aid: a UI button (on the same object) that presses the attack command once per
// click and says so in the log.
class DoItTool : public engine::Component {
public:
    void Awake() override;
    void DoIt();
};

}  // namespace knockabout
